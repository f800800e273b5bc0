/*
 * Reads single facts out of a group's JSON record without changing it or keeping state. The
 * low-level flag and text readers set the rules for types and absence, and the role, policy and
 * archive checks build on them, so a change there reaches all of those.
 */
#include "GroupDetailInfo.h"

#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "core/utils/UserRoles.h"

#include <QJsonArray>

namespace GroupDetailInfo {

bool flag(const QJsonObject &record, QLatin1String key)
{
    // The type is tested as well as the value, so a 1 or a "true" leaves the flag unset.
    const QJsonValue value = record.value(key);
    return value.isBool() && value.toBool();
}

std::optional<QString> text(const QJsonObject &record, QLatin1String key)
{
    return jsonText(record.value(key));
}

QString currentUserRole(const QJsonObject &record)
{
    return text(record, QLatin1String("current_user_role")).value_or(UserRoles::member);
}

QString invitePolicy(const QJsonObject &record)
{
    return text(record, QLatin1String("invite_policy")).value_or(QStringLiteral("moderators"));
}

bool isReadOnly(const QJsonObject &record)
{
    return flag(record, QLatin1String("is_archived")) || flag(record, QLatin1String("has_left"));
}

bool hasManagerRole(const QJsonObject &record)
{
    const QString role = currentUserRole(record);
    return role == UserRoles::moderator || isAdminRole(role);
}

std::optional<QDate> calendarDate(const QString &text)
{
    // The parse serves only as a check; its moment is dropped and the date comes from the text
    // itself.
    if (!parseIsoDateTime(text))
        return std::nullopt;
    // The date as written: a time zone in the text does not move it.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // Catches a text that the parser accepted but whose first ten characters are not a yyyy-MM-dd
    // date.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> startDate(const QJsonObject &record)
{
    const QJsonValue value = record.value(QLatin1String("start_date"));
    if (!value.isString())
        return std::nullopt;
    return calendarDate(value.toString());
}

QList<QJsonObject> people(const QJsonObject &record)
{
    QList<QJsonObject> list;
    // This order puts moderators first. Nothing removes duplicates, so a person present in both
    // lists appears twice.
    for (const QLatin1String key : { QLatin1String("moderators"), QLatin1String("members") }) {
        for (const QJsonValue &entry : record.value(key).toArray()) {
            if (entry.isObject())
                list.append(entry.toObject());
        }
    }
    return list;
}

bool isCreator(const QJsonObject &record, const QJsonObject &person)
{
    const std::optional<QString> creator = jsonText(record.value(QLatin1String("creator_id")));
    const std::optional<QString> user = jsonText(person.value(QLatin1String("user_id")));
    // Both ids must be present, since two empty optionals would compare equal. Comparing text
    // forms lets the number 12 match the text "12".
    return creator && user && *creator == *user;
}

} // namespace GroupDetailInfo
