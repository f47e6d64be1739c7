/*
 * Plays the example layout's actions through the action manager singleton and checks the demo
 * panel as frames run. An action is found by its layout file and its name, and it moves the tree
 * built last from that file. It advances only while that tree is on stage and calls its callback
 * once at the end, unless it is stopped or replayed first. Add lasts 12 frames and Remove 10, and
 * the frame counts in the tests depend on that.
 */
#include "UiTestSupport.h"

#include <cmath>

namespace {

using stage::LayoutActionManager;
using ui_test::UiFixture;

class LayoutActionManagerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = exampleOnStage();
        panel = group->findWidgetByName("demo_panel");
    }
    LayoutActionManager& actions() { return LayoutActionManager::getInstance(); }

    // Plain pointers that hold no reference: a test that takes the group off the stage and still
    // needs it must keep it alive itself.
    stage::TouchGroup* group = nullptr;
    stage::Widget* panel = nullptr;
};

TEST_F(LayoutActionManagerTest, AnActionShowsItsFirstFrameAtOnceTweensAndCompletesExactlyOnce) {
    int completions = 0;
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&completions] { ++completions; }));
    EXPECT_EQ(panel->getScaleX(), 0.0f); // no frame at full size before the action shows
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_TRUE(actions().isActionPlaying("Demo_UI.ExportJson", "Add"));
    runFrames(6);
    // Halfway through, the eased scale is sin(pi / 4), about 0.707; a linear tween would give 0.5
    // and fail.
    EXPECT_NEAR(panel->getScaleX(), std::sin(0.5 * 1.5707963), 1e-3); // sineOut halfway
    EXPECT_EQ(completions, 0);
    runFrames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_FALSE(actions().isActionPlaying("Demo_UI.ExportJson", "Add"));
    runFrames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(LayoutActionManagerTest, KeyframesMovePositionRotationAndVisibility) {
    ASSERT_TRUE(actions().playAction("UI/Demo_UI.ExportJson", "Remove")); // folders may be given
    runFrames(5);
    // About 0.293, which puts y near 640 + 252 = 892 and the rotation near 8.8 degrees. The 860 is
    // the way from 640 to the final 1500.
    float eased = 1.0f - std::cos(0.5f * 1.5707963f); // sineIn halfway
    EXPECT_NEAR(panel->getPositionY(), 640 + 860 * eased, 0.05);
    EXPECT_NEAR(panel->getRotation(), 30 * eased, 0.01);
    EXPECT_EQ(panel->getPositionX(), 360.0f); // no keyframe drives x
    EXPECT_TRUE(panel->isVisible());
    runFrames(5);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getPositionY(), 1500.0f);
}

TEST_F(LayoutActionManagerTest, StoppingOrReplayingDropsTheCallback) {
    std::vector<std::string> heard;
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&heard] { heard.push_back("first"); }));
    runFrames(3);
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&heard] { heard.push_back("second"); }));
    EXPECT_EQ(panel->getScaleX(), 0.0f); // from the start again
    runFrames(3);
    actions().stopAction("Demo_UI.ExportJson", "Add");
    // Stopping leaves the panel partway, without a jump to the first or last frame, so the scale
    // must not change in the 20 frames that follow.
    float stoppedAt = panel->getScaleX();
    runFrames(20);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(panel->getScaleX(), stoppedAt);
}

TEST_F(LayoutActionManagerTest, TwoActionsRunTogetherAndACallbackMayPlayTheNextOrCloseTheDialog) {
    std::vector<std::string> heard;
    stage::RefPtr<stage::TouchGroup> keep(group); // to look at it after it left
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&] {
        heard.push_back("Add");
        // Replays the same action from inside its own completion, so the manager must be done with
        // the old run before it calls back.
        ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&] {
            heard.push_back("Add again");
            group->removeFromParent(); // the closing callback's way
        }));
    }));
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Remove", [&] { heard.push_back("Remove"); }));
    // Remove ends after 10 frames, Add after 12 and its replay about 12 later, so 40 frames cover
    // all three and fix the order below.
    runFrames(40);
    EXPECT_EQ(heard, (std::vector<std::string>{"Remove", "Add", "Add again"}));
    EXPECT_EQ(group->getParent(), nullptr);
}

TEST_F(LayoutActionManagerTest, AnActionWaitsWhileItsLayoutIsOffStage) {
    // Without this reference the group could die once its parent lets go. It is given back only
    // after the scene holds the group again.
    group->retain();
    group->removeFromParentAndCleanup(false);
    int completions = 0;
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add", [&completions] { ++completions; }));
    // More than the 12 frames Add needs, so an action that ran on off stage would have completed
    // here.
    runFrames(20);
    EXPECT_EQ(completions, 0);
    scene->addChild(group);
    group->release();
    runFrames(12);
    EXPECT_EQ(completions, 1);
}

TEST_F(LayoutActionManagerTest, UnknownActionsAndLayoutsThatAreGoneAreRefusedWithOneLine) {
    logs.clear();
    EXPECT_FALSE(actions().playAction("Demo_UI.ExportJson", "Spin"));
    EXPECT_FALSE(actions().playAction("Other_UI.ExportJson", "Add"));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("\"Spin\""), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("Other_UI.ExportJson"), std::string::npos) << logs[1];

    group->removeFromParent();
    runFrames(1); // the tree dies with the frame
    logs.clear();
    EXPECT_FALSE(actions().playAction("Demo_UI.ExportJson", "Add"));
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_FALSE(actions().isActionPlaying("Demo_UI.ExportJson", "Add"));
}

TEST_F(LayoutActionManagerTest, TheTreeBuiltLastIsTheOneActionsMove) {
    stage::TouchGroup* second = exampleOnStage();
    stage::Widget* newer = second->findWidgetByName("demo_panel");
    ASSERT_TRUE(actions().playAction("Demo_UI.ExportJson", "Add"));
    // Add sets its first frame, scale 0, as soon as it is played, so the two panels can be told
    // apart without running a frame.
    EXPECT_EQ(newer->getScaleX(), 0.0f);
    EXPECT_EQ(panel->getScaleX(), 1.0f);
}

} // namespace
