#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

struct MemberStatisticsWeek;

/// The texts of a member's statistics, written with the app's own
/// Indonesian day and month names whatever the machine's locale.
namespace member_statistics {

/// `count` as a share of `given`: "0%" when nothing was given, else the
/// whole percentage rounded half away from zero ("13%" for 1 of 8), not
/// capped at 100.
QString pct(qint64 count, qint64 given);

/// Decimal digits with "." between groups of three: 1234567 -> "1.234.567".
QString thousands(qint64 value);

/// "Minggu, 5 Januari 2025".
QString formatTanggal(const QDate &date);
/// "07.05".
QString formatJam(const QTime &time);

/// The scheduled date of a day: the date as written in the text (a plain
/// date, or the date part of a date and time, not moved into local time).
std::optional<QDate> scheduledDate(const QString &text);
/// The attendance time of a day in local time.
std::optional<QDateTime> attendanceTime(const QString &text);

/// "Sen" ... "Min" for the weekday of an ISO 8601 date; empty when the text
/// is not one.
QString weekdayAbbreviation(const QString &isoDate);
/// The tablet calendar's header labels: one per day of the first week;
/// empty (no header) when there are no weeks or no label reads.
QStringList calendarHeader(const QList<MemberStatisticsWeek> &weeks);

/// The status line of a day's sheet.
QString statusLabel(const QString &status);

/// How a day's icon is drawn.
enum class DayLook {
    DotSuccess, ///< full colour with a success dot
    DotError,   ///< full colour with an error dot ("late")
    Faded,      ///< at opacity 0.4, no dot ("missed")
    Grey,       ///< greyscale at opacity 0.25, no dot ("upcoming")
};
DayLook dayLook(const QString &status);

/// Which theme colour names a status: "success", "error", "warning" or "outline".
QString statusTone(const QString &status);

} // namespace member_statistics
