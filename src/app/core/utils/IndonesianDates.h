#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// Dates written out in Indonesian from the app's own name tables, the same
/// on every machine whatever its locale data:
///
///     formatIndonesianDate(QDate(2026, 1, 5)) == "Senin, 5 Januari 2026"
///     formatShortDate(QDate(2026, 1, 5))      == "5 Jan 2026"
///
/// An invalid date gives an empty text.
QString formatIndonesianDate(const QDate &date);
QString formatShortDate(const QDate &date);

/// A date as the service sends it ("2026-01-05", or a date and time such as
/// "2026-01-05T08:00:00Z"), as a local date and time: a plain date is local
/// midnight, a time with an offset is moved into local time. Nothing when
/// the text is neither.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

/// The group day number: the start day is day 1, the next calendar day day
/// 2, and so on; nothing before the start. Calendar days are counted, so a
/// change to or from summer time in between does not shift the number.
std::optional<int> groupDayNumber(const QDate &start, const QDate &today);

/// The same helpers for QML, where a date travels as a "yyyy-MM-dd" text
/// (empty for none), plus the locale's own Indonesian ("id_ID") month and
/// weekday names for calendars.
class IndonesianDates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit IndonesianDates(QObject *parent = nullptr);

    /// "Senin, 5 Januari 2026"; empty for a text that is not a date.
    Q_INVOKABLE static QString longDate(const QString &isoDate);
    /// "5 Jan 2026"; empty for a text that is not a date.
    Q_INVOKABLE static QString shortDate(const QString &isoDate);
    /// "Januari" ... "Desember" for 1 to 12, from the "id_ID" locale.
    Q_INVOKABLE static QString monthName(int month);
    /// Short weekday names, 1 = Monday, from the "id_ID" locale.
    Q_INVOKABLE static QString weekdayName(int dayOfWeek);
    /// Today's local date (the app clock).
    Q_INVOKABLE static QString today();
    Q_INVOKABLE static QString make(int year, int month, int day);
    Q_INVOKABLE static int year(const QString &isoDate);
    Q_INVOKABLE static int month(const QString &isoDate);
    Q_INVOKABLE static int day(const QString &isoDate);
    /// 1 = Monday ... 7 = Sunday; 0 for no date.
    Q_INVOKABLE static int dayOfWeek(const QString &isoDate);
    Q_INVOKABLE static int daysInMonth(int year, int month);
    /// `isoDate` plus whole days (negative: earlier).
    Q_INVOKABLE static QString addDays(const QString &isoDate, int days);
    /// Whole days from `from` to `to` (negative when `to` is earlier).
    Q_INVOKABLE static int daysBetween(const QString &from, const QString &to);
};
