/*
 * Checks when scheduled call-backs and per-frame updates run, and in which order, by stepping the
 * director a known number of frames. Call-backs write the current frame number or a name into
 * vectors of the fixture, and the tests compare these with hand-worked lists. Most timings rest on
 * 60 frames a second, where 0.1 s is six frames. One test talks to the scheduler directly with a
 * bare address as target; the others go through nodes.
 */
#include "stage/Scheduler.h"

#include "RunningSceneFixture.h"

#include <string>
#include <vector>

namespace {

using stagetest::kFrame;
using stagetest::runFrames;

class SchedulerTest : public stagetest::RunningSceneTest {
protected:
    // Runs count frames, numbering them from 1 across calls.
    void runCountedFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            // Counted up before the frame runs, because the call-backs read it during the frame.
            ++frame_;
            runFrames(1, dt);
        }
    }
    int frame_ = 0;
    std::vector<int> firedOn_;
    std::vector<std::string> order_;
};

// A node whose per-frame update writes its name into a shared log.
class UpdatingNode : public stage::Node {
public:
    static UpdatingNode* create(std::vector<std::string>* log, const std::string& name) {
        UpdatingNode* node = stage::createAutoreleased<UpdatingNode>();
        // The log is borrowed, not owned. It must outlive the node, which holds for order_ since
        // the director is reset in TearDown, before the fixture's members are destroyed.
        node->log_ = log;
        node->name_ = name;
        return node;
    }
    void update(float) override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(SchedulerTest, ATenthOfASecondTimerFiresItsTwentiethTimeOnFrame120) {
    stage::Node* node = addNode();
    node->schedule([this](float) { firedOn_.push_back(frame_); }, "tick", 0.1f);
    // Nineteen firings take 114 frames and the twentieth is due on 120. Adding up 1/60 as a float
    // must not push it to 121, which is why the test stops one frame short first.
    runCountedFrames(119);
    ASSERT_EQ(firedOn_.size(), 19u);
    EXPECT_EQ(firedOn_.front(), 6);
    runCountedFrames(1);
    ASSERT_EQ(firedOn_.size(), 20u);
    EXPECT_EQ(firedOn_.back(), 120);
    for (std::size_t i = 0; i < firedOn_.size(); ++i) {
        EXPECT_EQ(firedOn_[i], static_cast<int>(6 * (i + 1)));
    }
}

TEST_F(SchedulerTest, TimersKeepTimeWhenFramesDoNotDivideTheInterval) {
    struct Case {
        float dt;
        int frames;
        std::vector<int> firstFires;
        std::size_t totalFires;
    };
    // With 0.03 s frames the sum first reaches 0.1, 0.2, 0.3 and 0.4 s on frames 4, 7, 10 and 14,
    // at 0.12, 0.21, 0.30 and 0.42. Starting from zero after a firing would give 4, 8, 12, 16. A
    // hundred frames make 3 s, hence 30 firings.
    const Case cases[] = {
        {0.02f, 50, {5, 10, 15}, 10},     // 0.02 is a hair short as a float: five of them are still 0.1
        {0.03f, 100, {4, 7, 10, 14}, 30}, // the remainder of each run counts towards the next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        stage::Node* node = addNode();
        frame_ = 0;
        firedOn_.clear();
        node->schedule([this](float) { firedOn_.push_back(frame_); }, "tick", 0.1f);
        runCountedFrames(c.frames, c.dt);
        // Must be an ASSERT: the range built below would run past the end of a shorter vector.
        ASSERT_GE(firedOn_.size(), c.firstFires.size());
        EXPECT_EQ(
            std::vector<int>(firedOn_.begin(), firedOn_.begin() + static_cast<long>(c.firstFires.size())),
            c.firstFires);
        EXPECT_EQ(firedOn_.size(), c.totalFires);
        // Ends this case's timer, which would otherwise go on writing into the vector shared with
        // the next case.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallBacksSeeTheTimeSinceTheirLastRun) {
    stage::Node* node = addNode();
    std::vector<float> ticks;
    std::vector<float> frames;
    node->schedule([&](float dt) { ticks.push_back(dt); }, "tick", 0.1f);
    // With no interval given, the call-back runs on each frame and receives that frame's own
    // length, while the timer above receives the whole 0.1 s gathered since its last run.
    node->schedule([&](float dt) { frames.push_back(dt); }, "every frame");
    runCountedFrames(12);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0], 0.1f, 1e-6f);
    EXPECT_NEAR(ticks[1], 0.1f, 1e-6f);
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_FLOAT_EQ(frames.back(), kFrame);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderAndBeforeTimers) {
    auto* late = UpdatingNode::create(&order_, "late");
    auto* first = UpdatingNode::create(&order_, "first");
    auto* second = UpdatingNode::create(&order_, "second");
    auto* early = UpdatingNode::create(&order_, "early");
    for (stage::Node* n : {static_cast<stage::Node*>(late), static_cast<stage::Node*>(first),
                           static_cast<stage::Node*>(second), static_cast<stage::Node*>(early)}) {
        scene_->addChild(n);
    }
    // Scheduled ahead of the updates on purpose: it must still come last in the frame, after even
    // the update of priority 5.
    late->schedule([this](float) { order_.push_back("timer"); }, "t");
    late->scheduleUpdate(5);
    first->scheduleUpdate(0);
    second->scheduleUpdate(0);
    early->scheduleUpdate(-3);
    runFrames(1);
    EXPECT_EQ(order_, (std::vector<std::string>{"early", "first", "second", "late", "timer"}));

    order_.clear();
    second->scheduleUpdate(-10); // scheduling again changes the priority
    runFrames(1);
    EXPECT_EQ(order_, (std::vector<std::string>{"second", "early", "first", "late", "timer"}));
}

