/*
 * Checks with plain numbers how a score and three thresholds turn into a bar percentage and a star
 * count.
 */
#include "level/StarProgress.h"

#include <gtest/gtest.h>

namespace {

// Each band adds up to 33, rounded down: 450 gives 33 + 150 * 33 / 300 = 49, and 899 gives 66 + 32
// = 98. The full 100 comes only at the third threshold.
TEST(StarProgressTest, BarFillsAThirdPerStarBand) {
    struct Case {
        int score;
        int percent;
    };
    // Thresholds 300, 600, 900.
    const Case cases[] = {
        {-5, 0},   {0, 0},    {150, 16}, {299, 32},  {300, 33},
        {450, 49}, {600, 66}, {899, 98}, {900, 100}, {5000, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressPercent(c.score, 300, 600, 900), c.percent) << c.score;
    }
}

TEST(StarProgressTest, LevelNamingOnlyItsFirstStarFillsTowardsIt) {
    // Thresholds 1000, 0, 0: the bar starts empty and is full from the first star on.
    EXPECT_EQ(progressPercent(0, 1000, 0, 0), 0);
    EXPECT_EQ(progressPercent(500, 1000, 0, 0), 16);
    EXPECT_EQ(progressPercent(1000, 1000, 0, 0), 100);
}

TEST(StarProgressTest, StarsAtAndAboveTheirThresholds) {
    EXPECT_EQ(starsForScore(299, 300, 600, 900), 0);
    EXPECT_EQ(starsForScore(300, 300, 600, 900), 1);
    EXPECT_EQ(starsForScore(600, 300, 600, 900), 2);
    EXPECT_EQ(starsForScore(900, 300, 600, 900), 3);
}

TEST(StarProgressTest, MissingThresholdsNeverDivideByZero) {
    EXPECT_EQ(progressPercent(0, 0, 0, 0), 100);
    // Two zero thresholds count as reached, giving 66; the last band adds 10 * 33 / 50 = 6.
    EXPECT_EQ(progressPercent(10, 0, 0, 50), 66 + 6);
    EXPECT_EQ(starsForScore(0, 0, 0, 0), 3);
}

} // namespace
