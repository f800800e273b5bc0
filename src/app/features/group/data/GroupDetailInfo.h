#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// Readers of one group as GET "/groups/<id>" sends it under "data": its
/// settings, the signed-in user's standing in it and its people ("moderators"
/// and "members", each a `GroupMemberItem`). The record is kept as the
/// service's object and read through these helpers, so that keys other
/// screens need travel with it unchanged.
///
/// A flag counts as set only when its value is the boolean true (absent,
/// null, 1 or "true" do not count).
namespace GroupDetailInfo {

/// A flag of the record: true only for the boolean true.
bool flag(const QJsonObject &record, QLatin1String key);
/// A value in text form ("12" for 12); nothing for absent or null.
std::optional<QString> text(const QJsonObject &record, QLatin1String key);

/// "current_user_role"; "member" when absent.
QString currentUserRole(const QJsonObject &record);
/// "invite_policy"; "moderators" when absent.
QString invitePolicy(const QJsonObject &record);
/// Archived or left by the signed-in user: nothing can be changed.
bool isReadOnly(const QJsonObject &record);
/// The signed-in user is a moderator, admin or developer in this group.
bool hasManagerRole(const QJsonObject &record);

/// The calendar date written at the start of a date or date-time text
/// ("2026-01-05", "2026-01-05T23:30:00+07:00" -> 5 January), without moving
/// it into another time zone; nothing when the text is not an ISO 8601 date
/// or date-time.
std::optional<QDate> calendarDate(const QString &text);
/// The record's "start_date" as such a date.
std::optional<QDate> startDate(const QJsonObject &record);

/// "moderators" followed by "members" (absent lists count as empty;
/// entries that are not objects are skipped).
QList<QJsonObject> people(const QJsonObject &record);

/// The creator test for a person: the record's "creator_id" and the
/// person's "user_id", both in text form, are present and equal.
bool isCreator(const QJsonObject &record, const QJsonObject &person);

} // namespace GroupDetailInfo
