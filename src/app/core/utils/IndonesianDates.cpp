/*
 * Formats, parses and counts calendar dates, as free functions for C++ and as `IndonesianDates`
 * methods for QML. Most of those methods read their ISO text with `parse`, work on the QDate, and
 * write a resulting date back with `iso`. Text that does not parse becomes an invalid QDate, which
 * comes out as an empty text or as 0. The written-out dates use the tables here, while `monthName`
 * and `weekdayName` ask the locale.
 */
#include "IndonesianDates.h"

#include "Clock.h"

#include <QLocale>
#include <QTimeZone>

namespace {

const char *const kWeekdays[] = { "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu" };
const char *const kMonths[] = { "Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                "Juli",    "Agustus",  "September", "Oktober", "November", "Desember" };
const char *const kShortMonths[] = { "Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                     "Jul", "Agu", "Sep", "Okt", "Nov", "Des" };

QLocale indonesian()
{
    return QLocale(QStringLiteral("id_ID"));
}

} // namespace

QString formatIndonesianDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // QDate counts weekdays and months from 1, the tables from 0: 2026-01-05 is a Monday, so
    // dayOfWeek 1 takes kWeekdays[0], "Senin".
    return QStringLiteral("%1, %2 %3 %4")
            .arg(QLatin1String(kWeekdays[date.dayOfWeek() - 1]))
            .arg(date.day())
            .arg(QLatin1String(kMonths[date.month() - 1]))
            .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatShortDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(kShortMonths[date.month() - 1])).arg(date.year());
}

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate plain = QDate::fromString(trimmed, Qt::ISODate);
    // The ISO date parser also accepts text that goes on after the date, so without the length
    // check "2026-01-05T08:00:00Z" would lose its time and become midnight.
    if (plain.isValid() && trimmed.size() == 10)
        return plain.startOfDay();
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime();
}

std::optional<int> groupDayNumber(const QDate &start, const QDate &today)
{
    if (!start.isValid() || !today.isValid())
        return std::nullopt;
    const qint64 days = start.daysTo(today);
    if (days < 0)
        return std::nullopt;
    // From 2026-01-05 to 2026-01-07 are 2 days, which makes day 3; the start day itself gives 0 +
    // 1.
    return int(days + 1);
}

IndonesianDates::IndonesianDates(QObject *parent)
    : QObject(parent)
{
}

namespace {

QDate parse(const QString &isoDate)
{
    return QDate::fromString(isoDate, Qt::ISODate);
}

QString iso(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

} // namespace

QString IndonesianDates::longDate(const QString &isoDate)
{
    return formatIndonesianDate(parse(isoDate));
}

QString IndonesianDates::shortDate(const QString &isoDate)
{
    return formatShortDate(parse(isoDate));
}

QString IndonesianDates::monthName(int month)
{
    return indonesian().standaloneMonthName(month, QLocale::LongFormat);
}

QString IndonesianDates::weekdayName(int dayOfWeek)
{
    return indonesian().standaloneDayName(dayOfWeek, QLocale::ShortFormat);
}

QString IndonesianDates::today()
{
    return iso(Clock::now().date());
}

QString IndonesianDates::make(int year, int month, int day)
{
    // An impossible date such as 2026-02-30 makes an invalid QDate, and so an empty text.
    return iso(QDate(year, month, day));
}

int IndonesianDates::year(const QString &isoDate)
{
    return parse(isoDate).year();
}

int IndonesianDates::month(const QString &isoDate)
{
    const QDate date = parse(isoDate);
    return date.isValid() ? date.month() : 0;
}

int IndonesianDates::day(const QString &isoDate)
{
    const QDate date = parse(isoDate);
    return date.isValid() ? date.day() : 0;
}

int IndonesianDates::dayOfWeek(const QString &isoDate)
{
    const QDate date = parse(isoDate);
    return date.isValid() ? date.dayOfWeek() : 0;
}

int IndonesianDates::daysInMonth(int year, int month)
{
    // Every month has a day 1, so only a bad year or month makes this date invalid: February 2024
    // gives 29, month 13 gives 0.
    return QDate(year, month, 1).daysInMonth();
}

QString IndonesianDates::addDays(const QString &isoDate, int days)
{
    // An invalid date stays invalid when days are added, so bad text comes out empty.
    return iso(parse(isoDate).addDays(days));
}

int IndonesianDates::daysBetween(const QString &from, const QString &to)
{
    const QDate start = parse(from);
    const QDate end = parse(to);
    // 0 means either the same day or a text that is not a date; a caller who must tell them apart
    // has to check the texts first.
    return start.isValid() && end.isValid() ? int(start.daysTo(end)) : 0;
}
