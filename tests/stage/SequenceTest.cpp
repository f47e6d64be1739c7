/*
 * Checks that actions in a sequence run one after another, on the right frames and from the right
 * starting points. Call-backs placed between the actions leave a label with the frame number,
 * which shows both the order and the timing. The tests also cover long frames that span several
 * actions, empty and nested sequences, and sequences cut short by a stop or by the removal of
 * their node.
 */
#include "stage/Sequence.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/InstantActions.h"
#include "stage/MoveActions.h"

#include <string>
#include <vector>

namespace {

using stage::Vec2;
using stagetest::runFrames;

class SequenceTest : public stagetest::RunningSceneTest {
protected:
    // Runs frames one at a time, counting them, until the node's actions are done (at most limit).
    int framesUntilDone(stage::Node* node, int limit = 1000) {
        int frames = 0;
        // The limit keeps a sequence that fails to end from hanging the test; the caller then sees
        // 1000 instead of the expected count.
        while (node->getNumberOfRunningActions() > 0 && frames < limit) {
            ++frame_;
            runFrames(1);
            ++frames;
        }
        return frames;
    }
    stage::CallFunc* mark(const std::string& label) {
        // The label is copied, while frame_ is read when the call-back runs. The number is
        // therefore the frame of the call, not of the sequence's creation.
        return stage::CallFunc::create(
            [this, label] { marks_.push_back(label + "@" + std::to_string(frame_)); });
    }
    int frame_ = 0;
    std::vector<std::string> marks_;
};

TEST_F(SequenceTest, TwoOneSecondMovesEndTogetherAtTwoSeconds) {
    stage::Node* node = addNode();
    node->runAction(
        stage::Sequence::create(stage::MoveBy::create(1, {100, 0}), stage::MoveBy::create(1, {0, 100})));
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    // Brings the total to 119 frames, one short of two seconds, so the sequence must still be
    // running.
    runFrames(59);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(SequenceTest, CallBacksRunOnTheFrameTheirTurnComes) {
    stage::Node* node = addNode();
    node->runAction(stage::Sequence::create({mark("start"), stage::DelayTime::create(1.0f), mark("middle"),
                                             stage::DelayTime::create(0.5f), mark("end")}));
    EXPECT_EQ(framesUntilDone(node), 90);
    // The first mark has no delay ahead of it and runs on frame 1 without using up time, so the
    // delay of 1 s still ends on frame 60.
    EXPECT_EQ(marks_, (std::vector<std::string>{"start@1", "middle@60", "end@90"}));
}

TEST_F(SequenceTest, LeftoverTimeIsHandedOnAcrossALongFrame) {
    stage::Node* node = addNode();
    node->runAction(stage::Sequence::create({stage::MoveBy::create(0.1f, {10, 0}), mark("a"),
                                             stage::MoveBy::create(0.1f, {0, 10}), mark("b"),
                                             stage::MoveBy::create(0.2f, {10, 0})}));
    // Done by hand because runFrames does not touch the counter that the marks read.
    ++frame_;
    runFrames(1, 0.25f); // both short moves and their marks, and a quarter of the last move
    EXPECT_EQ(marks_, (std::vector<std::string>{"a@1", "b@1"}));
    // The two short moves use 0.2 s, leaving 0.05 of the last move's 0.2 s. A quarter of its 10
    // units is 2.5, added to the 10 from the first move.
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3f);
}

TEST_F(SequenceTest, EachActionStartsWhereThePreviousLeftTheNode) {
    stage::Node* node = addNode();
    node->runAction(
        stage::Sequence::create(stage::MoveTo::create(0.5f, {100, 0}), stage::MoveBy::create(0.5f, {0, 40})));
    // At 0.75 s the second move is halfway, 20 of 40. It must measure from x = 100, where the
    // first move ended, and not from where the node stood when the sequence began.
    runFrames(45);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
}

TEST_F(SequenceTest, InstantOnlyAndEmptySequencesFinishOnTheFirstFrame) {
    stage::Node* node = addNode();
    node->runAction(stage::Sequence::create({mark("one"), stage::Hide::create(), mark("two")}));
    stage::Node* other = addNode();
    other->runAction(stage::Sequence::create(std::vector<stage::FiniteTimeAction*>{}));
    EXPECT_EQ(framesUntilDone(node), 1);
    // The loop watched the other node, but a frame serves the whole scene, so this empty sequence
    // had the same single frame to finish in.
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(marks_, (std::vector<std::string>{"one@1", "two@1"}));
}

TEST_F(SequenceTest, NestedSequencesKeepTheirTiming) {
    stage::Node* node = addNode();
    auto* inner = stage::Sequence::create(stage::DelayTime::create(0.25f), mark("inner"));
    node->runAction(stage::Sequence::create({inner, stage::DelayTime::create(0.25f), mark("outer")}));
    EXPECT_EQ(framesUntilDone(node), 30);
    EXPECT_EQ(marks_, (std::vector<std::string>{"inner@15", "outer@30"}));
}

TEST_F(SequenceTest, ACallBackRemovingItsNodeEndsTheSequenceThere) {
    bool destroyed = false;
    stagetest::TrackedNode* node = stagetest::TrackedNode::create(&destroyed);
    scene_->addChild(node);
    node->setPosition(5, 5);
    bool aliveAfterRemoval = false;
    node->runAction(stage::Sequence::create({stage::DelayTime::create(0.1f),
                                             stage::CallFuncN::create([&](stage::Node* n) {
                                                 n->removeFromParent();
                                                 // Reads the node after its removal from inside its
                                                 // own action: it has to stay valid until the
                                                 // call-back returns.
                                                 aliveAfterRemoval = n->getPosition() == Vec2(5, 5);
                                             }),
                                             stage::MoveBy::create(1.0f, {100, 0}), mark("never")}));
    // The delay of 0.1 s ends on the sixth frame, so the removal, the end of the sequence and the
    // freeing of the node all fall within it.
    runFrames(6);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed) << "the removed node should be freed when its frame ends";
    EXPECT_TRUE(marks_.empty());
}

TEST_F(SequenceTest, StoppingTheSequenceStopsTheRunningAction) {
    stage::Node* node = addNode();
    auto* sequence = stage::Sequence::create(stage::MoveBy::create(1.0f, {60, 0}), mark("after"));
    node->runAction(sequence);
    runFrames(30);
    node->stopAction(sequence);
    // Taken after the stop, halfway through the move, so that any later movement or the mark would
    // show that part of the sequence was still running.
    float x = node->getPositionX();
    runFrames(60);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_TRUE(marks_.empty());
}

} // namespace
