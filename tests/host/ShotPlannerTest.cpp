#include "ShotPlanner.h"

#include "board/Bubble.h"
#include "stage/Sprite.h"
#include "support/BoardHarness.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

bool open(BoardHarness& h, const LevelBuilder& level) {
    return h.open(level) && h.untilPlayable() && h.untilSettled();
}

// Fires the planned shot the way the smart player does: a press on the aim, then the release; a
// plain shot must attach where the plan said.
bool fire(BoardHarness& h, const PlannedShot& shot) {
    const stage::Vec2 from = ShotPlanner::launchPoint(*h.board, *h.board->launcher().getCurrentShot());
    if (!h.shootAndSettle(from + stage::Vec2{std::cos(shot.angle), std::sin(shot.angle)} * 320.0f)) {
        return false;
    }
    if (shot.cell.row >= 0) {
        const stage::Size attached = h.board->getAttachCell();
        EXPECT_EQ((RowCol{static_cast<int>(attached.width), static_cast<int>(attached.height)}), shot.cell)
            << "attached where planned";
    }
    return true;
}

std::string currentKey(const BoardHarness& h) {
    return h.board->launcher().getCurrentShot()->getData().key;
}
std::string waitingKey(const BoardHarness& h) {
    return h.board->launcher().getWaitingBubble()->getData().key;
}

class ShotPlannerTest : public ::testing::Test {
protected:
    BoardHarness h;
};

TEST_F(ShotPlannerTest, TakesTheGroupThatAlsoCutsABranchOffAndTheShotDoesIt) {
    // Two red pairs under a blue top row; the right one holds a yellow branch that falls with it.
    ASSERT_TRUE(open(h, LevelBuilder()
                            .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                            .row(1, ". hong hong . . . . hong hong .")
                            .row(2, ". . . . . . . . huang . .")
                            .row(3, ". . . . . . . . huang .")
                            .shots({"hong"})));
    const PlannedShot shot = ShotPlanner::plan(*h.board, ShotGoal{});
    ASSERT_TRUE(shot.valid);
    EXPECT_FALSE(shot.swap);
    ASSERT_TRUE(fire(h, shot));
    EXPECT_EQ(h.keyAt(1, 7), "");
    EXPECT_EQ(h.keyAt(1, 8), "");
    EXPECT_EQ(h.keyAt(2, 8), "") << "the branch was cut off";
    EXPECT_EQ(h.keyAt(3, 8), "");
    EXPECT_EQ(h.keyAt(1, 1), "hong") << "the other pair waits";
    EXPECT_EQ(h.bubbleCount(), 13);
}

TEST_F(ShotPlannerTest, FindsTheBankShotWhenTheDirectWayIsBlocked) {
    // A red pair at the foot of a chain down the left edge, in a pocket behind a blue curtain that
    // hangs lower than the pair: the only way in is under the curtain and up off the left wall.
    LevelBuilder level;
    level.row(0, "lan lan lan lan lan lan lan lan lan lan lan");
    for (int r = 1; r <= 6; ++r) {
        level.bubble(r, 0, r <= 4 ? "lan" : "hong");
    }
    for (int r = 1; r <= 9; ++r) {
        for (int c = 2; c <= 4; ++c) {
            level.bubble(r, c - (r % 2), "lan");
        }
    }
    level.shots({"hong"});
    ASSERT_TRUE(open(h, level));
    const PlannedShot shot = ShotPlanner::plan(*h.board, ShotGoal{});
    ASSERT_TRUE(shot.valid);
    const stage::Vec2 from = ShotPlanner::launchPoint(*h.board, *h.board->launcher().getCurrentShot());
    EXPECT_EQ(LineContainer::traceShot(from, shot.angle, h.board->getAimObstacles(), 1300.0f, 4.0f).bounces,
              1)
        << "off the wall";
    ASSERT_TRUE(fire(h, shot));
    EXPECT_EQ(h.keyAt(5, 0), "") << "the pair popped";
    EXPECT_EQ(h.keyAt(6, 0), "");
}

TEST(ShotPlannerSwapTest, SwapsWhenTheWaitingBubbleIsTheBetterShot) {
    // A yellow pair to complete and a single red: a red shot pops nothing, a yellow one pops three.
    const LevelBuilder level = LevelBuilder()
                                   .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                                   .row(1, ". hong . . . . . huang huang .")
                                   .shots({"hong", "huang"});
    // The launcher draws its types at random: find a seed that loads red before yellow.
    std::unique_ptr<BoardHarness> h;
    for (long seed = 1; seed < 64; ++seed) {
        h.reset();
        h = std::make_unique<BoardHarness>();
        srand48(seed);
        ASSERT_TRUE(open(*h, level));
        if (currentKey(*h) == "hong" && waitingKey(*h) == "huang") {
            break;
        }
    }
    ASSERT_EQ(currentKey(*h), "hong");
    ASSERT_EQ(waitingKey(*h), "huang");
    EXPECT_TRUE(ShotPlanner::plan(*h->board, ShotGoal{}).swap);
    EXPECT_FALSE(ShotPlanner::plan(*h->board, ShotGoal{}, false).swap) << "not when swapping is ruled out";
    h->shoot(h->board->getLauncherSprite()->getPosition());
    ASSERT_TRUE(
        h->runUntil([&] { return currentKey(*h) == "huang" && !h->board->launcher().getLauncherBusy(); }));
    ASSERT_TRUE(h->untilSettled());
    const PlannedShot after = ShotPlanner::plan(*h->board, ShotGoal{});
    EXPECT_FALSE(after.swap);
    ASSERT_TRUE(fire(*h, after));
    EXPECT_EQ(h->keyAt(1, 7), "");
    EXPECT_EQ(h->keyAt(1, 8), "");
}

