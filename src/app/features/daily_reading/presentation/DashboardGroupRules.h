#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

/// What the dashboard works out from one entry of the user's group list
/// ("id", "name", "description", "member_count", "moderator_count",
/// "is_owner", "start_date", "unread_chat_count") and from the group's
/// reading plan (GET "/readings").
namespace DashboardGroupRules {

/// Whole days from the group's start day to `today`, negative before the
/// start. The start day is "start_date" (a date or a date-time) moved into
/// local time. Nothing when the entry has no start date; 0 when it has one
/// that cannot be read, so a faulty date never stops the count.
std::optional<int> dayIndex(const QVariantMap &group, const QDate &today);

/// The group's unread readings in its reading plan: every introduction
/// ("kata_pengantars") not opened yet, plus every reading day ("data", by
/// "day") none of whose parts is opened. With a day index only what is
/// already visible counts: an introduction from day index -"days_before"
/// (1 when absent), day N from day index N - 1 ("day" 9999 when absent).
/// Nothing when the plan is malformed (an element that is not an object, a
/// "day" or "days_before" that is not a whole number).
std::optional<int> unreadReadings(const QJsonObject &plan, const std::optional<int> &dayIndex);

/// "Hari ke-N" of a card: N - 1 whole days from the start date, taken as
/// written (a time with "Z" or an offset gives its UTC date), to `today`.
/// Empty without a start date, before the start and for a date that cannot
/// be read.
QString dayLabel(const QVariantMap &group, const QDate &today);

/// The group is the user's own: "is_owner" is true or the number 1.
bool isOwner(const QVariantMap &group);

/// "unread_chat_count" truncated to an integer; 0 when absent.
qint64 chatCount(const QVariantMap &group);

} // namespace DashboardGroupRules
