#include "SmartPlayer.h"

#include "support/LevelHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

// A level of three colours in bands, so that the shots and the field depend on every choice made.
LevelBuilder mixedLevel() {
    return LevelBuilder()
        .row(0, "hong hong lan lan huang huang hong lan lan huang huang")
        .row(1, "lan lan huang huang hong hong lan lan hong hong")
        .row(2, "huang hong hong lan lan huang huang hong lan lan hong")
        .row(3, "hong lan lan huang huang hong hong lan huang huang")
        .shots({"hong", "lan", "huang"})
        .ballNumber(12);
}

struct Play {
    std::vector<float> aims;
    int bubblesLeft = 0;
};

// Plays the first shots of the mixed level from seed with a smart player, through the real touches.
Play playFrom(long seed, int shots) {
    srand48(seed);
    LevelHarness h;
    EXPECT_TRUE(h.open(mixedLevel()));
    h.dismissTutorial();
    Play play;
    {
        SmartPlayer player(0.0f);
        EXPECT_TRUE(h.runUntil([&] { return player.shotsFired() >= shots; }, 4000));
        play.aims = player.aims();
    }
    EXPECT_TRUE(h.untilSettled());
    play.bubblesLeft = static_cast<int>(h.board->grid().bubbles().size());
    return play;
}

TEST(SmartPlayerTest, TheSameSeedPlaysTheSameShotsAndClearsTheField) {
    const Play first = playFrom(5, 5);
    const Play second = playFrom(5, 5);
    ASSERT_EQ(first.aims.size(), 5u);
    EXPECT_EQ(first.aims, second.aims);
    EXPECT_EQ(first.bubblesLeft, second.bubblesLeft);
    EXPECT_LT(first.bubblesLeft, 42 - 5) << "the shots popped or cut off more than they added";
}

} // namespace
