/*
 * Every change of the chosen time goes through one private setter, which clamps it and signals
 * only a real change; the step methods wrap the value before it gets there.
 */
#include "TimePickerState.h"

#include <algorithm>

ClockTime ClockTime::clamped() const
{
    return { std::clamp(hour, 0, 23), std::clamp(minute, 0, 59) };
}

QString ClockTime::text() const
{
    return TimePickerState::twoDigits(hour) + QLatin1Char(':') + TimePickerState::twoDigits(minute);
}

QString TimePickerState::twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

void TimePickerState::set(ClockTime time)
{
    time = time.clamped();
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
}

void TimePickerState::setHour(int hour)
{
    set({ hour, m_time.minute });
}

void TimePickerState::setMinute(int minute)
{
    set({ m_time.hour, minute });
}

void TimePickerState::start(int hour, int minute)
{
    set({ hour, minute });
}

// Adding 24 after the first remainder handles steps below zero: hour 0 with -1 gives (-1 + 24) %
// 24 = 23.
void TimePickerState::stepHour(int delta)
{
    set({ ((m_time.hour + delta) % 24 + 24) % 24, m_time.minute });
}

void TimePickerState::stepMinute(int delta)
{
    set({ m_time.hour, ((m_time.minute + delta) % 60 + 60) % 60 });
}
