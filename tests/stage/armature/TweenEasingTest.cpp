/*
 * Checks the tween curves and the names by which files refer to them. A name is parsed first, then
 * the resulting curve is sampled at its start, middle and end and outside the range.
 */
#include "stage/armature/TweenEasing.h"

#include <gtest/gtest.h>

namespace {

using stage::TweenEasing;

TEST(TweenEasingTest, EveryCurveRunsFromStartToEndWithItsOwnMiddle) {
    struct Case {
        const char* name;
        TweenEasing easing;
        float middle;
    };
    // The middles follow from the curves at one half: 1 - cos(45°) = 0.29289, sin(45°) = 0.70711
    // and (1 - cos(90°)) / 2 = 0.5. Hold stays at 0 there and reaches 1 only at the end.
    const Case cases[] = {{"hold", TweenEasing::Hold, 0.0f},
                          {"linear", TweenEasing::Linear, 0.5f},
                          {"sineIn", TweenEasing::SineIn, 0.29289f},
                          {"sineOut", TweenEasing::SineOut, 0.70711f},
                          {"sineInOut", TweenEasing::SineInOut, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenEasing parsed = TweenEasing::Linear;
        ASSERT_TRUE(stage::parseTweenEasing(c.name, parsed));
        EXPECT_EQ(parsed, c.easing);
        EXPECT_NEAR(stage::easeProgress(c.easing, 0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(stage::easeProgress(c.easing, 0.5f), c.middle, 1e-4);
        EXPECT_NEAR(stage::easeProgress(c.easing, 1.0f), 1.0f, 1e-6);
        EXPECT_NEAR(stage::easeProgress(c.easing, 2.0f), 1.0f, 1e-6); // progress is clamped
        EXPECT_NEAR(stage::easeProgress(c.easing, -1.0f), 0.0f, 1e-6);
    }
}

TEST(TweenEasingTest, UnknownNamesAreRefused) {
    // Starts from a value that is not the first curve, so a refused name that still wrote a
    // default would be noticed below. Names are case-sensitive, so "Linear" is refused.
    TweenEasing parsed = TweenEasing::SineIn;
    EXPECT_FALSE(stage::parseTweenEasing("bounce", parsed));
    EXPECT_FALSE(stage::parseTweenEasing("Linear", parsed));
    EXPECT_EQ(parsed, TweenEasing::SineIn);
}

} // namespace
