/*
 * Tests the sine easing curves twice: first as plain functions from time to progress, then wrapped
 * around moves on running nodes. A frame is a sixtieth of a second here, so 30 frames are the
 * middle of a one-second action. The wrapped action keeps its duration, and only the progress
 * passed to it changes.
 */
#include "stage/EaseActions.h"

#include "RunningSceneFixture.h"
#include "stage/MoveActions.h"
#include "stage/Sequence.h"

#include <cmath>
#include <string>

namespace {

using stagetest::runFrames;

class EaseActionsTest : public stagetest::RunningSceneTest {};

struct EaseCase {
    std::string name;
    // A plain function pointer, so the table can hold lambdas only if they capture nothing.
    stage::ActionEase* (*make)(stage::ActionInterval*);
    float t;
    float expected;
};

TEST_F(EaseActionsTest, SineCurvesHaveTheirValuesAndExactEnds) {
    const double pi = 3.14159265358979323846;
    auto in = [](stage::ActionInterval* a) -> stage::ActionEase* { return stage::EaseSineIn::create(a); };
    auto out = [](stage::ActionInterval* a) -> stage::ActionEase* { return stage::EaseSineOut::create(a); };
    auto inOut = [](stage::ActionInterval* a) -> stage::ActionEase* {
        return stage::EaseSineInOut::create(a);
    };
    const EaseCase cases[] = {
        {"in 0", in, 0.0f, 0.0f},
        {"in 0.5", in, 0.5f, static_cast<float>(1 - std::cos(pi / 4))},
        {"in 0.9", in, 0.9f, static_cast<float>(1 - std::cos(0.9 * pi / 2))},
        {"in 1", in, 1.0f, 1.0f},
        {"out 0", out, 0.0f, 0.0f},
        {"out 0.5", out, 0.5f, static_cast<float>(std::sin(pi / 4))},
        {"out 0.1", out, 0.1f, static_cast<float>(std::sin(0.1 * pi / 2))},
        {"out 1", out, 1.0f, 1.0f},
        {"in-out 0", inOut, 0.0f, 0.0f},
        {"in-out 0.25", inOut, 0.25f, static_cast<float>(0.5 * (1 - std::cos(pi / 4)))},
        {"in-out 0.5", inOut, 0.5f, 0.5f},
        {"in-out 0.75", inOut, 0.75f, static_cast<float>(0.5 * (1 + std::cos(pi / 4)))},
        {"in-out 1", inOut, 1.0f, 1.0f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The move is just something to wrap. It is never run on a node, since ease(t) is called
        // directly.
        stage::ActionEase* ease = c.make(stage::MoveBy::create(1.0f, {1, 0}));
        ASSERT_NE(ease, nullptr);
        // The ends must be exact, or a finished action would stop slightly off its target. Points
        // in between allow for rounding.
        if (c.t == 0.0f || c.t == 1.0f) {
            EXPECT_EQ(ease->ease(c.t), c.expected);
        } else {
            EXPECT_NEAR(ease->ease(c.t), c.expected, 1e-6f);
        }
    }
}

TEST_F(EaseActionsTest, EasingReshapesTheInnerActionOverTheSameDuration) {
    stage::Node* in = addNode();
    stage::Node* out = addNode();
    in->runAction(stage::EaseSineIn::create(stage::MoveBy::create(1.0f, {100, 0})));
    out->runAction(stage::EaseSineOut::create(stage::MoveBy::create(1.0f, {100, 0})));
    runFrames(30);
    // Halfway, ease-in has covered 1 - cos(pi / 4), about 0.29289 of the 100 units, and ease-out
    // sin(pi / 4), about 0.70711.
    EXPECT_NEAR(in->getPositionX(), 29.289f, 1e-2f);
    EXPECT_NEAR(out->getPositionX(), 70.711f, 1e-2f);
    // After 59 frames the action still runs; the 60th ends it and puts both nodes exactly on 100.
    runFrames(29);
    EXPECT_EQ(in->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(in->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(in->getPositionX(), 100.0f);
    EXPECT_EQ(out->getPositionX(), 100.0f);
}

TEST_F(EaseActionsTest, EasingASequenceEasesItsWholeTime) {
    stage::Node* node = addNode();
    auto* sequence =
        stage::Sequence::create(stage::MoveBy::create(0.5f, {50, 0}), stage::MoveBy::create(0.5f, {0, 50}));
    // The easing bends the time of the sequence as a whole and not of each move. At the middle the
    // in-out curve gives 0.5, which is the border between the two halves.
    node->runAction(stage::EaseSineInOut::create(sequence));
    runFrames(30); // eased time 0.5: the first move just ends
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), stage::Vec2(50, 50));
}

} // namespace
