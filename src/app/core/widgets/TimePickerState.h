#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// A time of day in 24-hour form, hour 0–23 and minute 0–59.
struct ClockTime
{
    int hour = 0;
    int minute = 0;

    /// The same time with hour and minute brought into their ranges
    /// (25:99 becomes 23:59, -1:-5 becomes 00:00).
    ClockTime clamped() const;
    /// "HH:mm", each part padded to two digits (6:0 gives "06:00").
    QString text() const;

    bool operator==(const ClockTime &) const = default;
};

/// The state of the shared 24-hour time picker (`TimePickerDialog`): the
/// hour and minute being chosen. Whatever is set is brought into range, so
/// the picker never shows a time that does not exist; the arrow keys step
/// around the clock (23 → 0, 59 → 0).
class TimePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
    Q_PROPERTY(QString text READ text NOTIFY timeChanged)
public:
    using QObject::QObject;

    int hour() const { return m_time.hour; }
    int minute() const { return m_time.minute; }
    QString text() const { return m_time.text(); }
    ClockTime time() const { return m_time; }

    void setHour(int hour);
    void setMinute(int minute);
    /// Starts the picker at `hour`:`minute`, brought into range.
    Q_INVOKABLE void start(int hour, int minute);
    /// One step of the hour or the minute, around the clock.
    Q_INVOKABLE void stepHour(int delta);
    Q_INVOKABLE void stepMinute(int delta);
    /// Two digits of a part, as the picker shows it.
    Q_INVOKABLE static QString twoDigits(int value);

Q_SIGNALS:
    void timeChanged();

private:
    void set(ClockTime time);

    ClockTime m_time;
};
