/*
 * Reads a member's statistics reply into nested records, from the member's overall figures down to
 * groups, weeks and days. `fromJson` picks the reply's shape and calls `readGroup` for each group,
 * which walks the weeks and calls `readDay` for each day. Counts and day numbers pass through
 * `integer`, so one rule covers odd or oversized numbers. A value of the wrong type becomes a
 * default instead of ending the read.
 */
#include "MemberStatisticsInfo.h"

#include "core/utils/JsonText.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

// `toObject` gives an empty object for any other type, so chained lookups need no checks in
// between.
QJsonObject objectOf(const QJsonValue &value)
{
    return value.toObject();
}

QJsonArray listOf(const QJsonValue &value)
{
    return value.toArray();
}

// An entry that is not an object arrives here empty and still yields a day: number 0, "upcoming",
// no dates.
MemberStatisticsDay readDay(const QJsonObject &entry)
{
    MemberStatisticsDay day;
    day.day = MemberStatisticsInfo::integer(entry.value(QLatin1String("day")));
    day.status = jsonTextOr(entry.value(QLatin1String("status")), QStringLiteral("upcoming"));
    day.menuText = jsonTextOr(entry.value(QLatin1String("menu_text")), QString());
    day.date = jsonText(entry.value(QLatin1String("date")));
    day.completedAt = jsonText(entry.value(QLatin1String("completed_at")));
    day.entry = entry.toVariantMap();
    return day;
}

// `current` forces the mark for a reply that holds a single group; otherwise the entry's own
// "is_current" decides. Weeks and days keep the order in which they were sent.
MemberStatisticsGroup readGroup(const QJsonObject &entry, bool current)
{
    MemberStatisticsGroup group;
    const QJsonObject about = objectOf(entry.value(QLatin1String("group")));
    group.name = jsonText(about.value(QLatin1String("name")));
    group.startDate = jsonText(about.value(QLatin1String("start_date")));
    const QJsonObject summary = objectOf(entry.value(QLatin1String("summary")));
    group.totalOnTime = MemberStatisticsInfo::integer(summary.value(QLatin1String("total_on_time")));
    group.totalLate = MemberStatisticsInfo::integer(summary.value(QLatin1String("total_late")));
    group.totalMissed = MemberStatisticsInfo::integer(summary.value(QLatin1String("total_missed")));
    group.longestStreak = MemberStatisticsInfo::integer(summary.value(QLatin1String("longest_streak")));
    for (const QJsonValue &weekValue : listOf(entry.value(QLatin1String("weeks")))) {
        const QJsonObject weekEntry = objectOf(weekValue);
        MemberStatisticsWeek week;
        week.week = jsonTextOr(weekEntry.value(QLatin1String("week")), QString());
        for (const QJsonValue &dayValue : listOf(weekEntry.value(QLatin1String("days"))))
            week.days.append(readDay(objectOf(dayValue)));
        group.weeks.append(week);
    }
    // Comparing with a JSON true keeps 1 and "true" from counting.
    group.isCurrent = current || entry.value(QLatin1String("is_current")) == QJsonValue(true);
    return group;
}

} // namespace

int MemberStatisticsInfo::integer(const QJsonValue &value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    // Text such as "inf" or "nan" also converts successfully, and turning such a value into an int
    // is undefined.
    if (!std::isfinite(number))
        return 0;
    number = std::trunc(number);
    // The largest int fits a double exactly, so the comparisons are exact. Clamping must come
    // before the cast, which is undefined outside the int range. The lower bound is the negated
    // maximum: -2147483648 becomes -2147483647, while "-3.9" is simply cut to -3.
    constexpr double limit = double(std::numeric_limits<int>::max());
    if (number > limit)
        return std::numeric_limits<int>::max();
    if (number < -limit)
        return -std::numeric_limits<int>::max();
    return int(number);
}

MemberStatisticsInfo MemberStatisticsInfo::fromJson(const QJsonObject &data)
{
    MemberStatisticsInfo info;
    const QJsonObject user = objectOf(data.value(QLatin1String("user")));
    info.userName = jsonText(user.value(QLatin1String("name")));
    info.userPicture = jsonText(user.value(QLatin1String("profile_picture")));

    const QJsonObject overall = objectOf(data.value(QLatin1String("overall")));
    info.activeGroups = integer(overall.value(QLatin1String("active_groups")));
    info.khatam = integer(overall.value(QLatin1String("khatam")));
    info.totalOnTime = integer(overall.value(QLatin1String("total_on_time")));
    info.totalLate = integer(overall.value(QLatin1String("total_late")));
    info.totalGiven = integer(overall.value(QLatin1String("total_given")));
    info.allTimeStreak = integer(overall.value(QLatin1String("all_time_streak")));
    const QJsonObject scripture = objectOf(overall.value(QLatin1String("scripture")));
    info.booksRead = integer(scripture.value(QLatin1String("books_read")));
    info.chaptersRead = integer(scripture.value(QLatin1String("chapters_read")));
    info.versesRead = integer(scripture.value(QLatin1String("verses_read")));

    const QJsonArray groups = listOf(data.value(QLatin1String("groups")));
    // An absent, null or non-list "groups" is empty here too. Even an empty reply therefore gives
    // one group, so `groups` holds at least one entry after this call.
    if (groups.isEmpty()) {
        // The earlier shape: one group at the top level.
        info.groups.append(readGroup(data, true));
    } else {
        for (const QJsonValue &entry : groups)
            info.groups.append(readGroup(objectOf(entry), false));
    }
    return info;
}
