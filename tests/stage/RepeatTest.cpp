/*
 * Drives repeated actions through the running scene frame by frame and checks when their runs
 * begin and end. The fixture's helper builds a timed move followed by a call-back that notes the
 * current frame number, so a test can compare the noted frames with the expected ones. That works
 * because the fixture's own frame loop keeps the number in step with the director.
 */
#include "stage/Repeat.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/MoveActions.h"
#include "stage/RotateActions.h"
#include "stage/Sequence.h"

#include <cmath>
#include <vector>

namespace {

using stagetest::runFrames;

class RepeatTest : public stagetest::RunningSceneTest {
protected:
    // A sequence: a move of (10, 0) over duration, then a call-back recording the frame.
    stage::Sequence* stepAndCount(float duration) {
        return stage::Sequence::create(stage::MoveBy::create(duration, {10, 0}),
                                       stage::CallFunc::create([this] { frames_.push_back(frame_); }));
    }
    void runCountedFrames(int count, float dt = stagetest::kFrame) {
        for (int i = 0; i < count; ++i) {
            // Raised before the frame runs, so a call-back inside the first frame records 1, not
            // 0.
            ++frame_;
            runFrames(1, dt);
        }
    }
    int frame_ = 0;
    std::vector<int> frames_;
};

TEST_F(RepeatTest, RepeatRestartsItsSequenceCleanlyAndEndsAfterTheLastRun) {
    stage::Node* node = addNode();
    node->runAction(stage::Repeat::create(stepAndCount(0.1f), 3));
    // A run of 0.1 s is six frames, so three runs end on frame 18 and the action must still be
    // there after 17.
    runCountedFrames(17);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runCountedFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(frames_, (std::vector<int>{6, 12, 18}));
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(RepeatTest, RepeatForeverKeepsTimeAndStopsWhenStopped) {
    stage::Node* node = addNode();
    stage::Action* forever = node->runAction(stage::RepeatForever::create(stepAndCount(0.5f)));
    runCountedFrames(180);
    EXPECT_EQ(frames_, (std::vector<int>{30, 60, 90, 120, 150, 180}));
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(forever);
    runCountedFrames(60);
    EXPECT_EQ(frames_.size(), 6u);
}

TEST_F(RepeatTest, LongFramesRunSeveralRunsWithoutDrift) {
    stage::Node* node = addNode();
    int calls = 0;
    node->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::DelayTime::create(0.1f), stage::CallFunc::create([&] { ++calls; }))));
    std::vector<int> callsAfterFrame;
    for (int i = 0; i < 4; ++i) {
        runFrames(1, 0.25f);
        callsAfterFrame.push_back(calls);
    }
    // Time adds up to 0.25, 0.5, 0.75 and 1.0 s, which holds 2, 5, 7 and 10 whole runs of 0.1 s.
    // Dropping the leftover 0.05 s would give 2, 4, 6, 8.
    EXPECT_EQ(callsAfterFrame, (std::vector<int>{2, 5, 7, 10}));
}

TEST_F(RepeatTest, AnInstantActionRepeatedForeverRunsOncePerFrame) {
    stage::Node* node = addNode();
    int calls = 0;
    node->runAction(stage::RepeatForever::create(stage::CallFunc::create([&] { ++calls; })));
    runFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatTest, AbsoluteRotationsRepeatedForeverTurnSteadily) {
    stage::Node* spinner = addNode();
    spinner->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::RotateTo::create(0.5f, 90), stage::RotateTo::create(0.5f, 180),
                                 stage::RotateTo::create(0.5f, 270), stage::RotateTo::create(0.5f, 360)})));
    float previous = 0.0f;
    for (int frame = 1; frame <= 360; ++frame) {
        runFrames(1);
        // Adding 720 keeps fmod's input positive when the angle wraps: from 360 to 3 gives 363,
        // hence 3. The expected step is 90 degrees over 30 frames.
        float turned = std::fmod(spinner->getRotation() - previous + 720.0f, 360.0f);
        ASSERT_NEAR(turned, 3.0f, 1e-2f) << "frame " << frame;
        previous = spinner->getRotation();
    }
}

TEST_F(RepeatTest, RepeatOfNoRunsFinishesAtOnce) {
    stage::Node* node = addNode();
    node->runAction(stage::Repeat::create(stepAndCount(0.5f), 0));
    runCountedFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // With a count of zero neither the move nor the call-back may run, not even once.
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

} // namespace
