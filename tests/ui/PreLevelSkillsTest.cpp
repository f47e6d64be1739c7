// The skills chosen in the level start dialog reach the level that starts next, and only that one.

#include "data/GlobalData.h"
#include "field/DownBubbleLayer.h"
#include "support/LevelHarness.h"

#include <gtest/gtest.h>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";

class PreLevelSkillsTest : public ::testing::Test {
protected:
    // The selection goes in before the level opens, because the level reads it while starting. The
    // checks are EXPECT ones since gtest's ASSERT macros only compile in functions returning void.
    GameBubbleshooterLayer& start(bool furball, bool extraShots, bool doubleScore) {
        GlobalData::sharedGlobalData()->setSlectedUiSkill(furball, extraShots, doubleScore);
        EXPECT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).ballNumber(20).shots({"hong"})));
        EXPECT_TRUE(h.untilPlayable());
        return *h.controller;
    }
    // Counts the filled slots among 0 to 5 by adding each null test as 0 or 1; with no bottom
    // field the loop never runs and the result is 0.
    int furballs() {
        DownBubbleLayer* field = h.board->getDownLayer();
        int n = 0;
        for (int slot = 0; field && slot < 6; ++slot) {
            n += field->getMaoQiu(slot) != nullptr;
        }
        return n;
    }
    LevelHarness h;
};

TEST_F(PreLevelSkillsTest, NoSkillLeavesTheLevelAsItIs) {
    GameBubbleshooterLayer& level = start(false, false, false);
    EXPECT_EQ(level.getBallNumber(), 20);
    level.addBubbleScore(10, {100, 100}, nullptr);
    EXPECT_EQ(level.getScore(), 10);
    EXPECT_EQ(furballs(), 0);
    EXPECT_FALSE(level.useMaoQiuBubbleTool());
}

TEST_F(PreLevelSkillsTest, ExtraShotsAddFive) {
    EXPECT_EQ(start(false, true, false).getBallNumber(), 25);
    // A value-initialised array is all false, so this shows that starting a level cleared all
    // three choices and the next level would get none of them.
    EXPECT_EQ(GlobalData::sharedGlobalData()->getSlectedUiSkill(), (std::array<bool, 3>{}))
        << "the selection is spent by the level that read it";
}

TEST_F(PreLevelSkillsTest, DoubleScoreDoublesBubblesNotJars) {
    GameBubbleshooterLayer& level = start(false, false, true);
    level.addBubbleScore(10, {100, 100}, nullptr);
    EXPECT_EQ(level.getScore(), 20);
    level.addBigBubbleScore(100, {100, 100});
    // The 10 bubble points counted twice make 20, and the 100 jar points are added once: 20 + 100
    // = 120.
    EXPECT_EQ(level.getScore(), 120);
}

TEST_F(PreLevelSkillsTest, TheFurballSkillAsksTheBottomFieldForTwoAtTheIntrosEnd) {
    start(true, false, false);
    EXPECT_EQ(furballs(), 2);
}

} // namespace
