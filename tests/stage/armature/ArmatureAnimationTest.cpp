#include "ArmatureTestSupport.h"

#include <cmath>

namespace {

using armature_test::ArmatureFixture;
using stage::Armature;
using stage::MovementEventType;

const char* typeName(MovementEventType type) {
    switch (type) {
    case MovementEventType::Start:
        return "Start";
    case MovementEventType::Complete:
        return "Complete";
    case MovementEventType::LoopComplete:
        return "LoopComplete";
    }
    return "?";
}

class ArmatureAnimationTest : public ArmatureFixture {
protected:
    /// Records every event of armature as "frame:what" in events.
    void record(Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                events.push_back(std::to_string(frame) + ":" + typeName(type) + ":" + movement);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](stage::Bone* bone, const std::string& name, int origin, int current) {
                events.push_back(std::to_string(frame) + ":" + name + "@" + bone->getBoneName() + ":" +
                                 std::to_string(origin) + "/" + std::to_string(current));
            });
    }

    std::vector<std::string> events;
};

TEST_F(ArmatureAnimationTest, OneShotMovementStartsAtOnceFiresItsEventOnItsFrameAndCompletesOnTheLast) {
    Armature* star = armatureOnStage("star");
    ASSERT_NE(star, nullptr);
    record(star);
    star->getAnimation()->play("star_fly");
    runFrames(15);
    EXPECT_EQ(events,
              (std::vector<std::string>{"1:Start:star_fly", "5:to_fly@body:5/5", "10:Complete:star_fly"}));
    EXPECT_TRUE(star->getAnimation()->isComplete());
    EXPECT_FALSE(star->getAnimation()->isPlaying());
    EXPECT_EQ(star->getBone("body")->getPosition(), stage::Vec2(100, 50)); // holds the last pose
}

TEST_F(ArmatureAnimationTest, LoopingMovementBlendsInThenReportsEachPassAndItsEventOncePerPass) {
    Armature* star = armatureOnStage("star");
    record(star);
    star->getAnimation()->play("star_pulse"); // 2 blend frames, 4 frames a pass, "half" on frame 2
    runFrames(14);
    EXPECT_EQ(events,
              (std::vector<std::string>{"2:Start:star_pulse", "4:half@glow:2/2", "6:LoopComplete:star_pulse",
                                        "8:half@glow:2/2", "10:LoopComplete:star_pulse", "12:half@glow:2/2",
                                        "14:LoopComplete:star_pulse"}));
    EXPECT_TRUE(star->getAnimation()->isPlaying());
    EXPECT_FALSE(star->getAnimation()->isComplete());
}

TEST_F(ArmatureAnimationTest, LongFramesStillFireEveryEventAndEveryPassInOrder) {
    Armature* star = armatureOnStage("star");
    record(star);
    star->getAnimation()->play("star_pulse", 0);
    frame = 1;
    stage::Director::getInstance().mainLoopWithDelta(9.0f / 60.0f); // frames 0..9: two passes and a bit
    EXPECT_EQ(events,
              (std::vector<std::string>{"1:Start:star_pulse", "1:half@glow:2/4", "1:LoopComplete:star_pulse",
                                        "1:half@glow:2/4", "1:LoopComplete:star_pulse"}));
    EXPECT_EQ(star->getAnimation()->getCurrentFrameIndex(), 1);
}

TEST_F(ArmatureAnimationTest, KeyframesTweenWithTheirCurvesAndHoldWhenAsked) {
    Armature* star = armatureOnStage("star");
    star->getAnimation()->play("star_fly");
    runFrames(5);
    stage::Bone* body = star->getBone("body");
    float eased = std::sin(0.5f * 1.5707963f); // sineOut halfway
    EXPECT_NEAR(body->getPositionX(), 100 * eased, 0.01);
    EXPECT_NEAR(body->getRotation(), 90 * eased, 0.01);
    EXPECT_NEAR(body->getScaleX(), 1 + eased, 0.001);

    star->getAnimation()->play("star_pulse", 0);
    stage::Bone* glow = star->getBone("glow");
    runFrames(1);
    EXPECT_EQ(glow->getOpacity(), 128); // linear from 255 to 0: halfway at frame 1
    runFrames(2);
    EXPECT_EQ(glow->getOpacity(), 0); // "hold" keeps 0 until frame 4
}

TEST_F(ArmatureAnimationTest, PlayingBlendsFromThePoseShownAndBonesWithoutATrackReturnToRest) {
    Armature* star = armatureOnStage("star");
    star->getAnimation()->play("star_fly");
    runFrames(10);
    stage::Bone* body = star->getBone("body");
    ASSERT_EQ(body->getPosition(), stage::Vec2(100, 50));
    star->getAnimation()->play("star_pulse"); // body has no track there: it blends back to rest
    runFrames(1);
    EXPECT_NEAR(body->getPositionX(), 50, 0.01);
    EXPECT_NEAR(body->getScaleX(), 1.5, 0.001);
    runFrames(1);
    EXPECT_NEAR(body->getPositionX(), 0, 0.01);
}

TEST_F(ArmatureAnimationTest, KeyframesSwitchDisplaysWhenReachedAndNotInBetween) {
    Armature* star = armatureOnStage("star");
    stage::Bone* glow = star->getBone("glow");
    star->getAnimation()->play("star_pulse", 0);
    runFrames(2);
    EXPECT_EQ(glow->getDisplayIndex(), 1);
    EXPECT_EQ(glow->getDisplayRenderNode(), nullptr); // slot 1 is empty in the file
    glow->changeDisplayByIndex(0, false);             // the game's choice lasts until the next switch
    runFrames(1);
    EXPECT_EQ(glow->getDisplayIndex(), 0);
    glow->changeDisplayByIndex(1, false);
    runFrames(1); // frame 4 ends the pass; the next one begins on its frame-0 keyframe
    EXPECT_EQ(glow->getDisplayIndex(), 0);
    runFrames(2);
    EXPECT_EQ(glow->getDisplayIndex(), 1);
}

