/*
 * Checks how running actions are tied to their nodes: finding and stopping them by tag, pausing,
 * leaving and entering the scene, and changes made from inside a callback. The tests start actions
 * on nodes, step the running scene with runFrames, and compare positions and action counts.
 * Without a step argument a frame lasts 1/60 s, so a one-second move by 60 advances one unit per
 * frame.
 */
#include "stage/ActionManager.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/MoveActions.h"
#include "stage/Repeat.h"
#include "stage/Sequence.h"

namespace {

using stagetest::runFrames;

class ActionManagerTest : public stagetest::RunningSceneTest {
protected:
    // Returns the action it was given, so that the call can be nested inside runAction.
    static stage::Action* tagged(stage::Action* action, int tag) {
        action->setTag(tag);
        return action;
    }
};

TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag) {
    stage::Node* node = addNode();
    stage::Action* first = node->runAction(tagged(stage::MoveBy::create(1.0f, {10, 0}), 7));
    stage::Action* second = node->runAction(tagged(stage::MoveBy::create(1.0f, {0, 10}), 7));
    node->runAction(tagged(stage::DelayTime::create(1.0f), 8));
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(99), nullptr);

    // With two actions under tag 7, the one started first goes. The final position proves it: x
    // stays 0 while y reaches 10.
    node->stopActionByTag(7); // only the first of the two
    EXPECT_EQ(node->getActionByTag(7), second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    runFrames(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getPositionY(), 10.0f);
    EXPECT_EQ(node->getActionByTag(7), nullptr) << "a finished action is no longer found";
    EXPECT_EQ(node->getActionByTag(8), nullptr);
}

TEST_F(ActionManagerTest, TagsBelongToTheirNode) {
    stage::Node* a = addNode();
    stage::Node* b = addNode();
    a->runAction(tagged(stage::DelayTime::create(1.0f), 5));
    // Both nodes use tag 5, so a lookup that ignored the node would stop or find the wrong action.
    stage::Action* onB = b->runAction(tagged(stage::DelayTime::create(1.0f), 5));
    a->stopActionByTag(5);
    EXPECT_EQ(a->getActionByTag(5), nullptr);
    EXPECT_EQ(b->getActionByTag(5), onB);
}

TEST_F(ActionManagerTest, PausedNodesHoldTheirActionsWithoutLosingTime) {
    stage::Node* node = addNode();
    node->runAction(stage::MoveBy::create(1.0f, {60, 0}));
    runFrames(30);
    node->pauseSchedulerAndActions();
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->resumeSchedulerAndActions();
    // 30 frames before the pause and 29 after it make 59 of the 60 needed, so the action is still
    // running. Counting the paused frames would have ended it early.
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ANodeOutsideTheRunningSceneWaitsUntilItEnters) {
    stage::Node* node = stage::Node::create();
    // The node has no parent to hold it, and the pool drained by the frames would otherwise
    // destroy it.
    stage::RefPtr<stage::Node> keep(node);
    node->runAction(stage::MoveBy::create(0.5f, {10, 0}));
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene_->addChild(node);
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, RemovalWithoutCleanupKeepsActionsForWhenTheNodeReturns) {
    stage::Node* node = addNode();
    // Removal drops the scene's reference, so this one keeps the node alive until it is added
    // again.
    stage::RefPtr<stage::Node> keep(node);
    node->runAction(stage::MoveBy::create(1.0f, {60, 0}));
    runFrames(30);
    node->removeFromParentAndCleanup(false);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    // The action resumes at its halfway point, and the remaining 30 frames bring it to 60.
    scene_->addChild(node);
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);

    node->runAction(stage::MoveBy::create(1.0f, {60, 0}));
    node->removeFromParent(); // with clean-up
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsStartedDuringAStepBeginStepping) {
    stage::Node* node = addNode();
    int frame = 0;
    int startedOnFrame = 0;
    int endedOnFrame = 0;
    node->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.1f), stage::CallFuncN::create([&](stage::Node* n) {
            startedOnFrame = frame;
            n->runAction(stage::Sequence::create(stage::DelayTime::create(0.1f),
                                                 stage::CallFunc::create([&] { endedOnFrame = frame; })));
        })));
    // The loop reuses the variable captured by the callbacks, so they record the frame being run.
    // The delay of 0.1 s takes 6 frames: the first ends on frame 6, and the second steps on frames
    // 7 to 12.
    for (frame = 1; frame <= 20; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(startedOnFrame, 6);
    EXPECT_EQ(endedOnFrame, 12) << "the new action's first step is in the frame after it was started";
}

TEST_F(ActionManagerTest, StoppingAllActionsInsideACallBackIsSafe) {
    stage::Node* node = addNode();
    int calls = 0;
    node->runAction(stage::RepeatForever::create(stage::CallFuncN::create([&](stage::Node* n) {
        ++calls;
        // This stops the repeat that is making the call, so the manager must cope with its current
        // action going away during the step.
        n->stopAllActions();
        n->runAction(stage::MoveBy::create(0.5f, {10, 0}));
    })));
    node->runAction(stage::MoveBy::create(10.0f, {0, 100}));
    // Frame 1 runs the callback, and frames 2 to 31 are the 30 steps of the half-second move.
    runFrames(31);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getPositionY(), 0.0f) << "the second action was stopped before its first step";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ADestroyedNodeTakesItsActionsAlong) {
    stage::ActionManager& manager = stage::Director::getInstance().getActionManager();
    stage::RefPtr<stage::Action> action(stage::MoveBy::create(1.0f, {1, 1}));
    {
        stage::RefPtr<stage::Node> node(addNode());
        node->runAction(action.get());
        runFrames(1);
        // Removal without cleanup leaves the action registered, so it is the node's destruction
        // that has to release it.
        node->removeFromParentAndCleanup(false); // the actions stay with the node
        EXPECT_EQ(manager.numberOfRunningActionsInTarget(node.get()), 1u);
    }
    runFrames(1); // the node dies when the frame's pool drains
    EXPECT_EQ(action->getTarget(), nullptr);
    // Only the test's own reference is left, so the manager has let go of the action.
    EXPECT_EQ(action->getReferenceCount(), 1u);
}

} // namespace
