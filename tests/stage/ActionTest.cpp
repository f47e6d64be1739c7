// Every action's timing and end state: an action of d seconds is still running one frame before d
// has passed and is finished, exactly at its end state, on the frame where d has passed.

#include "stage/Action.h"

#include "RunningSceneFixture.h"
#include "stage/ActionManager.h"
#include "stage/BezierActions.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/EaseActions.h"
#include "stage/FadeActions.h"
#include "stage/InstantActions.h"
#include "stage/MoveActions.h"
#include "stage/Repeat.h"
#include "stage/RotateActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using stage::Node;
using stage::Vec2;
using stagetest::runFrames;

class ActionTest : public stagetest::RunningSceneTest {};

// One row of the timing table. Both tests that use it place the node at (10, 20) before calling
// prepare, and the expected end states are worked out from there.
struct TimingCase {
    std::string name;
    std::function<void(Node*)> prepare; // the node's state before the action starts
    // Builds a new action on each call, because an action keeps the state of the run it is in.
    std::function<stage::FiniteTimeAction*()> make;
    // The duration times 60, rounded up, and at least 1. An action of 0.26 s needs 15.6 frames and
    // so gets 16.
    int frames; // frames of 1/60 s the action needs
    std::function<void(const Node*)> expectEnd;
};

// Compares exactly, so an action has to land on its end value and not merely come close through
// summed steps.
void expectPosition(const Node* node, Vec2 expected) {
    EXPECT_EQ(node->getPosition().x, expected.x);
    EXPECT_EQ(node->getPosition().y, expected.y);
}

