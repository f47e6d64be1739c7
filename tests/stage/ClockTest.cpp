/*
 * Checks the real clock's unit, the clock that is moved by hand, and the switch that makes one of
 * them current for the whole process.
 */
#include "stage/Clock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ClockTest, SystemClockMovesForwardInMilliseconds) {
    stage::SystemClock clock;
    std::int64_t before = clock.nowMilliseconds();
    // sleep_for blocks for at least the given time, which supports the lower bound of 20. The
    // upper bound is wide because a busy machine may wake the thread late.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::int64_t after = clock.nowMilliseconds();
    EXPECT_GE(after - before, 20);
    // Seconds or microseconds by mistake would be off by a factor of a thousand.
    EXPECT_LT(after - before, 5000);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    stage::ManualClock clock(1000);
    EXPECT_EQ(clock.nowMilliseconds(), 1000);
    clock.advance(68);
    EXPECT_EQ(clock.nowMilliseconds(), 1068);
    clock.set(5);
    EXPECT_EQ(clock.nowMilliseconds(), 5);
}

TEST(ClockTest, InstalledClockIsReadUntilRemoved) {
    stage::ManualClock manual(42);
    // The global refers to this local object itself, so it must be uninstalled before the test
    // returns. Passing nullptr brings back a SystemClock.
    stage::setCurrentClock(&manual);
    EXPECT_EQ(&stage::currentClock(), &manual);
    manual.advance(1);
    EXPECT_EQ(stage::currentClock().nowMilliseconds(), 43);

    stage::setCurrentClock(nullptr);
    EXPECT_NE(&stage::currentClock(), &manual);
    EXPECT_NE(dynamic_cast<stage::SystemClock*>(&stage::currentClock()), nullptr);
}

} // namespace
