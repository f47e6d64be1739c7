/*
 * Checks that actions spawned together start on the same frame, end at their own times and count
 * as finished with the longest of them. The tests step the scene frame by frame and look at the
 * node's position, turn and scale, and at counters raised by call-backs.
 */
#include "stage/Spawn.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/MoveActions.h"
#include "stage/RotateActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"

namespace {

using stagetest::runFrames;

class SpawnTest : public stagetest::RunningSceneTest {};

TEST_F(SpawnTest, LastsAsLongAsItsLongestActionAndEachEndsOnItsOwnTime) {
    stage::Node* node = addNode();
    node->runAction(
        stage::Spawn::create(stage::MoveBy::create(1.0f, {60, 0}), stage::RotateBy::create(0.5f, 90)));
    // Half a second in, the turn is complete while the move is halfway, 30 of 60. The turn must
    // then hold at 90 while the move goes on alone.
    runFrames(30);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
}

TEST_F(SpawnTest, InstantMembersRunOnTheFirstFrameAndSpawnsNestInSequences) {
    stage::Node* node = addNode();
    int started = 0;
    int finished = 0;
    auto* spawn =
        stage::Spawn::create({stage::CallFunc::create([&] { ++started; }), stage::ScaleTo::create(0.5f, 2.0f),
                              stage::Sequence::create(stage::MoveBy::create(0.25f, {0, 8}),
                                                      stage::MoveBy::create(0.25f, {8, 0}))});
    // The spawn lasts 0.5 s, the length of both its scaling and its inner sequence of two 0.25 s
    // moves. The closing call-back is therefore due on frame 30, not on 29.
    node->runAction(stage::Sequence::create(spawn, stage::CallFunc::create([&] { ++finished; })));
    runFrames(1);
    EXPECT_EQ(started, 1);
    runFrames(28);
    EXPECT_EQ(finished, 0);
    runFrames(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getPosition(), stage::Vec2(8, 8));
}

TEST_F(SpawnTest, ACallBackRemovingItsNodeStopsTheOtherMembers) {
    stage::Node* node = addNode();
    // Lets the checks below read the node after the scene has dropped it.
    stage::RefPtr<stage::Node> keep(node);
    node->runAction(
        stage::Spawn::create({stage::CallFuncN::create([](stage::Node* n) { n->removeFromParent(); }),
                              stage::MoveBy::create(1.0f, {10, 0})}));
    runFrames(10);
    EXPECT_EQ(node->getParent(), nullptr);
    // The removing call-back comes before the move in the list, so the move must not take even its
    // first step.
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
