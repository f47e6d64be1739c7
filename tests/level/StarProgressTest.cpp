#include "level/StarProgress.h"

#include <gtest/gtest.h>
#include <string>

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

TEST(StarProgressTest, LevelNamingOnlyItsFirstStarFillsTowardsItAndStopsThere) {
    // Thresholds 1000, 0, 0: the bar starts empty, and with the only star it can earn it shows
    // that star's third, not a full bar.
    EXPECT_EQ(progressPercent(0, 1000, 0, 0), 0);
    EXPECT_EQ(progressPercent(500, 1000, 0, 0), 16);
    EXPECT_EQ(progressPercent(1000, 1000, 0, 0), 33);
}

TEST(StarProgressTest, StarsAtAndAboveTheirThresholds) {
    EXPECT_EQ(starsForScore(299, 300, 600, 900), 0);
    EXPECT_EQ(starsForScore(300, 300, 600, 900), 1);
    EXPECT_EQ(starsForScore(600, 300, 600, 900), 2);
    EXPECT_EQ(starsForScore(900, 300, 600, 900), 3);
}

// Whatever thresholds a level file holds, the stars and the bar agree: a missing, 0 or negative
// threshold is a star no score earns, stars come in order, and the bar is full only with three.
TEST(StarProgressTest, TheStarsAndTheBarAgreeForAnyThresholds) {
    struct Case {
        int star1, star2, star3;
        int score;
        int stars;
        int percent;
    };
    const Case cases[] = {
        {1000, 0, 0, 0, 0, 0},       {1000, 0, 0, 999, 0, 32},     {1000, 0, 0, 50000, 1, 33},
        {0, 0, 0, 0, 0, 0},          {0, 0, 0, 50000, 0, 0},       {0, 0, 50, 10, 0, 0},
        {-5, 100, 200, 500, 0, 0},   {100, -5, 200, 500, 1, 33},   {100, 200, 0, 500, 2, 66},
        {100, 200, 0, 150, 1, 49},   {500, 300, 900, 400, 0, 26},  {500, 300, 900, 500, 2, 66},
        {500, 300, 900, 700, 2, 82}, {500, 500, 500, 500, 3, 100}, {300, 600, 900, 900, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.star1) + "/" + std::to_string(c.star2) + "/" + std::to_string(c.star3) +
                     " at " + std::to_string(c.score));
        EXPECT_EQ(starsForScore(c.score, c.star1, c.star2, c.star3), c.stars);
        EXPECT_EQ(progressPercent(c.score, c.star1, c.star2, c.star3), c.percent);
    }
}

} // namespace
