#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class OwnUserId;

/// Readers of one entry of the service's group list, kept as the
/// service's string-keyed map ("id", "name", "description", "member_count",
/// "moderator_count", "is_owner", "is_member", "is_active", "has_left",
/// "is_archived", "start_date", "unread_chat_count"). An entry is never
/// changed in place: a change makes a changed copy.
namespace GroupListItem {

/// "id" as text (a number without a fraction); nothing when absent.
std::optional<QString> id(const QVariantMap &group);
/// A text value; empty when absent or not text.
QString text(const QVariantMap &group, const char *key);
/// A flag counts as set only when its value is the boolean true.
bool flag(const QVariantMap &group, const char *key);
/// A number's integer part (toward zero); 0 when absent or not a number.
qint64 count(const QVariantMap &group, const char *key);
/// "start_date" as a local date and time; nothing when absent or unparsable.
std::optional<QDateTime> startMoment(const QVariantMap &group);

/// "Sudah Keluar", "Arsip", "Tidak Aktif", or empty for an active group.
QString statusTag(const QVariantMap &group);
/// "Hari ke-N" from the start date to `today`; empty before the start,
/// without a usable start date, and for an archived or left group.
QString dayTag(const QVariantMap &group, const QDate &today);

/// A live activity event of group `groupId` (its payload): a chat line
/// ("history" a map whose "type" is "chat") that is not the user's own
/// replaces the first entry of `groups` with that id by a copy whose
/// "unread_chat_count" is one higher. True when an entry changed.
bool countChatLine(QList<QVariantMap> &groups, const QString &groupId, const QVariantMap &payload,
                   const OwnUserId &own);

} // namespace GroupListItem
