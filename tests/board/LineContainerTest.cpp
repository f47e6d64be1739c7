#include "board/LineContainer.h"

#include "board/GridGeometry.h"
#include "board/MapLayer.h"
#include "stage/Director.h"
#include "stage/Sprite.h"
#include "support/BoardHarness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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

// The path model planners ask: straight, folded at both wall lines as often as it meets them, ended
// by the first point too close to an obstacle or by the ceiling.
TEST(LineContainerTraceTest, FollowsTheShotThroughItsWallBouncesToWhatStopsIt) {
    const float degrees = 3.14159265f / 180.0f;
    const stage::Vec2 from{360, 300};
    struct Case {
        const char* what;
        float angle;
        std::vector<stage::Vec2> obstacles;
        bool hit;
        int bounces;
        float endX; // for the ceiling cases
    };
    const Case cases[] = {
        {"straight up to the ceiling", 90 * degrees, {}, false, 0, 360},
        // 45 degrees: the right wall line (702) at y 642, then 358 further up and back to 344.
        {"one bounce off the right wall", 45 * degrees, {}, false, 1, 344},
        // 20 degrees: 1923 across while rising 700, three wall lines crossed on the way.
        {"three bounces", 20 * degrees, {}, false, 3, 489.3f},
        {"one bounce off the left wall", 135 * degrees, {}, false, 1, 376},
        {"stopped after the bounce", 45 * degrees, {{444, 950}}, true, 1, 0},
        {"not stopped where the unfolded path would run", 45 * degrees, {{760, 720}}, false, 1, 344},
    };
    for (const Case& c : cases) {
        const ShotTrace trace = LineContainer::traceShot(from, c.angle, c.obstacles, 1000.0f, 1.0f);
        EXPECT_EQ(trace.hit, c.hit) << c.what;
        EXPECT_EQ(trace.bounces, c.bounces) << c.what;
        if (c.hit) {
            const float d = trace.end.distance(c.obstacles[0]);
            EXPECT_LT(d, kClearanceRadius) << c.what;
            EXPECT_GT(d, kClearanceRadius - 2.0f) << c.what;
        } else {
            EXPECT_NEAR(trace.end.x, c.endX, 1.5f) << c.what;
            EXPECT_FLOAT_EQ(trace.end.y, 1000.0f) << c.what;
        }
    }
}

// With side bars the board is drawn lower; the line still ends 35 units under the panel as the player
// sees it, not 35 units under where the panel would be over an undropped board.
TEST(LineContainerWideTest, TheLineEndsUnderThePanelAsItIsSeen) {
    for (const stage::Size frame : {stage::Size{720, 1280}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.width);
        BoardHarness h(frame);
        ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan").shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        ASSERT_TRUE(h.untilSettled());
        const stage::Vec2 ball = h.board->getReadyPos(1);
        h.press(ball + stage::Vec2{0.0f, 300.0f});
        h.frames(1);
        float highest = -1.0f;
        for (const stage::Sprite* dot : h.board->getLineContainer()->getDots()) {
            if (dot->isVisible()) {
                highest = std::max(highest, h.board->convertToWorldSpace(dot->getPosition()).y);
            }
        }
        const float panelBottom =
            stage::Director::getInstance().getVisibleSize().height - h.recorder.panel.height;
        EXPECT_LE(highest, panelBottom - 35.0f);
        EXPECT_GT(highest, panelBottom - 35.0f - 50.0f) << "one dot spacing short of the end at most";
    }
}

} // namespace
