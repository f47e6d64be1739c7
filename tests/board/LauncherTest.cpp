/*
 * Exercises aiming, firing, refilling and swapping through simulated touches on an open board. The
 * harness's recorder stands for the game around the board: tests set its shot count or goal and
 * read back the shots taken, sound cues and game-over calls. A shot or a swap leaves the launcher
 * occupied for a while, so tests call untilReady() before they look at the bubbles that end up in
 * the slots.
 */
#include "board/PhysicsUnits.h"
#include "stage/DelayTime.h"
#include "stage/Sprite.h"
#include "support/BoardHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                               .row(1, "hong huang hong huang hong huang hong huang hong huang")
                               .shots({"hong", "huang"})));
        ASSERT_TRUE(h.untilPlayable());
    }
    Launcher& launcher() { return h.board->launcher(); }
    // Where the loaded bubble's body is.
    stage::Vec2 body() { return toDesign(launcher().getCurrentShot()->GetBody()->GetPosition()); }
    stage::Vec2 onLauncher() { return h.board->getLauncherSprite()->getPosition(); }
    // Runs until the launcher has finished a refill or a swap and its short wait.
    void untilReady() {
        // The current shot is tested for null before its action and flag are read. With an empty
        // launcher the condition stays false until runUntil gives up. A failed ASSERT here leaves
        // only this helper, and the calling test carries on.
        ASSERT_TRUE(h.runUntil([&] {
            return !launcher().getLauncherBusy() && launcher().getCurrentShot() &&
                   !launcher().getCurrentShot()->getActionByTag(999999) &&
                   !launcher().getCurrentShot()->getIsReadyMove();
        }));
    }

    BoardHarness h;
};

TEST_F(LauncherTest, StraightUpReleaseFiresAtFiftyMetresPerSecond) {
    Bubble* shot = launcher().getCurrentShot();
    // The launcher lets go of the bubble once it is fired, so the test holds its own reference.
    stage::RefPtr<Bubble> keep(shot);
    // The release point has the same x as the bubble, so the direction is (0, 1) and the whole
    // speed of 50 goes into y.
    h.shoot({body().x, 900.0f});
    EXPECT_TRUE(shot->getIsMoving());
    EXPECT_TRUE(shot->getIsShootBubble());
    EXPECT_FALSE(shot->hasJoints() && shot->GetBody()->GetJointList());
    const b2Vec2 v = shot->GetBody()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v.y, 50.0f);
    EXPECT_EQ(h.recorder.reduced, std::vector<int>{1});
    // The board holds the speed every frame.
    h.frames(3);
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().Length(), 50.0f, 1e-3f);
}

TEST_F(LauncherTest, FlatLowAndTooCloseReleasesFireNothing) {
    const stage::Vec2 b = body();
    const float slot = h.board->getReadyPos(1).y;
    struct Case {
        stage::Vec2 point;
        bool fires;
        const char* what;
    };
    // |dx| / d of 0.969 fires, 0.971 is too flat.
    const float steep = std::tan(std::acos(0.969f));
    // Over 300 across, the steep point rises about 76.5 and the flat one about 73.9, so the two
    // cases close in on the limit from either side.
    const float flat = std::tan(std::acos(0.971f));
    // The case that fires comes last, because a shot starts a refill and the launcher is then
    // busy.
    const Case cases[] = {
        {{b.x + 300.0f, b.y + 300.0f * flat}, false, "too flat"},
        {{b.x + 150.0f, b.y - 100.0f}, false, "below the bubble"},
        {{b.x + 150.0f, slot + 50.0f}, false, "not more than 50 above the slot"},
        {{b.x + 300.0f, b.y + 300.0f * steep}, true, "just steep enough"},
    };
    for (const Case& c : cases) {
        const std::size_t before = h.recorder.reduced.size();
        h.shoot(c.point);
        EXPECT_EQ(h.recorder.reduced.size() > before, c.fires) << c.what;
        EXPECT_FALSE(h.board->getLineContainer()->getDrawing()) << "every release hides the line";
    }
}

TEST_F(LauncherTest, AimLineFollowsTheFingerAboveTheSlotOnly) {
    LineContainer& line = *h.board->getLineContainer();
    const float slot = h.board->getReadyPos(1).y;
    h.press({300.0f, 800.0f});
    EXPECT_TRUE(h.lastClaimed);
    EXPECT_TRUE(line.getDrawing());
    // Aiming needs 30 above the slot while firing needs more than 50, so a finger 40 above it
    // moves the line but its release fires nothing.
    h.drag({320.0f, slot + 30.0f});
    EXPECT_EQ(line.getCuePoint(), (stage::Vec2{320.0f, slot + 30.0f})) << "exactly 30 above still aims";
    h.drag({340.0f, slot + 29.0f});
    EXPECT_EQ(line.getCuePoint(), (stage::Vec2{320.0f, slot + 30.0f})) << "lower keeps the last aim";
    h.press({300.0f, 100.0f});
    EXPECT_FALSE(line.getDrawing()) << "a finger below the bubble draws nothing";
}

TEST_F(LauncherTest, SecondFingerIsNotClaimed) {
    // The second argument is the finger's index; the presses elsewhere leave it at its default.
    h.press({300.0f, 800.0f}, 1);
    EXPECT_FALSE(h.lastClaimed);
}