TEST_F(ShotPlannerTest, WeighsTheLevelsGoal) {
    // Tiles under the left pair: on a tile level the planner goes there; without a goal it takes the
    // bigger group on the right.
    ASSERT_TRUE(open(h, LevelBuilder()
                            .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                            .row(1, ". hong hong . . . . hong hong hong")
                            .tile(1, 1)
                            .tile(1, 2)
                            .shots({"hong"})));
    const PlannedShot plain = ShotPlanner::plan(*h.board, ShotGoal{});
    const PlannedShot tiles = ShotPlanner::plan(*h.board, ShotGoal{0, "star"});
    EXPECT_GE(plain.cell.col, 6);
    EXPECT_LE(tiles.cell.col, 3);
}

TEST_F(ShotPlannerTest, KnowsWhatLightningAndBlackHolesDoWithAShot) {
    // Row 1, under a full top row: a lightning bubble at the left end, a black hole at the right end
    // and six blue bubbles between them (eight bubbles in all).
    ASSERT_TRUE(open(h, LevelBuilder()
                            .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                            .row(1, "shandian lan lan lan . . lan lan lan heidong")
                            .shots({"hong"})));
    Bubble& shot = *h.board->launcher().getCurrentShot();
    struct Case {
        RowCol cell;
        RowCol hit;
        int removed; // popped and cut off
        int swallowedLives;
    };
    const Case cases[] = {
        {{2, 0}, {1, 0}, 8, 0}, // touching the lightning: its row goes, the shot does not attach
        {{2, 1}, {1, 1}, 8, 0}, // attaching next to it: the same
        {{2, 9}, {1, 9}, 1, 3}, // the black hole swallows: the outcome is its break, three shots off
        {{2, 5}, {1, 6}, 0, 0}, // plain: attaches, pops nothing
    };
    for (const Case& c : cases) {
        const ShotOutcome o = ShotPlanner::outcome(h.board->grid(), shot, c.cell, c.hit, ShotGoal{});
        EXPECT_EQ(o.popped + o.cutOff, c.removed) << c.cell.row << ", " << c.cell.col;
        EXPECT_EQ(o.swallowedLives, c.swallowedLives) << c.cell.row << ", " << c.cell.col;
    }
}

TEST(ShotPlannerBoosterTest, PlansEachBoosterAndTheBoosterDoesWhatWasPlanned) {
    // A purple shot for a field without purple: no plain shot pops anything, every booster does.
    const LevelBuilder level = LevelBuilder()
                                   .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                                   .row(1, "hong huang hong huang hong huang hong huang hong huang")
                                   .row(2, "huang hong huang hong huang hong huang hong huang hong huang")
                                   .shots({"zi"});
    struct Case {
        Booster booster;
        void (Bubble::*load)();
        int removedAtLeast;
    };
    const Case cases[] = {
        {Booster::Bomb, &Bubble::changeToZhaDan, 2},     // the two above the cell at the foot
        {Booster::Fireball, &Bubble::changeToHuoQiu, 5}, // a lane up through both rows
        {Booster::Rainbow, &Bubble::changeToCaiQiu, 10}, // every bubble of the colour it touches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.booster));
        BoardHarness h;
        ASSERT_TRUE(open(h, level));
        const float plain = ShotPlanner::plan(*h.board, ShotGoal{}).score;
        const PlannedShot planned = ShotPlanner::planBooster(*h.board, ShotGoal{}, c.booster);
        ASSERT_TRUE(planned.valid);
        EXPECT_GT(planned.score, plain + 20.0f);
        Bubble* shot = h.board->launcher().getCurrentShot();
        (shot->*c.load)();
        ASSERT_EQ(ShotPlanner::boosterOf(*shot), c.booster);
        const PlannedShot loaded = ShotPlanner::plan(*h.board, ShotGoal{});
        EXPECT_FALSE(loaded.swap) << "the launcher keeps a booster";
        EXPECT_FLOAT_EQ(loaded.score, planned.score);
        const int before = h.bubbleCount();
        ASSERT_TRUE(fire(h, loaded));

        EXPECT_LE(h.bubbleCount(), before - c.removedAtLeast);
    }
}

} // namespace
