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
    EXPECT_EQ(h.keyAt(1, 5), "hong");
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
    for (int col = 0; col < 10; ++col) {
        if (h.keyAt(1, col) == "hong") {
            attachedCol = col;
        }
    }
    EXPECT_GE(attachedCol, 0);
    EXPECT_LE(attachedCol, 2);
    EXPECT_EQ(h.recorder.cue("wallhit"), 1);
}

} // namespace
