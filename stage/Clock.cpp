#include "stage/Clock.h"

#include <chrono>

namespace stage {
namespace {

Clock*& installedClock() {
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

std::int64_t SystemClock::nowMilliseconds() const {
    // Throttling compares differences, so a clock that stands still while the user resets the date
    // matters more than one that tells the time of day.
    auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

Clock& currentClock() {
    static SystemClock systemClock;
    Clock* installed = installedClock();
    return installed ? *installed : systemClock;
}

void setCurrentClock(Clock* clock) {
    installedClock() = clock;
}

} // namespace stage
