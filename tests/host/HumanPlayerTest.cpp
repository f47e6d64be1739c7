/*
 * Has an automatic player fire the first shots of a fixed level and records its aims, the game's
 * random draws and the number that follows them. Playing again with the same or another seed shows
 * what the seed decides and that the player's chances stay out of the game's random stream. The
 * softmax pick is checked on plain numbers.
 */
#include "HumanPlayer.h"

#include "board/Random.h"
#include "support/LevelHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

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
    std::vector<DrawSite> draws;
    long nextDraw = 0; ///< lrand48's next number after the play
};

// The first shots of the mixed level by a human player of seed, the game seeded with 5.
Play playFrom(unsigned long seed, int shots, HumanTraits traits = {}) {
    LevelHarness h; // it seeds the game's stream of its own
    srand48(5);
    // Seeding comes after the harness, which seeds too, and recording starts before the level
    // opens, so the count of draws runs from the seed on.
    DrawRecorder draws;
    EXPECT_TRUE(h.open(mixedLevel()));
    h.dismissTutorial();
    Play play;
    HumanPlayer player(0.0f, seed, traits);
    EXPECT_TRUE(h.runUntil([&] { return player.shotsFired() >= shots; }, 4000));
    play.aims = player.aims();
    play.draws = draws.sites();
    play.nextDraw = lrand48();
    return play;
}

TEST(HumanPlayerTest, ItsSeedDecidesItsShotsAndTheGameDrawsNothingForIt) {
    const Play first = playFrom(11, 4);
    const Play again = playFrom(11, 4);
    const Play other = playFrom(12, 4);
    ASSERT_EQ(first.aims.size(), 4u);
    EXPECT_EQ(first.aims, again.aims);
    EXPECT_EQ(first.draws, again.draws);
    EXPECT_NE(first.aims.front(), other.aims.front()) << "another seed, another aim error";
    // The player's chances are its own: the game's stream moved on by the game's draws alone.
    srand48(5);
    // Skipping one number for each recorded draw must land on the same next number; an extra draw
    // by the player from this stream would shift it.
    for (std::size_t i = 0; i < first.draws.size(); ++i) {
        (void)lrand48();
    }
    EXPECT_EQ(lrand48(), first.nextDraw);
}

TEST(HumanPlayerTest, WithoutAimErrorOrChanceItsFirstShotIsTheSameForAnySeed) {
    const HumanTraits exact{0.0f, 0.0f};
    EXPECT_EQ(playFrom(1, 1, exact).aims, playFrom(2, 1, exact).aims);
}

TEST(HumanPlayerTest, SoftmaxPicksByScoreAndTemperature) {
    struct Case {
        const char* what;
        std::vector<float> scores;
        float temperature;
        double u;
        std::size_t pick;
    };
    // With scores 10 apart at temperature 10 the weights are 1 and e^-1, about 0.37, so the first
    // holds 0.73 of the whole and u = 0.9 picks the second. Raising e to the raw 100000 would
    // overflow a double, so the scores have to be taken relative to one another.
    const Case cases[] = {
        {"temperature 0 takes the best", {30, 29, 28}, 0.0f, 0.99, 0},
        {"equal scores: first third", {10, 10, 10}, 5.0f, 0.30, 0},
        {"equal scores: middle third", {10, 10, 10}, 5.0f, 0.50, 1},
        {"equal scores: last third", {10, 10, 10}, 5.0f, 0.99, 2},
        {"far behind is hardly ever taken", {100, 0}, 10.0f, 0.9999, 0},
        {"a large score does not overflow", {1e6f, 1e6f - 10.0f}, 10.0f, 0.9, 1},
        {"one option", {5}, 10.0f, 0.7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HumanPlayer::softmaxPick(c.scores, c.temperature, c.u), c.pick) << c.what;
    }
}

} // namespace