// Relative actions add to the start at (10, 20): a MoveBy of (30, -5) ends at (40, 15), while a
// MoveTo ignores the start.
std::vector<TimingCase> timingCases() {
    // Two control points followed by the end point.
    const stage::BezierPath path{{0, 100}, {100, 100}, {100, 0}};
    auto none = [](Node*) {};
    return {
        {"MoveTo", none,
         [] {
             return stage::MoveTo::create(0.5f, {100.3f, 200.7f});
         },
         30,
         [](const Node* n) {
             expectPosition(n, {100.3f, 200.7f});
         }},
        {"MoveBy", none,
         [] {
             return stage::MoveBy::create(0.5f, {30, -5});
         },
         30,
         [](const Node* n) {
             expectPosition(n, {40, 15});
         }},
        {"MoveBy not a multiple of the frame", none,
         [] {
             // 15 frames give 0.25 s, which is too short. The 16th passes 0.26 s, and the
             // overshoot must not carry the node beyond (11, 21).
             return stage::MoveBy::create(0.26f, {1, 1});
         },
         16,
         [](const Node* n) {
             expectPosition(n, {11, 21});
         }},
        {"ScaleTo", none, [] { return stage::ScaleTo::create(0.25f, 2.0f, 3.0f); }, 15,
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.0f);
             EXPECT_EQ(n->getScaleY(), 3.0f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(2.0f); }, [] { return stage::ScaleBy::create(1.0f, 1.5f); }, 60,
         [](const Node* n) {
             // ScaleBy multiplies the current scale: 2.0 x 1.5 = 3.0.
             EXPECT_EQ(n->getScaleX(), 3.0f);
             EXPECT_EQ(n->getScaleY(), 3.0f);
         }},
        {"RotateTo", [](Node* n) { n->setRotation(30); }, [] { return stage::RotateTo::create(0.5f, 270); },
         30, [](const Node* n) { EXPECT_EQ(n->getRotation(), 270.0f); }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return stage::RotateBy::create(0.5f, -45); },
         30, [](const Node* n) { EXPECT_EQ(n->getRotation(), -15.0f); }},
        {"FadeTo", none, [] { return stage::FadeTo::create(0.5f, 128); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return stage::FadeIn::create(0.5f); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", none, [] { return stage::FadeOut::create(1.0f); }, 60,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"BezierTo", none, [path] { return stage::BezierTo::create(1.0f, path); }, 60,
         [](const Node* n) {
             // BezierTo reads the path as absolute positions, so the start does not show in the
             // end point.
             expectPosition(n, {100, 0});
         }},
        {"BezierBy", none, [path] { return stage::BezierBy::create(1.0f, path); }, 60,
         [](const Node* n) {
             // BezierBy adds the path to the start: (10 + 100, 20 + 0).
             expectPosition(n, {110, 20});
         }},
        {"DelayTime", none, [] { return stage::DelayTime::create(0.5f); }, 30,
         [](const Node* n) {
             expectPosition(n, {10, 20});
         }},
        {"MoveBy of no duration", none,
         [] {
             // Even without a duration the action is applied by a step and not by runAction, so it
             // still counts as running until the first frame.
             return stage::MoveBy::create(0.0f, {5, 5});
         },
         1,
         [](const Node* n) {
             expectPosition(n, {15, 25});
         }},
        {"Show", [](Node* n) { n->setVisible(false); }, [] { return stage::Show::create(); }, 1,
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Hide", none, [] { return stage::Hide::create(); }, 1,
         [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"RemoveSelf", none, [] { return stage::RemoveSelf::create(); }, 1,
         [](const Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
        {"EaseSineIn", none,
         [] {
             // Easing changes the progress along the way but neither the duration nor the end
             // state.
             return stage::EaseSineIn::create(stage::MoveTo::create(0.5f, {70, 80}));
         },
         30,
         [](const Node* n) {
             expectPosition(n, {70, 80});
         }},
        {"EaseSineOut", none, [] { return stage::EaseSineOut::create(stage::ScaleTo::create(0.5f, 0.3f)); },
         30, [](const Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f); }},
        {"EaseSineInOut", none,
         [] { return stage::EaseSineInOut::create(stage::RotateBy::create(0.5f, 720)); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 720.0f); }},
        {"Sequence", none,
         [] {
             // The durations add up to 2 s, or 120 frames, and the second move starts from where
             // the first one ended.
             return stage::Sequence::create(stage::MoveBy::create(1, {1, 0}),
                                            stage::MoveBy::create(1, {0, 1}));
         },
         120,
         [](const Node* n) {
             expectPosition(n, {11, 21});
         }},
        {"Spawn", none,
         [] {
             // A spawn lasts as long as its longest child. The rotation is done after 30 frames
             // and must keep its 90 degrees for the other 30.
             return stage::Spawn::create(stage::MoveTo::create(1, {0, 0}), stage::RotateTo::create(0.5f, 90));
         },
         60,
         [](const Node* n) {
             expectPosition(n, {0, 0});
             EXPECT_EQ(n->getRotation(), 90.0f);
         }},
        {"Repeat", none,
         [] {
             // Five rounds of 0.1 s make 30 frames, and 10 + 5 x 2 = 20. Each round starts from
             // the position reached before, so rounding can add up and the check allows a small
             // tolerance.
             return stage::Repeat::create(stage::MoveBy::create(0.1f, {2, 0}), 5);
         },
         30, [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 20.0f, 1e-4f); }},
    };
}

TEST_F(ActionTest, EveryActionEndsOnTheFrameItsDurationHasPassed) {
    for (const TimingCase& c : timingCases()) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(10, 20);
        c.prepare(node);
        stage::RefPtr<Node> keep(node); // RemoveSelf takes it out of the scene
        node->runAction(c.make());
        // Stops one frame short of the end. For actions of a single frame this runs none, and the
        // check below sees the action before its first step.
        runFrames(c.frames - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
        runFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "still running";
        c.expectEnd(node);
        // After RemoveSelf the node has no parent any more, and this call then has nothing to
        // remove.
        node->removeFromParent();
    }
}

// Runs each case twice, the second time through a clone taken halfway. Progress or start values
// carried over from the original, or shared with it, could spoil either end state.
TEST_F(ActionTest, ClonesRunTheSameWayWithoutSharingState) {
    for (const TimingCase& c : timingCases()) {
        SCOPED_TRACE(c.name);
        stage::FiniteTimeAction* original = c.make();
        Node* first = addNode();
        Node* second = addNode();
        for (Node* node : {first, second}) {
            node->setPosition(10, 20);
            c.prepare(node);
        }
        stage::RefPtr<Node> keepFirst(first);
        stage::RefPtr<Node> keepSecond(second);
        first->runAction(original);
        // Half the frames leave the original unfinished, so it is still held by its node's running
        // actions and the raw pointer stays valid. Cases of one frame are cloned before any step.
        runFrames(c.frames / 2); // the clone is taken from an action under way
        second->runAction(original->clone());
        // A full run for the clone, which also takes the original past its end.
        runFrames(c.frames);
        EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
        c.expectEnd(first);
        c.expectEnd(second);
        first->removeFromParent();
        second->removeFromParent();
    }
}

