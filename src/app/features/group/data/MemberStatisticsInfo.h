#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

/// One reading day of a member's calendar.
struct MemberStatisticsDay
{
    /// "day"; 0 when absent.
    int day = 0;
    /// "status"; "upcoming" when absent.
    QString status;
    /// "menu_text"; empty when absent.
    QString menuText;
    /// "date" as sent; nothing when absent.
    std::optional<QString> date;
    /// "completed_at" as sent; nothing when absent or null.
    std::optional<QString> completedAt;
    /// The whole entry, for the reading-day emoji rule.
    QVariantMap entry;
};

/// One week row of a group's calendar.
struct MemberStatisticsWeek
{
    /// "week" in its text form, shown as sent; empty when absent.
    QString week;
    QList<MemberStatisticsDay> days;
};

/// A member's figures in one group.
struct MemberStatisticsGroup
{
    /// "group"."name"; nothing when absent.
    std::optional<QString> name;
    /// "group"."start_date" as sent; nothing when absent.
    std::optional<QString> startDate;
    int totalOnTime = 0;
    int totalLate = 0;
    int totalMissed = 0;
    int longestStreak = 0;
    QList<MemberStatisticsWeek> weeks;
    /// Only the boolean true counts.
    bool isCurrent = false;
};

/// The "data" object of a member's statistics reply, read leniently: a
/// missing object is empty, a missing list is empty, a missing number is 0,
/// a number with a fraction is cut toward zero (also a number sent as text),
/// and texts are taken in their text form.
///
/// A reply of the earlier shape, with no "groups" (or an empty or null
/// list), carries one group's "group", "summary" and "weeks" at its top
/// level; it reads as that one group, marked current.
struct MemberStatisticsInfo
{
    /// "user"."name" and "user"."profile_picture"; nothing when absent.
    std::optional<QString> userName;
    std::optional<QString> userPicture;

    int activeGroups = 0;
    int khatam = 0;
    int totalOnTime = 0;
    int totalLate = 0;
    int totalGiven = 0;
    int allTimeStreak = 0;
    int booksRead = 0;
    int chaptersRead = 0;
    int versesRead = 0;

    QList<MemberStatisticsGroup> groups;

    static MemberStatisticsInfo fromJson(const QJsonObject &data);

    /// A lenient integer: a number (or a text holding one) cut toward zero;
    /// 0 for anything else.
    static int integer(const QJsonValue &value);
};
