/*
 * Reduces a phone number to its ASCII digits and makes it start with 62.
 */
#include "PhoneFormatter.h"

QString PhoneFormatter::format(const QString &phone)
{
    QString digits;
    digits.reserve(phone.size());
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.isEmpty())
        return digits;
    // The leading 0 is replaced, not kept: "0812-34" becomes "081234", then "6281234".
    if (digits.startsWith(u'0'))
        digits.replace(0, 1, QStringLiteral("62"));
    if (digits.startsWith(QLatin1String("62")))
        return digits;
    return QStringLiteral("62") + digits;
}