TEST_F(ActionTest, IntervalActionsInterpolateBetweenStartAndEnd) {
    Node* node = addNode();
    node->runAction(stage::MoveBy::create(1.0f, {100, -50}));
    node->runAction(stage::FadeTo::create(1.0f, 55));
    node->runAction(stage::ScaleTo::create(1.0f, 3.0f));
    // A quarter of the second has passed: 100 / 4 = 25, -50 / 4 = -12.5, and the scale is 1 + (3 -
    // 1) / 4 = 1.5. The three actions run side by side on one node.
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -12.5f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 205); // 255 - 200 / 4
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-5f);
}

TEST_F(ActionTest, BezierFollowsTheCubicCurve) {
    const stage::BezierPath path{{0, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(stage::bezierPoint({0, 0}, path, 0.0f), Vec2(0, 0));
    // At 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8. That gives x = 37.5 + 12.5 = 50 and y =
    // 37.5 + 37.5 = 75.
    Vec2 middle = stage::bezierPoint({0, 0}, path, 0.5f);
    EXPECT_FLOAT_EQ(middle.x, 50.0f);
    EXPECT_FLOAT_EQ(middle.y, 75.0f);

    Node* byNode = addNode();
    Node* toNode = addNode();
    byNode->setPosition(200, 200);
    // Starting at the origin makes the absolute path trace the same curve as the relative one,
    // which is shifted by (200, 200).
    toNode->setPosition(0, 0);
    byNode->runAction(stage::BezierBy::create(1.0f, path));
    toNode->runAction(stage::BezierTo::create(1.0f, path));
    runFrames(30);
    EXPECT_NEAR(byNode->getPositionX(), 250.0f, 1e-3f);
    EXPECT_NEAR(byNode->getPositionY(), 275.0f, 1e-3f);
    EXPECT_NEAR(toNode->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(toNode->getPositionY(), 75.0f, 1e-3f);
}

TEST_F(ActionTest, RotateToTurnsLinearlyNotTheShortestWay) {
    Node* node = addNode();
    node->setRotation(350);
    // The shortest way would be 10 degrees onward. Plain interpolation runs backwards through the
    // whole 350 instead.
    node->runAction(stage::RotateTo::create(1.0f, 0));
    runFrames(30);
    EXPECT_NEAR(node->getRotation(), 175.0f, 1e-3f); // through 175, not through 355
    runFrames(30);
    EXPECT_EQ(node->getRotation(), 0.0f);
}

TEST_F(ActionTest, FadesStartFromTheCurrentOpacity) {
    Node* node = addNode();
    node->setOpacity(100);
    node->runAction(stage::FadeIn::create(1.0f));
    runFrames(30);
    // 100 + 155 / 2 = 177.5, so cutting off the fraction would give 177. A fade that began at 0
    // would be near 128 here.
    EXPECT_EQ(node->getOpacity(), 178); // halfway from 100 to 255, rounded
}

TEST_F(ActionTest, FrameStepsThatSumAHairShortStillEndOnTime) {
    // 0.02 is just below 1/50 as a float: fifty steps add up to 0.99999998 s.
    Node* node = addNode();
    node->runAction(stage::MoveBy::create(1.0f, {50, 0}));
    runFrames(49, 0.02f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The summed time is still slightly under 1 s after this frame, so the end test needs a small
    // tolerance. Without it the action would take a 51st frame.
    runFrames(1, 0.02f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 50.0f);
}

TEST_F(ActionTest, ALongFrameFinishesTheActionAtItsEnd) {
    Node* node = addNode();
    node->runAction(stage::MoveTo::create(0.1f, {7, 9}));
    // The frame is 2.5 times as long as the action. Progress has to stop at 1, or the node would
    // be carried past its target.
    runFrames(1, 0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(7, 9));
}

} // namespace
