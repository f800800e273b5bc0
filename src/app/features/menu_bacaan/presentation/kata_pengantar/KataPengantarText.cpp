/*
 * Turns the stored fields of a record into the texts that the cards and the editor show, and
 * decides which schedule texts an edit may leave. The field's label and its text both read the
 * schedule through one helper, so they agree on which records have one. The range from 1 to 30 is
 * enforced only on typed text; a stored number outside it is still shown.
 */
#include "KataPengantarText.h"

#include "features/group/data/ReadingDayEmoji.h"

#include <QMetaType>
#include <QRegularExpression>

#include <cmath>

namespace kata_pengantar {

QString stripHtmlTags(const QString &html)
{
    // "<p>Salam&nbsp;semua</p>" becomes " Salam semua " and, trimmed, "Salam semua". A "<" with no
    // later ">" matches nothing and stays.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    QString text = html;
    text.replace(markup, QStringLiteral(" "));
    return text.trimmed();
}

bool acceptsDaysBefore(const QString &text)
{
    if (text.isEmpty())
        return true;
    // Compared with the ASCII digits, since QChar::isDigit would also take the digits of other
    // scripts.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Leading zeros may make the text long without making the number large.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char('0'))
        ++first;
    // Three or more digits after the zeros exceed 30 anyway, and stopping here keeps toInt from
    // overflowing. "007" leaves "7"; "00" leaves an empty text, which toInt reads as 0 and the
    // lower bound refuses.
    if (text.size() - first > 2)
        return false;
    const int days = text.sliced(first).toInt();
    return days >= minDaysBefore && days <= maxDaysBefore;
}

namespace {

/// "days_before" as a whole number, when it is one (a number or its text).
std::optional<qint64> daysBefore(const QVariantMap &item)
{
    const QVariant value = item.value(QStringLiteral("days_before"));
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // 7.0 gives 7, while 7.5, NaN and infinity give none. The bound keeps the cast within
        // qint64 and in the range where a double holds whole numbers exactly.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15)
            return qint64(number);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        // A missing key, null, a bool, a list or a map has no schedule.
        return std::nullopt;
    }
}

} // namespace

QString daysBeforeText(const QVariantMap &item)
{
    const std::optional<qint64> days = daysBefore(item);
    return days ? QString::number(*days) : QString();
}

QString scheduleLabel(const QVariantMap &item)
{
    const std::optional<qint64> days = daysBefore(item);
    // Tests for presence, not for zero: a stored 0 still gets an "H-0" label.
    if (!days)
        return QStringLiteral("Jadwal belum diatur");
    return QStringLiteral("H-%1 Sebelum Mulai").arg(*days);
}

QString itemEmoji(const QVariantMap &item)
{
    // The mark goes on a copy, so the caller's record stays as received.
    QVariantMap introduction = item;
    introduction.insert(QStringLiteral("is_kata_pengantar"), true);
    return reading_day_emoji::readingItemEmoji(introduction);
}

} // namespace kata_pengantar

DaysBeforeValidator::DaysBeforeValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State DaysBeforeValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    // Intermediate is not used: typing "12" passes through "1", which is acceptable by itself.
    return kata_pengantar::acceptsDaysBefore(input) ? Acceptable : Invalid;
}