TEST_F(LauncherTest, RefillMovesTheWaitingBubbleUpAndMakesANewOne) {
    Bubble* waiting = launcher().getWaitingBubble();
    ASSERT_TRUE(waiting);
    h.shoot({body().x, 900.0f});
    // The waiting bubble becomes the current shot within the release itself. Its replacement is
    // made later, while the launcher is busy, so the waiting slot is empty in between.
    EXPECT_EQ(launcher().getCurrentShot(), waiting);
    EXPECT_TRUE(launcher().getLauncherBusy());
    EXPECT_EQ(launcher().getWaitingBubble(), nullptr);
    untilReady();
    EXPECT_TRUE(launcher().getWaitingBubble());
    EXPECT_NE(launcher().getWaitingBubble(), waiting);
    EXPECT_FLOAT_EQ(launcher().getCurrentShot()->getDisplayNode()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(launcher().getWaitingBubble()->getDisplayNode()->getScale(), 0.8f);
}

TEST_F(LauncherTest, LastShotGetsNoWaitingBubbleAndThenEmptiesTheLauncher) {
    // With 2 left, the first release leaves 1: the waiting bubble moves up and no new one is made.
    // The second leaves 0 and there is nothing to load.
    h.recorder.shots = 2;
    h.shoot({body().x, 900.0f});
    untilReady();
    EXPECT_EQ(launcher().getWaitingBubble(), nullptr) << "one shot left";
    h.frames(60);
    h.shoot({body().x, 900.0f});
    EXPECT_EQ(launcher().getCurrentShot(), nullptr);
    EXPECT_EQ(h.recorder.shots, 0);
    ASSERT_TRUE(h.runUntil([&] { return h.recorder.gameOvers > 0; }, 600)) << "the end-of-level wait ran";
}

TEST_F(LauncherTest, NoShotWithoutShotsLeft) {
    // A bubble is still loaded here; the shot count alone must stop the release.
    h.recorder.shots = 0;
    h.shoot({body().x, 900.0f});
    EXPECT_TRUE(h.recorder.reduced.empty());
}

TEST_F(LauncherTest, TapOnTheLauncherSwapsTheReadyBubbles) {
    Bubble* front = launcher().getCurrentShot();
    Bubble* back = launcher().getWaitingBubble();
    h.shoot(onLauncher());
    EXPECT_TRUE(launcher().getSwapRunning());
    EXPECT_EQ(h.recorder.cue("switch"), 1);
    EXPECT_TRUE(h.recorder.reduced.empty()) << "a tap on the launcher fires nothing";
    untilReady();
    EXPECT_EQ(launcher().getCurrentShot(), back);
    EXPECT_EQ(launcher().getWaitingBubble(), front);
    EXPECT_EQ(back->getDisplayNode()->getPosition(), h.board->getReadyPos(1));
    EXPECT_EQ(front->getDisplayNode()->getPosition(), h.board->getReadyPos(2));
    // The bubble now in front must be fit to fire: a sensor fixture would report contacts without
    // being stopped by them, and a collision flag left set would mark its flight as already over.
    EXPECT_FALSE(back->GetBody()->GetFixtureList()->IsSensor());
    EXPECT_FALSE(back->getIsCollision());
    EXPECT_TRUE(back->getIsReadyShow());
}

TEST(LauncherSwapTest, RefusedForBoostersWithoutShotsAtTheGoalAndWhileSettling) {
    struct Case {
        const char* what;
        std::function<void(BoardHarness&)> arrange;
    };
    const Case cases[] = {
        {"nothing in the way", [](BoardHarness&) {}},
        {"a booster", [](BoardHarness& h) { h.board->launcher().getCurrentShot()->changeToHuoQiu(); }},
        {"no shots left", [](BoardHarness& h) { h.recorder.shots = 0; }},
        {"goal reached", [](BoardHarness& h) { h.recorder.gainGoal = h.recorder.goalNumber; }},
        {"just loaded",
         [](BoardHarness& h) {
             // An action with tag 999999 on the loaded bubble is the short wait that untilReady()
             // also looks for; here it is put there by hand and lasts half a second.
             h.board->launcher().getCurrentShot()->runAction(stage::DelayTime::create(0.5f))->setTag(999999);
         }},
    };
    for (const Case& c : cases) {
        // Each case opens its own board, since the first one leaves a swap running and the others
        // alter the shot, the counts or the goal.
        BoardHarness h;
        ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan lan lan").shots({"hong", "huang"})));
        ASSERT_TRUE(h.untilPlayable());
        c.arrange(h);
        h.shoot(h.board->getLauncherSprite()->getPosition());
        // Comparing with a std::string compares the text; two char pointers would compare
        // addresses.
        EXPECT_EQ(h.board->launcher().getSwapRunning(), c.what == std::string("nothing in the way"))
            << c.what;
    }
}

TEST_F(LauncherTest, ShotOffTheTopOfTheWindowIsTakenOut) {
    Bubble* shot = launcher().getCurrentShot();
    stage::RefPtr<Bubble> keep(shot);
    h.shoot({body().x, 900.0f});
    // Only the height changes. 1400 is in design units and is divided by the ratio to get metres.
    shot->GetBody()->SetTransform(b2Vec2(shot->GetBody()->GetPosition().x, 1400.0f / kPtmRatio), 0.0f);
    h.frames(2);
    // The bubble object outlives its body and its place in the scene only because keep refers to
    // it.
    EXPECT_EQ(shot->GetBody(), nullptr);
    EXPECT_EQ(shot->getParent(), nullptr);
}

} // namespace
