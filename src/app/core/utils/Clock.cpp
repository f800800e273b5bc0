/*
 * Answers `now` from a replaceable function, or from the system clock while that function is
 * empty.
 */
#include "Clock.h"

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s_source;
    return s_source;
}

} // namespace

QDateTime Clock::now()
{
    const auto &custom = source();
    return custom ? custom() : QDateTime::currentDateTime();
}

void Clock::setSourceForTesting(std::function<QDateTime()> source_)
{
    source() = std::move(source_);
}
