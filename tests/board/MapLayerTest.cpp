/*
 * Plays whole shots on an opened board and checks where they attach, and asks the board which
 * spots the aim line may pass. The tests wait until the board is playable before shooting, and
 * shootAndSettle() returns once the shot has come to rest, so the grid can be read straight away.
 */
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

LevelBuilder blueTopRow() {
    return LevelBuilder().fill(0, 0, "lan").shots({"hong"});
}

TEST(MapLayerTest, ShotStraightUpAttachesBelowTheMiddleBubble) {
    BoardHarness h;
    ASSERT_TRUE(h.open(blueTopRow()));
    ASSERT_TRUE(h.untilPlayable());
    const stage::Vec2 slot = h.board->getReadyPos(1);
    ASSERT_TRUE(h.shootAndSettle({slot.x, 1000.0f}));
    // The middle bubble is at x 360, between the row 1 centres 327.5 (column 4) and 392.5 (column
    // 5); the shot takes column 5.
    EXPECT_EQ(h.keyAt(1, 5), "hong");
    // Eleven bubbles in the top row plus the attached shot.
    EXPECT_EQ(h.bubbleCount(), 12);
    EXPECT_EQ(h.recorder.reduced, std::vector<int>{1});
    EXPECT_EQ(h.recorder.combos, std::vector<int>{0});
    EXPECT_EQ(h.recorder.cue("noeliminate"), 1);
}

TEST(MapLayerTest, ShotBankedOffTheRightWallAttachesOnTheLeft) {
    BoardHarness h;
    ASSERT_TRUE(h.open(blueTopRow()));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(h.shootAndSettle({700.0f, 600.0f}));
    int attachedCol = -1;
    // Row 1 is an odd row and has 10 columns, not 11.
    for (int col = 0; col < 10; ++col) {
        if (h.keyAt(1, col) == "hong") {
            attachedCol = col;
        }
    }
    EXPECT_GE(attachedCol, 0);
    EXPECT_LE(attachedCol, 2);
    EXPECT_EQ(h.recorder.cue("wallhit"), 1);
}

TEST(MapLayerTest, AimPassesAirBubblesButNotTheRingAroundAGem) {
    BoardHarness h;
    // An air bubble, a gem core with its ring below it, and a plain bubble, all in the top row.
    LevelBuilder level =
        LevelBuilder().bubble(0, 1, "kongqi").bubble(0, 5, "baoshi", 0, 1).bubble(0, 9, "lan");
    level.bubble(1, 4, "baoshi", 1, 1).bubble(1, 5, "baoshi", 1, 1).shots({"hong"});
    ASSERT_TRUE(h.open(level));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(h.untilSettled());
    auto clear = [&](int row, int col) {
        const stage::Vec2 p = h.board->getPosByRowAndCol(row, col);
        return h.board->GetRowColIsNullByPos(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(clear(0, 1)) << "an air bubble lets the line through";
    EXPECT_FALSE(clear(0, 9)) << "a plain bubble stops it";
    EXPECT_FALSE(clear(0, 5)) << "the gem's picture stops it";
    EXPECT_FALSE(clear(1, 5)) << "and so does every cell around the gem, bubble or not";
    // The level puts no bubble at (0, 6); it is blocked only because it borders the gem's core at
    // (0, 5).
    EXPECT_FALSE(clear(0, 6));
    EXPECT_TRUE(clear(2, 5)) << "two rows down is clear";
}

} // namespace
