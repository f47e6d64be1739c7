#include "stage/Sprite.h"
#include "support/BoardHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

class LineContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One bubble far on the left, out of every aim the tests take but the last.
        ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan").shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        ASSERT_TRUE(h.untilSettled());
        h.recorder.panel = {720, 0}; // the line may rise to 35 below the top
    }
    LineContainer& line() { return *h.board->getLineContainer(); }
    stage::Vec2 ball() { return h.board->getReadyPos(1); }
    // Aims from the ball at angle degrees above the horizontal and draws one frame.
    void aimAt(float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        h.press(ball() + stage::Vec2{std::cos(a) * 300.0f, std::sin(a) * 300.0f});
        h.frames(1);
    }
    int lastShownDot() {
        int last = -1;
        for (std::size_t i = 0; i < line().getDots().size(); ++i) {
            if (line().getDots()[i]->isVisible()) {
                EXPECT_EQ(last, static_cast<int>(i) - 1) << "the shown dots are one run from the ball";
                last = static_cast<int>(i);
            }
        }
        return last;
    }

    BoardHarness h;
};

TEST_F(LineContainerTest, NothingShowsWhileNotAiming) {
    h.frames(1);
    ASSERT_EQ(line().getDots().size(), 21u);
    EXPECT_EQ(lastShownDot(), -1);
}

TEST_F(LineContainerTest, StraightLineShowsAtMostNineteenDotsMarchingFromTheBall) {
    aimAt(90.0f);
    EXPECT_EQ(lastShownDot(), 18) << "dots 19 and 20 are never shown";
    const int phase = line().getPhase();
    EXPECT_EQ(phase, 2);
    for (int i : {0, 7, 18}) {
        const stage::Vec2 p = line().getDots()[static_cast<std::size_t>(i)]->getPosition();
        EXPECT_NEAR(p.x, ball().x, 1e-3f);
        EXPECT_NEAR(p.y, ball().y + 50.0f * static_cast<float>(i) + static_cast<float>(phase), 1e-3f);
    }
    // The march: 2 units a frame, back to 0 after 50, every 26 frames.
    std::vector<int> phases;
    for (int frame = 0; frame < 27; ++frame) {
        h.frames(1);
        phases.push_back(line().getPhase());
    }
    EXPECT_EQ(phases[23], 50);
    EXPECT_EQ(phases[24], 0);
    EXPECT_EQ(phases[25], 2);
    EXPECT_EQ(phases[26], phases[0]);
}

TEST_F(LineContainerTest, LineFoldsAtTheRightWallAndEndsPastIt) {
    aimAt(30.0f);
    // Point 8 lies between 702 and 720 and is mirrored; point 9 is past the wall.
    EXPECT_EQ(lastShownDot(), 8);
    const float x8 = line().getDots()[8]->getPositionX();
    EXPECT_LT(x8, 702.0f);
    const float unfolded = ball().x + std::cos(30.0f * 3.14159265f / 180.0f) * (400.0f + line().getPhase());
    EXPECT_NEAR(x8, 1404.0f - unfolded, 0.01f);
}

TEST_F(LineContainerTest, LineFoldsAtTheLeftWallToo) {
    aimAt(150.0f);
    EXPECT_EQ(lastShownDot(), 8);
    EXPECT_GT(line().getDots()[8]->getPositionX(), 18.0f);
}

TEST_F(LineContainerTest, FireballLineEndsOneDotBeforeTheWall) {
    h.board->launcher().getCurrentShot()->changeToHuoQiu();
    aimAt(30.0f);
    EXPECT_EQ(lastShownDot(), 7);
}

TEST_F(LineContainerTest, LineEndsOneDotBeforeABubble) {
    const stage::Vec2 target = h.board->getPosByRowAndCol(0, 0);
    const stage::Vec2 from = ball();
    const float a = std::atan2(target.y - from.y, target.x - from.x);
    int firstBlocked = -1;
    for (int i = 0; i <= 20 && firstBlocked < 0; ++i) {
        const stage::Vec2 p{std::cos(a) * 50.0f * static_cast<float>(i) + from.x,
                            std::sin(a) * 50.0f * static_cast<float>(i) + from.y};
        if (!h.board->GetRowColIsNullByPos(static_cast<int>(p.x), static_cast<int>(p.y))) {
            firstBlocked = i;
        }
    }
    ASSERT_GT(firstBlocked, 1);
    h.press(target);
    h.frames(1);
    EXPECT_EQ(lastShownDot(), firstBlocked - 2);
}

TEST_F(LineContainerTest, ClearanceIsFiftyOneAndAHalfFromAHangingBubble) {
    const stage::Vec2 p = h.board->getPosByRowAndCol(0, 0);
    EXPECT_FALSE(h.board->GetRowColIsNullByPos(static_cast<int>(p.x + 51.0f), static_cast<int>(p.y)));
    EXPECT_TRUE(h.board->GetRowColIsNullByPos(static_cast<int>(p.x + 52.0f), static_cast<int>(p.y)));
}

} // namespace
