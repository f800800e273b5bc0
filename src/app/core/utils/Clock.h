#pragma once

#include <QDateTime>

#include <functional>

/// The app's source of the current local time. Code that stores or compares
/// times (session age, heartbeat throttle) reads it here, so that tests can
/// put the clock wherever a case needs it.
class Clock
{
public:
    Clock() = delete;

    /// The current local date and time.
    static QDateTime now();

    /// Makes `now` answer from `source` (tests); an empty function restores
    /// the system clock.
    static void setSourceForTesting(std::function<QDateTime()> source);
};