TEST_F(ArmatureAnimationTest, PlayOverridesTheFileForLengthLoopAndSpeed) {
    struct Case {
        const char* what;
        int durationFrames;
        int loop;
        float speed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"stretched to 20 frames",
         20,
         -1,
         1.0f,
         {"1:Start:star_fly", "10:to_fly@body:5/5", "20:Complete:star_fly"}},
        {"looping",
         -1,
         1,
         1.0f,
         {"1:Start:star_fly", "5:to_fly@body:5/5", "10:LoopComplete:star_fly", "15:to_fly@body:5/5",
          "20:LoopComplete:star_fly"}},
        {"twice as fast", -1, -1, 2.0f, {"1:Start:star_fly", "3:to_fly@body:5/6", "5:Complete:star_fly"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Armature* star = armatureOnStage("star");
        events.clear();
        frame = 0;
        record(star);
        star->getAnimation()->setSpeedScale(c.speed);
        star->getAnimation()->play("star_fly", -1, c.durationFrames, c.loop);
        runFrames(20);
        EXPECT_EQ(events, c.expected);
        star->removeFromParent();
    }
}

TEST_F(ArmatureAnimationTest, StopAndPauseHoldThePoseAndTheEvents) {
    Armature* star = armatureOnStage("star");
    record(star);
    star->getAnimation()->play("star_fly");
    runFrames(3);
    star->getAnimation()->pause();
    EXPECT_FALSE(star->getAnimation()->isPlaying());
    stage::Vec2 held = star->getBone("body")->getPosition();
    runFrames(10);
    EXPECT_EQ(star->getBone("body")->getPosition(), held);
    star->getAnimation()->resume();
    runFrames(2); // frame 5 of the movement
    star->getAnimation()->stop();
    runFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"1:Start:star_fly", "15:to_fly@body:5/5"}));
    EXPECT_FALSE(star->getAnimation()->isPlaying());
    EXPECT_FALSE(star->getAnimation()->isComplete());
    EXPECT_EQ(star->getAnimation()->getCurrentMovementID(), "star_fly");
}

TEST_F(ArmatureAnimationTest, UnknownMovementLogsOnceAndTheCurrentOneGoesOn) {
    Armature* star = armatureOnStage("star");
    star->getAnimation()->play("star_fly");
    logs.clear();
    star->getAnimation()->play("star_sleep");
    star->getAnimation()->playByIndex(7);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("star_sleep"), std::string::npos);
    EXPECT_EQ(star->getAnimation()->getCurrentMovementID(), "star_fly");
    EXPECT_TRUE(star->getAnimation()->isPlaying());
    EXPECT_EQ(star->getAnimation()->getMovementNames(), (std::vector<std::string>{"star_fly", "star_pulse"}));
}

TEST_F(ArmatureAnimationTest, PlayingAnotherMovementFromAnEventCallbackDropsWhatTheOldOneStillHad) {
    Armature* star = armatureOnStage("star");
    record(star);
    star->getAnimation()->setFrameEventCallFunc(
        [this, star](stage::Bone*, const std::string& name, int, int) {
            events.push_back(std::to_string(frame) + ":" + name);
            if (name == "to_fly") {
                star->getAnimation()->play("star_pulse", 0);
            }
        });
    star->getAnimation()->play("star_fly");
    runFrames(8);
    // star_fly never completes; star_pulse starts on the next frame and reaches "half" a frame later.
    EXPECT_EQ(events,
              (std::vector<std::string>{"1:Start:star_fly", "5:to_fly", "6:Start:star_pulse", "7:half"}));
}

TEST_F(ArmatureAnimationTest, ReplayingAMovementFromItsOwnCompleteCallbackRestartsIt) {
    Armature* star = armatureOnStage("star");
    int completes = 0;
    star->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string& m) {
            if (type == MovementEventType::Complete) {
                ++completes;
                a->getAnimation()->play(m);
            }
        });
    star->getAnimation()->play("star_fly");
    runFrames(30);
    EXPECT_EQ(completes, 3);
}

TEST_F(ArmatureAnimationTest, CallbacksMayClearThemselvesAndRemoveTheirArmature) {
    Armature* star = armatureOnStage("star");
    int calls = 0;
    // The bubble's way: at the first movement event, forget the callback and play something else.
    star->getAnimation()->setMovementEventCallFunc(
        [&calls](Armature* a, MovementEventType, const std::string&) {
            ++calls;
            a->getAnimation()->setMovementEventCallFunc(nullptr);
            a->getAnimation()->play("star_pulse");
        });
    star->getAnimation()->play("star_fly");
    runFrames(20);
    EXPECT_EQ(calls, 1);

    // The goal object's way: remove the armature on a frame event, from inside the callback.
    Armature* flyer = armatureOnStage("star");
    int frameEvents = 0;
    flyer->getAnimation()->setFrameEventCallFunc(
        [&frameEvents](stage::Bone* bone, const std::string&, int, int) {
            ++frameEvents;
            bone->getArmature()->stopAllActions();
            bone->getArmature()->removeFromParent();
        });
    flyer->getAnimation()->play("star_fly", 0, -1, 1);
    runFrames(30);
    EXPECT_EQ(frameEvents, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

} // namespace
