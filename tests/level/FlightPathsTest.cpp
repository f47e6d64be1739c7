#include "level/FlightPaths.h"

#include <gtest/gtest.h>

namespace {

constexpr float kHeight = 1280.0f;

void expectPoint(const stage::Vec2& actual, const stage::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(FlightPathsTest, StarSwingsOutAwayFromItsSlotAndDipsBeforeLanding) {
    struct Case {
        stage::Vec2 at;
        stage::Vec2 control1;
        stage::Vec2 control2;
        float duration;
    };
    const Case cases[] = {
        // Right of the slot: out to the left, the way measured from the dip, against H / 1.2.
        {{100.0f, -800.0f}, {-200.0f, -800.0f}, {25.0f, -1200.0f}, 1204.159f / (kHeight / 1.2f)},
        // Straight below it counts as the right.
        {{0.0f, -800.0f}, {300.0f, -800.0f}, {0.0f, -1200.0f}, 1200.0f / (kHeight / 1.2f)},
        // Left of it: out to the right, the straight way against H, and 1.2 s more.
        {{-100.0f, -800.0f}, {200.0f, -800.0f}, {-25.0f, -1200.0f}, 806.226f / kHeight + 1.2f},
    };
    for (const Case& c : cases) {
        const FlightPath flight = starFlight(c.at, kHeight);
        expectPoint(flight.path.controlPoint1, c.control1, "first control point");
        expectPoint(flight.path.controlPoint2, c.control2, "second control point");
        expectPoint(flight.path.endPosition, {0.0f, 0.0f}, "the slot");
        EXPECT_NEAR(flight.duration, c.duration, 1e-4f) << c.at.x;
    }
}

TEST(FlightPathsTest, GoalObjectDropsDipsAndCurvesOverToTheTarget) {
    const stage::Vec2 target{300.0f, 1200.0f};
    // From the right (or straight below): a quarter of the way across at the dip, timed from the dip.
    FlightPath flight = goalFlight({500.0f, 600.0f}, target, kHeight);
    expectPoint(flight.path.controlPoint1, {500.0f, 500.0f}, "dropping first");
    expectPoint(flight.path.controlPoint2, {450.0f, 200.0f}, "a quarter across");
    expectPoint(flight.path.endPosition, target, "the target");
    EXPECT_NEAR(flight.duration, 1019.804f / (kHeight / 1.2f), 1e-4f);
    // From the left: three quarters across, timed from the start and 0.6 s more.
    flight = goalFlight({100.0f, 600.0f}, target, kHeight);
    expectPoint(flight.path.controlPoint1, {100.0f, 500.0f}, "dropping first");
    expectPoint(flight.path.controlPoint2, {250.0f, 200.0f}, "three quarters across");
    EXPECT_NEAR(flight.duration, 632.456f / kHeight + 0.6f, 1e-4f);
}

} // namespace
