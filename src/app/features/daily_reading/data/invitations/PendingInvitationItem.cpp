#include "PendingInvitationItem.h"

#include "core/utils/JsonText.h"

#include <QRegularExpression>

namespace {

/// A text or number as text; nothing for anything else.
std::optional<QString> scalarText(const QJsonValue &value)
{
    if (value.isString() || value.isDouble())
        return jsonText(value);
    return std::nullopt;
}

} // namespace

PendingInvitationItem PendingInvitationItem::fromVariant(const QVariantMap &map)
{
    return PendingInvitationItem(QJsonObject::fromVariantMap(map));
}

QString PendingInvitationItem::inviteId() const
{
    return scalarText(m_json.value(QLatin1String("invite_id"))).value_or(QString());
}

QString PendingInvitationItem::groupId() const
{
    return scalarText(m_json.value(QLatin1String("group_id"))).value_or(QString());
}

QString PendingInvitationItem::invitedByName() const
{
    return scalarText(m_json.value(QLatin1String("invited_by_name"))).value_or(QString::fromUtf8(unknownInviter));
}

QString PendingInvitationItem::invitedByPicture() const
{
    // Unlike in the name fields, a number is not turned into text here.
    const QJsonValue picture = m_json.value(QLatin1String("invited_by_profile_picture"));
    return picture.isString() ? picture.toString() : QString();
}

QString PendingInvitationItem::groupName() const
{
    return scalarText(m_json.value(QLatin1String("group_name"))).value_or(QString::fromUtf8(unknownGroup));
}

std::optional<QString> PendingInvitationItem::description() const
{
    return scalarText(m_json.value(QLatin1String("description")));
}

QString PendingInvitationItem::role() const
{
    return scalarText(m_json.value(QLatin1String("role"))).value_or(QString());
}

std::optional<QDateTime> PendingInvitationItem::expiresAt() const
{
    const QJsonValue value = m_json.value(QLatin1String("expires_at"));
    if (!value.isString())
        return std::nullopt;
    // An unreadable text becomes nothing rather than an invalid date, so callers have one case to
    // test.
    const QDateTime parsed = parseDateTime(value.toString());
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QVariantMap PendingInvitationItem::detailProperties() const
{
    return {
        { QStringLiteral("inviteId"), inviteId() },
        { QStringLiteral("groupId"), groupId() },
        { QStringLiteral("invitedByName"), invitedByName() },
        { QStringLiteral("groupName"), groupName() },
        { QStringLiteral("description"), description().value_or(QString()) },
    };
}

QString PendingInvitationItem::initialsOf(const QString &name)
{
    // Skipping empty parts keeps double spaces from counting as words: "ana  budi citra" gives
    // "AB".
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("OVL");
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        const QString &word = words.at(i);
        // A letter outside the basic plane is two code units.
        const qsizetype length = word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate() ? 2 : 1;
        initials += word.left(length);
    }
    return initials.toUpper();
}

QDateTime PendingInvitationItem::parseDateTime(const QString &text)
{
    // The groups are date, time, fraction and zone. Only the shape is checked here, and letter
    // case is ignored, so a small "t" or "z" passes.
    static const QRegularExpression shape(QStringLiteral(
            R"(^(\d{4}-\d{2}-\d{2})(?:[T ](\d{2}:\d{2}(?::\d{2})?)(?:[.,](\d+))?(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"),
            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // Milliseconds: the first three digits of the fraction, padded.
    const QString fraction = (match.captured(3) + QStringLiteral("000")).left(3);
    // "+07" has three characters and becomes "+07:00"; "+0700" has five and gets its colon at
    // index 3. "Z" and "+07:00" stay as they are, and an empty zone means local time.
    QString zone = match.captured(4).toUpper();
    if (zone.size() == 3)
        zone += QStringLiteral(":00");
    else if (zone.size() == 5)
        zone.insert(3, QLatin1Char(':'));
    // Seconds are filled in because a fraction is always appended after them.
    QString time = match.captured(2);
    if (time.isEmpty())
        time = QStringLiteral("00:00:00");
    else if (time.size() == 5)
        time += QStringLiteral(":00");
    // "2024-05-01 08:15:30,5+07" arrives here as "2024-05-01T08:15:30.500+07:00".
    const QString normal = match.captured(1) + QLatin1Char('T') + time + QLatin1Char('.') + fraction + zone;
    const QDateTime parsed = QDateTime::fromString(normal, Qt::ISODateWithMs);
    // A month 13 fits the pattern and is refused only here.
    if (!parsed.isValid())
        return {};
    return parsed.toLocalTime();
}
