/*
 * Turns the JSON of pending readings and attendance replies into typed values, and builds the
 * Indonesian chat texts, confirmation entries and QML maps of an attendance from them. Reading is
 * strict for a pending reading, where a value of the wrong type throws, and lenient for a
 * completion, where it falls back to a default. Chat lines for earlier and current readings go
 * through the same chatLine, which takes its name part from displayName, so a change there reaches
 * the catch-up text and the QML map alike. Nothing is kept between calls.
 */
#include "AttendanceRecords.h"

#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

QString textField(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    // An explicit null counts like an absent key. An empty text is neither, so it is returned as
    // it is and does not bring in the fallback.
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        throw PendingReadingShapeError(std::string("pending reading: \"") + key + "\" is not a text");
    return value.toString();
}

/// A JSON value in its text form: texts as they are, whole numbers without a fraction.
std::optional<QString> textForm(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The bound keeps the cast within qint64 and below 2^53, up to which a double holds every
        // whole number exactly. So 12.0 gives "12", while 2.5 differs from its truncated value and
        // gives "2.5".
        return number == std::trunc(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                       : QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, absent, array and object values have no text form; the caller picks its own default
    // for them.
    return std::nullopt;
}

} // namespace

PendingReadingItem PendingReadingItem::fromJson(const QJsonObject &json)
{
    PendingReadingItem item;
    item.type = textField(json, "type", item.type);
    const QJsonValue id = json.value(QLatin1String("id"));
    if (!id.isUndefined() && !id.isNull()) {
        if (!id.isDouble())
            throw PendingReadingShapeError("pending reading: \"id\" is not a number");
        // JSON numbers are doubles here, so a fraction is cut toward zero: 7.9 becomes 7.
        item.id = qint64(std::trunc(id.toDouble()));
    }
    item.label = textField(json, "label", QString());
    // Absent or null leaves menuText without a value, whereas a missing label becomes an empty
    // text.
    const QJsonValue menu = json.value(QLatin1String("menu_text"));
    if (!menu.isUndefined() && !menu.isNull()) {
        if (!menu.isString())
            throw PendingReadingShapeError("pending reading: \"menu_text\" is not a text");
        item.menuText = menu.toString();
    }
    const QJsonValue opened = json.value(QLatin1String("has_opened"));
    if (!opened.isUndefined() && !opened.isNull()) {
        if (!opened.isBool())
            throw PendingReadingShapeError("pending reading: \"has_opened\" is not a flag");
        item.hasOpened = opened.toBool();
    }
    const QString icon = textField(json, "icon", QString());
    // An empty icon keeps the default symbol, because chatLine starts its text with the icon.
    if (!icon.isEmpty())
        item.icon = icon;
    return item;
}

QString PendingReadingItem::displayName() const
{
    // A menu text of spaces only trims to nothing and so gives way to the label.
    const QString menu = menuText.value_or(QString()).trimmed();
    return menu.isEmpty() ? label : menu;
}

QString PendingReadingItem::chatLine() const
{
    // An introduction's line ends after the name. Another reading adds its label: menu text
    // "Mazmur 1" with label "Hari ke-3" gives the icon, then "Mazmur 1 (Hari ke-3)".
    if (isIntroduction())
        return icon + QLatin1Char(' ') + displayName();
    return icon + QLatin1Char(' ') + displayName() + QStringLiteral(" (") + label + QLatin1Char(')');
}

QJsonObject PendingReadingItem::toConfirmationJson() const
{
    return { { QStringLiteral("type"), type }, { QStringLiteral("id"), id } };
}

QVariantMap PendingReadingItem::toVariantMap() const
{
    return {
        { QStringLiteral("type"), type },
        { QStringLiteral("id"), id },
        { QStringLiteral("label"), label },
        { QStringLiteral("name"), displayName() },
        { QStringLiteral("icon"), icon },
        { QStringLiteral("hasOpened"), hasOpened },
        { QStringLiteral("introduction"), isIntroduction() },
    };
}

namespace attendance {

std::optional<Completion> completionOf(const QJsonValue &replyBody)
{
    // toObject gives an empty object for a body of another kind, so such a body ends at the check
    // below instead of needing its own test.
    const QJsonValue value = replyBody.toObject().value(QLatin1String("completion"));
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    Completion completion;
    completion.groupName = textForm(json.value(QLatin1String("group_name"))).value_or(QString());
    // Stays unset when there is no usable value, which lets khatamChatMessage choose its own
    // wording; the group name becomes an empty text instead.
    completion.lastMenuText = textForm(json.value(QLatin1String("last_menu_text")));
    const QJsonValue count = json.value(QLatin1String("khatam_count"));
    // Without a number the count keeps its default of 1.
    if (count.isDouble())
        completion.khatamCount = int(std::trunc(count.toDouble()));
    return completion;
}

QString khatamChatMessage(int count, const std::optional<QString> &lastMenuText)
{
    const QString last = lastMenuText && !lastMenuText->isEmpty() ? *lastMenuText : QStringLiteral("bacaan terakhir");
    return QStringLiteral("\U0001F389 SELAMAT! Telah menyelesaikan ") + last
            + QStringLiteral(", bacaan TERAKHIR dari menu OVL. Ini adalah khatam ke-") + QString::number(count)
            + QStringLiteral(" di Orvelia. Puji Tuhan! \U0001F64F");
}

QVariantMap openReadingRequest(const PendingReadingItem &item)
{
    return { { QStringLiteral("open_reading"),
               QVariantMap { { QStringLiteral("type"), item.type }, { QStringLiteral("id"), item.id } } } };
}

QString singleReadingText(const ChatTextInput &input)
{
    // Introductions are handled first, so the overdue flag has no effect on them.
    if (input.introduction) {
        return input.readingTitle.isEmpty()
                ? QStringLiteral("SELESAI ") + input.emoji + QStringLiteral(" Kata Pengantar")
                : QStringLiteral("SELESAI ") + input.emoji + QStringLiteral(" Kata Pengantar: ") + input.readingTitle;
    }
    const QString head = input.overdue ? QStringLiteral("TERTINGGAL") : QStringLiteral("SELESAI");
    return head + QLatin1Char(' ') + input.emoji + QLatin1Char(' ') + input.menuText + QStringLiteral(" (") + input.title
            + QLatin1Char(')');
}

QString catchUpText(const QList<PendingReadingItem> &pending, const PendingReadingItem &current, bool overdue)
{
    // Two pending readings and a current one that is not overdue give five lines: the heading, two
    // items, "SELESAI" and the current item. When overdue, the current item stays under the first
    // heading and there are four.
    QStringList lines { QStringLiteral("TERTINGGAL") };
    for (const PendingReadingItem &item : pending)
        lines.append(item.chatLine());
    if (!overdue)
        lines.append(QStringLiteral("SELESAI"));
    lines.append(current.chatLine());
    return lines.join(QLatin1Char('\n'));
}

} // namespace attendance
