#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

/// The records of a group's detail screen and the rules read off them:
/// activity lines (`GroupHistoryItem` with its reactions and mentions), the
/// group's reading entries (`ReadingItem`, built from `DailyReadingItem`
/// and introduction records) and what the readings page and the title show.
///
/// Records stay plain string-keyed JSON maps, as the service sends them.
namespace group_detail {

/// A copy of a history line with "user_name" and "user_profile_picture"
/// taken from its "user" (and the same inside a "reply_to" map).
QVariantMap normalizeHistoryItem(const QVariantMap &item);

/// Whole numbers of a JSON list (numbers or numeric texts), ascending;
/// anything else is dropped; not a list gives an empty list.
QList<qint64> intList(const QVariant &value);

/// An id as a number: a whole number or a numeric text; nothing otherwise.
std::optional<qint64> numericId(const QVariant &value);
/// A JSON value in its text form ("12" for the number 12); empty for null.
QString textOf(const QVariant &value);

/// The "user_id" texts of the line's mentions that carry one.
QStringList mentionedUserIds(const QVariantMap &item);
/// The mentioned users' names, in the same order.
QStringList mentionedNames(const QVariantMap &item);

/// The group's reading entries from the reply of GET "/readings": one
/// entry per introduction and one per day of readings (its parts in the
/// reply's order, their passages joined line by line), sorted by day
/// (a missing day last), introductions by their place in the reply; each
/// with the earlier unattended readings listed for it under
/// "pending_before".
QList<QVariantMap> buildReadingEntries(const QVariantMap &reply);

bool isIntroduction(const QVariantMap &entry);
/// The entry's day, or `fallback` when it has none.
int entryDay(const QVariantMap &entry, int fallback);
/// Whether any part (the entry itself when it has no parts) carries `key`.
bool anyPartHas(const QVariantMap &entry, const QString &key);
inline bool isAttended(const QVariantMap &entry) { return anyPartHas(entry, QStringLiteral("attended_at")); }
inline bool isOpened(const QVariantMap &entry) { return anyPartHas(entry, QStringLiteral("opened_at")); }

/// The introduction's trimmed title, "Kata Pengantar" when blank; for a
/// day entry "Hari ke-" and its day (1 when absent).
QString readingTitle(const QVariantMap &entry);

/// The group's start as a local date (for the readings page): nothing
/// without a "start_date"; an invalid date when it does not parse.
std::optional<QDate> localStartDate(const QVariantMap &group);
/// Whole days from `start` to `today`; 0 for an invalid start.
int daysSinceStart(const QDate &start, const QDate &today);
/// Whether the entry is due: introductions from "days_before" days before
/// the start, day d from the start plus d - 1 days; every entry without a start.
bool isVisible(const QVariantMap &entry, std::optional<int> daysSinceStart);
/// The due entries in the page's order: unattended first by day, then the
/// attended ones, latest day first. Indices into `entries`.
QList<int> shownOrder(const QList<QVariantMap> &entries, std::optional<int> daysSinceStart);
/// Due entries not opened yet; after leaving the group, due by the day of leaving.
int unopenedCount(const QList<QVariantMap> &entries, const QVariantMap &group, const QDate &today);

/// The scheduled date of the entry, when the group's start parses.
std::optional<QDate> scheduledDate(const QVariantMap &entry, const QVariantMap &group);

/// The title's day label: "Hari ke-N" counted from the calendar date of
/// "start_date" as written (a time with a zone keeps its own date); empty
/// without a usable start or before it.
QString titleDayLabel(const QVariantMap &group, const QDate &today);

/// The four pages of the screen in the order of the page view.
enum Tab { Readings = 0, Chat = 1, Settings = 2, Recap = 3 };
/// The tab shown on page `page` of the endless page view.
int tabOfPage(int page);
/// The page to move to from `current` for `tab`, the shorter way round.
int targetPage(int current, int tab);

/// A stored profile picture as an address: as is when it begins with
/// "http", else the API base URL without its first "/api/v1", then
/// "/storage/" and the value. Empty for no picture.
QString avatarUrl(const QString &picture, const QString &apiBaseUrl);
/// The avatar's letter: the name's first character upper-cased, "?" for none.
QString avatarInitial(const QString &name);

} // namespace group_detail
