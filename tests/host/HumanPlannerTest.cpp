/*
 * Checks an automatic player's choice of shots on real boards and its scoring on made-up outcomes.
 * A fan of aim paths is taken from the launch point, and the planner turns it into scored options,
 * each with an angle, a landing cell and a flag for a wall bounce. The options are then traced
 * again or fired to see that the board agrees.
 */
#include "HumanPlanner.h"

#include "board/Bubble.h"
#include "board/LineContainer.h"
#include "support/BoardHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

// The order matters: the options need a current shot on the launcher, so the board must be
// playable, and they are read from a field at rest.
bool open(BoardHarness& h, const LevelBuilder& level) {
    return h.open(level) && h.untilPlayable() && h.untilSettled();
}

std::vector<ShotOption> optionsOf(BoardHarness& h) {
    Bubble& shot = *h.board->launcher().getCurrentShot();
    const std::vector<AimPath> fan = HumanPlanner::fan(*h.board, ShotPlanner::launchPoint(*h.board, shot));
    return HumanPlanner::options(*h.board, fan, ShotGoal{}, shot, Booster::None);
}

// Fires at angle as a finger would, from the launcher.
bool fire(BoardHarness& h, float angle) {
    // The touch point lies 320 units from the launch point; the angle is in radians, counted from
    // the positive x axis.
    const stage::Vec2 from = ShotPlanner::launchPoint(*h.board, *h.board->launcher().getCurrentShot());
    return h.shootAndSettle(from + stage::Vec2{std::cos(angle), std::sin(angle)} * 320.0f);
}

TEST(HumanPlannerTest, EveryOptionIsAimedAtTheMiddleOfItsGapAndLandsThere) {
    // Three colours in bands: many small gaps, direct and off the walls.
    BoardHarness h;
    ASSERT_TRUE(open(h, LevelBuilder()
                            .row(0, "hong hong lan lan huang huang hong lan lan huang huang")
                            .row(1, "lan lan huang huang hong hong lan lan hong hong")
                            .row(2, "huang hong hong lan lan huang huang hong lan lan hong")
                            .row(3, "hong lan . huang huang . hong lan huang huang")
                            .shots({"hong"})));
    const std::vector<ShotOption> options = optionsOf(h);
    ASSERT_GT(options.size(), 5u);
    const stage::Vec2 from = ShotPlanner::launchPoint(*h.board, *h.board->launcher().getCurrentShot());
    const std::vector<stage::Vec2> obstacles = h.board->getAimObstacles();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const ShotOption& o = options[i];
        if (i > 0) {
            EXPECT_GE(options[i - 1].score, o.score) << "best first";
        }
        // A separate trace from the same point, with a last argument of 50 x 32 / 60, about 26.67,
        // checks the option's bounce flag and cell against the path itself.
        const ShotTrace trace = LineContainer::traceShot(
            from, o.angle, obstacles, ShotPlanner::ceiling(*h.board), 50.0f * 32.0f / 60.0f);
        EXPECT_LE(trace.bounces, 1) << "no chain of banks";
        EXPECT_EQ(trace.bounces == 1, o.banks);
        EXPECT_EQ(ShotPlanner::attachCell(*h.board, trace.end), o.cell) << "option at " << o.angle;
    }
}

TEST(HumanPlannerTest, FindsASingleBankAndItsShotPops) {
    // A red pair at the foot of a chain down the left edge, behind a blue curtain that hangs lower:
    // the only way in is under the curtain and up off the left wall.
    LevelBuilder level;
    level.row(0, "lan lan lan lan lan lan lan lan lan lan lan");
    for (int r = 1; r <= 6; ++r) {
        level.bubble(r, 0, r <= 4 ? "lan" : "hong");
    }
    // Odd rows take columns 1 to 3 and even rows 2 to 4. The curtain ends in row 9, three rows
    // below the pair's lower bubble in row 6, so a straight shot at the pair meets blue first.
    for (int r = 1; r <= 9; ++r) {
        for (int c = 2; c <= 4; ++c) {
            level.bubble(r, c - (r % 2), "lan");
        }
    }
    level.shots({"hong"});
    BoardHarness h;
    ASSERT_TRUE(open(h, level));
    const std::vector<ShotOption> options = optionsOf(h);
    ASSERT_FALSE(options.empty());
    EXPECT_TRUE(options.front().banks);
    EXPECT_GE(options.front().score, 20.0f) << "the pair pops (the shot is not among the bubbles removed)";
    ASSERT_TRUE(fire(h, options.front().angle));
    EXPECT_EQ(h.keyAt(5, 0), "") << "the pair popped";
    EXPECT_EQ(h.keyAt(6, 0), "");
}

TEST(HumanPlannerTest, ScoresWhatTheShotVisiblyDoes) {
    struct Case {
        const char* what;
        ShotOutcome outcome;
        float score;
    };
    ShotOutcome popped;
    popped.popped = 3;
    popped.cutOff = 2;
    popped.lowestRow = 9; // a field that comes lower is not seen
    ShotOutcome goal;
    goal.popped = 3;
    goal.goal = 1;
    ShotOutcome covering;
    covering.friends = 1;
    covering.covers = true;
    ShotOutcome swallowed;
    swallowed.popped = 4;
    swallowed.swallowedLives = 2;
    // Ten points a popped bubble fit these figures: 3 x 10 + 2 x 14 = 58 with two cut off, 3 x 10
    // + 60 = 90 with a goal, and 4 x 10 - 2 x 14 = 12 with two lives swallowed.
    const Case cases[] = {
        {"pops and falls", popped, 58.0f},
        {"goal", goal, 90.0f},
        {"covers a tile", covering, -22.0f},
        {"a black hole's break over its lives", swallowed, 12.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(HumanPlanner::score(c.outcome), c.score) << c.what;
    }
}

} // namespace