TEST_F(SchedulerTest, DelayThenIntervalThenRepeatCount) {
    stage::Node* node = addNode();
    // The arguments are interval 0.5, repeat count 2 and delay 1.0. The delay alone decides the
    // first firing, on frame 60, and the count is of further firings, so there are three in all.
    // The key is free again afterwards.
    node->schedule([this](float) { firedOn_.push_back(frame_); }, "t", 0.5f, 2, 1.0f);
    runCountedFrames(300);
    EXPECT_EQ(firedOn_, (std::vector<int>{60, 90, 120}));
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    stage::Node* node = addNode();
    node->scheduleOnce([this](float) { firedOn_.push_back(frame_); }, "once", 0.25f);
    runCountedFrames(60);
    EXPECT_EQ(firedOn_, (std::vector<int>{15}));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorGatherTime) {
    stage::Node* node = addNode();
    node->schedule([this](float) { firedOn_.push_back(frame_); }, "t", 0.1f);
    // Three frames gather half of the interval. The 30 paused frames add nothing and lose nothing,
    // so three more complete it on frame 36.
    runCountedFrames(3);
    node->pauseSchedulerAndActions();
    runCountedFrames(30);
    EXPECT_TRUE(firedOn_.empty());
    node->resumeSchedulerAndActions();
    runCountedFrames(3);
    EXPECT_EQ(firedOn_, (std::vector<int>{36}));
}

TEST_F(SchedulerTest, ACallBackMayUnscheduleOrRescheduleItself) {
    stage::Node* node = addNode();
    int onceCalls = 0;
    node->schedule(
        [&](float) {
            ++onceCalls;
            // Removes the very call-back that is running, so the scheduler has to cope with its
            // entry going away during the call.
            node->unschedule("self");
        },
        "self");
    int slowCalls = 0;
    node->schedule(
        [&](float) {
            ++slowCalls;
            node->schedule([&](float) { ++slowCalls; }, "slow", 0.5f); // same key: a new interval
        },
        "slow", 0.0f);
    // The first call comes on frame 1 and replaces its own timer with one of 0.5 s. That one is
    // due on frames 31 and 61, so the count is 1 after 30 frames and 2 after 60.
    runCountedFrames(30);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(slowCalls, 1);
    runCountedFrames(30);
    EXPECT_EQ(slowCalls, 2);
}

TEST_F(SchedulerTest, ATargetUnscheduledEarlierInTheFrameIsNotCalled) {
    stage::Node* victim = addNode();
    stage::Node* killer = addNode();
    int victimCalls = 0;
    // The killer is scheduled first and so runs first. The victim is already due in that same
    // frame, yet its call-back must be skipped.
    killer->schedule([&](float) { victim->unscheduleAllCallbacks(); }, "kill");
    victim->schedule([&](float) { ++victimCalls; }, "live");
    runFrames(3);
    EXPECT_EQ(victimCalls, 0);
}

TEST_F(SchedulerTest, CallBacksScheduledDuringAFrameStartOnTheNext) {
    stage::Node* node = addNode();
    int inner = 0;
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++inner; }, "inner"); }, "outer", 0.0f);
    // A delay of zero fires on this frame. The inner call-back it adds has to wait, so two further
    // frames give two calls and not three.
    runFrames(1);
    EXPECT_EQ(inner, 0);
    runFrames(2);
    EXPECT_EQ(inner, 2);
}

TEST_F(SchedulerTest, ANodeRemovedWithCleanupIsUnscheduled) {
    stage::Node* node = addNode();
    // Keeps the node alive once the scene lets go of it, so that it can be questioned and added
    // again below.
    stage::RefPtr<stage::Node> keep(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "t");
    node->scheduleUpdate();
    runFrames(1);
    node->removeFromParent();
    runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("t"));
    // Coming back into the scene does not bring the old timer back; the count stays at the one
    // call made before the removal.
    scene_->addChild(node);
    runFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANewNodeDoesNotInheritThePauseOfAFreedOne) {
    stage::Scheduler& scheduler = stage::Director::getInstance().getScheduler();
    int target = 0; // a stand-in address: the scheduler keys targets by pointer only
    scheduler.schedule([](float) {}, &target, "a", 0.0f, stage::kRepeatForever, 0.0f, true);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // Has to forget the paused state along with the call-back, or the next one scheduled for the
    // same address would start out paused.
    scheduler.unscheduleAll(&target);
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, "b", 0.0f, stage::kRepeatForever, 0.0f, false);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    // Needed because the call-back refers to a local variable and is keyed by the address of
    // another, both gone when the test returns.
    scheduler.unscheduleAll(&target);
}

} // namespace
