/*
 * Turns the raw figures, dates and status words of a member's statistics into display text and
 * drawing choices. The functions hold no state, and their names for days and months come from
 * fixed tables, so the machine's locale has no influence. Date text goes through scheduledDate
 * before it reaches a weekday label, and unreadable input yields an empty text or no value instead
 * of an error.
 */
#include "MemberStatisticsText.h"

#include "core/utils/IndonesianDates.h"
#include "features/group/data/MemberStatisticsInfo.h"

#include <cmath>

namespace member_statistics {

namespace {

const char *const kWeekdays[] = { "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu" };
const char *const kWeekdayShort[] = { "Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min" };
const char *const kMonths[] = { "Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                "Juli",    "Agustus",  "September", "Oktober", "November", "Desember" };

} // namespace

QString pct(qint64 count, qint64 given)
{
    if (given == 0)
        return QStringLiteral("0%");
    // The product is formed in whole numbers before the division, so 1 of 8 gives 100 / 8 = 12.5
    // and then 13.
    const double share = double(count * 100) / double(given);
    // std::round takes halves away from zero.
    return QString::number(qint64(std::round(share))) + QLatin1Char('%');
}

QString thousands(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains. "1234567" gets one at i = 1
        // (6 left) and at i = 4 (3 left); the test for i > 0 keeps "123456" from starting with a
        // dot.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += QLatin1Char('.');
        text += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString formatTanggal(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Qt counts weekdays from 1 for Monday to 7 for Sunday and months from 1, hence the minus one
    // for both tables.
    return QString::fromUtf8(kWeekdays[date.dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(date.day())
            + QLatin1Char(' ') + QString::fromUtf8(kMonths[date.month() - 1]) + QLatin1Char(' ')
            + QString::number(date.year());
}

QString formatJam(const QTime &time)
{
    if (!time.isValid())
        return {};
    return QStringLiteral("%1.%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> scheduledDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate plain = QDate::fromString(trimmed, Qt::ISODate);
    if (plain.isValid())
        return plain;
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    // The date is taken in the offset the text was written with; converting to local time first
    // could move it to a neighbouring day.
    if (moment.isValid())
        return moment.date();
    return std::nullopt;
}

std::optional<QDateTime> attendanceTime(const QString &text)
{
    return parseIsoDateTime(text.trimmed());
}

QString weekdayAbbreviation(const QString &isoDate)
{
    const std::optional<QDate> date = scheduledDate(isoDate);
    if (!date)
        return {};
    return QString::fromUtf8(kWeekdayShort[date->dayOfWeek() - 1]);
}

QStringList calendarHeader(const QList<MemberStatisticsWeek> &weeks)
{
    if (weeks.isEmpty())
        return {};
    QStringList labels;
    bool any = false;
    for (const MemberStatisticsDay &day : weeks.first().days) {
        // A day without a readable date still adds an empty label, so that label and day keep the
        // same position in the week.
        const QString label = day.date ? weekdayAbbreviation(*day.date) : QString();
        any = any || !label.isEmpty();
        labels.append(label);
    }
    return any ? labels : QStringList();
}

QString statusLabel(const QString &status)
{
    if (status == QLatin1String("on_time"))
        return QStringLiteral("Tepat waktu");
    if (status == QLatin1String("late"))
        return QStringLiteral("Terlambat");
    if (status == QLatin1String("missed"))
        return QStringLiteral("Belum dibaca (sudah lewat jadwal)");
    return QStringLiteral("Belum waktunya dibaca");
}

DayLook dayLook(const QString &status)
{
    if (status == QLatin1String("missed"))
        return DayLook::Faded;
    if (status == QLatin1String("upcoming"))
        return DayLook::Grey;
    if (status == QLatin1String("late"))
        return DayLook::DotError;
    // "on_time" ends here, and so does a status none of the tests above know.
    return DayLook::DotSuccess;
}

QString statusTone(const QString &status)
{
    if (status == QLatin1String("on_time"))
        return QStringLiteral("success");
    if (status == QLatin1String("late"))
        return QStringLiteral("error");
    if (status == QLatin1String("missed"))
        return QStringLiteral("warning");
    return QStringLiteral("outline");
}

} // namespace member_statistics
