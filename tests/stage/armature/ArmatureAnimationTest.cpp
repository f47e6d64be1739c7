/*
 * Plays armature movements frame by frame through stage's own main loop and checks the events,
 * poses and displays that come out. The tests in the first fixture put an armature on the scene,
 * attach callbacks that write text lines into a shared list, run a counted number of frames and
 * compare the list exactly. The second fixture runs the same movement on a visible armature and on
 * one under a hidden parent, and expects both to agree. Callbacks must be set before the frames
 * run, and the frame counter has to match the frames run, because it is the prefix of the recorded
 * lines.
 */
#include "ArmatureTestSupport.h"

#include <cmath>
#include <cstdio>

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
    // Reached by a value outside the cases above, so a recorded line still gets a readable mark in
    // place of a missing return value.
    return "?";
}

class ArmatureAnimationTest : public ArmatureFixture {
protected:
    /// Records every event of armature as "frame:what" in events.
    void record(Armature* armature) {
        // The callback reads frame when it fires, so the prefix counts stage frames since the
        // counter was last reset, not frames of the movement. The lambda holds this fixture by
        // pointer and must not fire after the fixture is gone.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                events.push_back(std::to_string(frame) + ":" + typeName(type) + ":" + movement);
            });
        // The two numbers after the colon are movement frames: where the event sits in the track,
        // and where the movement stood when it was reported. They differ when a step jumps over
        // the event's frame, as in "5/6" at double speed.
        armature->getAnimation()->setFrameEventCallFunc(
            [this](stage::Bone* bone, const std::string& name, int origin, int current) {
                events.push_back(std::to_string(frame) + ":" + name + "@" + bone->getBoneName() + ":" +
                                 std::to_string(origin) + "/" + std::to_string(current));
            });
    }

    // GoogleTest builds a new fixture object for each test, so this starts empty there. A test
    // that loops over cases has to clear it itself.
    std::vector<std::string> events;
};

TEST_F(ArmatureAnimationTest, OneShotMovementStartsAtOnceFiresItsEventOnItsFrameAndCompletesOnTheLast) {
    Armature* star = armatureOnStage("star");
    ASSERT_NE(star, nullptr);
    record(star);
    star->getAnimation()->play("star_fly");
    // Five frames more than the movement needs, so a second Complete or a late event would show up
    // in the list.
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
    // The blend uses up stage frames 1 and 2, and the movement stands at its frame 0 on stage
    // frame 2, where Start is reported. "half" then falls on 2 + 2 = 4, and the passes end on 6,
    // 10 and 14.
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
    // The loop is driven directly below with one long delta, so the counter is set by hand to give
    // the lines their prefix.
    frame = 1;
    stage::Director::getInstance().mainLoopWithDelta(9.0f / 60.0f); // frames 0..9: two passes and a bit
    // Nine frames in one step are two passes of 4 and one frame over. Inside a full pass the step
    // reaches the pass's end, hence "2/4" for "half". The third pass stops at frame 1, before
    // "half", so no third event is due.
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
    // sin(pi/4) is about 0.707, so at frame 5 of 10 the body is expected near x = 70.7, 63.6
    // degrees and scale 1.707. A linear tween would give 50, 45 and 1.5 and fail.
    float eased = std::sin(0.5f * 1.5707963f); // sineOut halfway
    EXPECT_NEAR(body->getPositionX(), 100 * eased, 0.01);
    EXPECT_NEAR(body->getRotation(), 90 * eased, 0.01);
    EXPECT_NEAR(body->getScaleX(), 1 + eased, 0.001);

    // Blend 0 starts the movement without a blend-in, so the first frame run is already its frame
    // 1.
    star->getAnimation()->play("star_pulse", 0);
    stage::Bone* glow = star->getBone("glow");
    runFrames(1);
    // Halfway from 255 to 0 is 127.5, and the expected 128 fixes the rounding as upward.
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
    // After one of the two blend frames the values lie halfway between the pose shown and rest: x
    // from 100 to 0 gives 50, scale from 2 to 1 gives 1.5.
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
    // Frame 3 has no switch keyframe, so index 0 must survive it. If displays were set again on
    // frames between keyframes, this choice would be overwritten with 1.
    glow->changeDisplayByIndex(0, false);             // the game's choice lasts until the next switch
    runFrames(1);
    EXPECT_EQ(glow->getDisplayIndex(), 0);
    // Puts in the value that the frame-0 keyframe does not hold, so finding 0 after the next frame
    // proves the switch was applied at the wrap.
    glow->changeDisplayByIndex(1, false);
    runFrames(1); // frame 4 ends the pass; the next one begins on its frame-0 keyframe
    EXPECT_EQ(glow->getDisplayIndex(), 0);
    runFrames(2);
    EXPECT_EQ(glow->getDisplayIndex(), 1);
}

TEST_F(ArmatureAnimationTest, PlayOverridesTheFileForLengthLoopAndSpeed) {
    // In these cases -1 leaves the file's own length or loop setting in force, while a loop of 1
    // makes the one-shot movement repeat.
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
        // List and counter start over for each case, since the expected lines count from frame 1.
        events.clear();
        frame = 0;
        record(star);
        star->getAnimation()->setSpeedScale(c.speed);
        star->getAnimation()->play("star_fly", -1, c.durationFrames, c.loop);
        runFrames(20);
        EXPECT_EQ(events, c.expected);
        // The recorder of this star writes into the same list, so a looping star left on the scene
        // would add its lines to the next case.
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
    // These frames advance the stage counter but not the movement, which is why the event on
    // movement frame 5 is expected on stage frame 3 + 10 + 2 = 15.
    runFrames(10);
    EXPECT_EQ(star->getBone("body")->getPosition(), held);
    star->getAnimation()->resume();
    runFrames(2); // frame 5 of the movement
    // Stopping halfway is not completing: no Complete line may follow, isComplete stays false, and
    // the movement's name can still be read.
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
    // Drops whatever was logged during setup, so the count below covers just the two failing
    // calls.
    logs.clear();
    star->getAnimation()->play("star_sleep");
    // The file has two movements, so index 7 is out of range. It must log one line and leave
    // star_fly playing, like the unknown name before it.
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
    // Replaces the frame callback that record() has just set but keeps its movement callback, so
    // movement lines keep the full form and frame events are written without bone and numbers.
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
    // A one-shot of 10 frames completes on stage frames 10, 20 and 30. Three completions in 30
    // frames therefore also show that a restart loses no frame.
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
            // The callback clears itself while it is still running, so the captured counter is
            // raised before this and not touched after it.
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
            // Takes the armature off the scene while its own event is being reported, so the
            // animation's update has to get through losing its armature midway.
            bone->getArmature()->removeFromParent();
        });
    // Played looping, the event would fire on frames 5, 15 and 25. One call in 30 frames shows
    // that nothing is reported after the removal.
    flyer->getAnimation()->play("star_fly", 0, -1, 1);
    runFrames(30);
    EXPECT_EQ(frameEvents, 1);
    // The child left is the first star, which was never removed.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// ---- armatures nobody sees ----

/// What a bone shows (its pose, display and place in the world), as text for comparisons.
std::string shownState(const stage::Bone* bone) {
    // Reads through the bone's getters, so calling this on a hidden bone is itself a read of the
    // pose. Three decimals hide tiny float differences between two armatures that reached the same
    // pose.
    stage::Vec2 world = bone->convertToWorldSpace({0, 0});
    char text[200];
    std::snprintf(text, sizeof text, "%s(%.3f,%.3f s%.3f,%.3f r%.3f o%d d%d w%.3f,%.3f)",
                  bone->getBoneName().c_str(), bone->getPositionX(), bone->getPositionY(), bone->getScaleX(),
                  bone->getScaleY(), bone->getRotation(), bone->getOpacity(), bone->getDisplayIndex(),
                  world.x, world.y);
    return text;
}

/// Two "star" armatures at the same place: one on the scene, one under a hidden parent.
class HiddenArmatureTest : public ArmatureAnimationTest {
protected:
    void SetUp() override {
        // The base setup has to come first, as the lines below use the scene and load "star".
        ArmatureAnimationTest::SetUp();
        shown = armatureOnStage("star");
        cover = stage::Node::create();
        cover->setVisible(false);
        scene->addChild(cover);
        hidden = Armature::create("star");
        cover->addChild(hidden);
    }

    /// Records armature's events into log as "frame:what", with the bones' state read from inside
    /// the callback when readBones is set.
    void recordInto(Armature* armature, std::vector<std::string>& log, bool readBones) {
        // Captured by value in both callbacks, so each keeps its own copy of readBones. With it
        // off, the callbacks leave the pose unread, which lets a case cover an armature nobody
        // looks at.
        auto bonesText = [readBones](Armature* a) {
            return readBones ? " " + shownState(a->getBone("body")) + " " + shownState(a->getBone("glow"))
                             : std::string();
        };
        // The log is held by reference and must outlive the frames run with these callbacks.
        // Setting new callbacks for the next case before running frames keeps the old log from
        // being used.
        armature->getAnimation()->setMovementEventCallFunc(
            [this, &log, bonesText](Armature* a, MovementEventType type, const std::string& movement) {
                log.push_back(std::to_string(frame) + ":" + typeName(type) + ":" + movement + bonesText(a));
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this, &log, bonesText](stage::Bone* bone, const std::string& name, int origin, int current) {
                log.push_back(std::to_string(frame) + ":" + name + "@" + bone->getBoneName() + ":" +
                              std::to_string(origin) + "/" + std::to_string(current) +
                              bonesText(bone->getArmature()));
            });
    }

    Armature* shown = nullptr;
    Armature* hidden = nullptr;
    stage::Node* cover = nullptr;
};

TEST_F(HiddenArmatureTest, EventsAndDisplaySwitchesComeOnTheSameFramesAsWhenShown) {
    struct Case {
        const char* what;
        const char* movement;
        int blendFrames;
        // As in play, -1 leaves the file's setting, 0 for the blend means none, and 1 for the loop
        // forces repeating.
        int loop;
        float speed;
        const char* playLater; // played on frame 7, when set
        bool readBones;        // the callbacks read the bones
    };
    const Case cases[] = {
        {"one-shot with a frame event", "star_fly", -1, -1, 1.0f, nullptr, true},
        {"one-shot, nobody reading", "star_fly", -1, -1, 1.0f, nullptr, false},
        {"looping with a blend-in, display switches and a frame event", "star_pulse", -1, -1, 1.0f, nullptr,
         true},
        {"looping, nobody reading", "star_pulse", -1, -1, 1.0f, nullptr, false},
        {"looping, passes shorter than a frame", "star_pulse", 0, -1, 2.5f, nullptr, true},
        {"one-shot played looping", "star_fly", 0, 1, 1.0f, nullptr, true},
        {"blending into another movement from the pose due", "star_fly", -1, -1, 1.0f, "star_pulse", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame = 0;
        std::vector<std::string> seen;
        std::vector<std::string> unseen;
        recordInto(shown, seen, c.readBones);
        recordInto(hidden, unseen, c.readBones);
        for (Armature* a : {shown, hidden}) {
            // Set in each case, because both armatures are reused and would otherwise keep the
            // speed of the case before.
            a->getAnimation()->setSpeedScale(c.speed);
            a->getAnimation()->play(c.movement, c.blendFrames, -1, c.loop);
        }
        // Held, not asked of the armature: asking would pose the bones.
        const std::pair<stage::Bone*, std::vector<std::string>*> glows[] = {
            {shown->getBone("glow"), &seen}, {hidden->getBone("glow"), &unseen}};
        for (int i = 0; i < 40; ++i) {
            // Tested before the frame is run, so with the counter at 6 the new movement's first
            // frame is 7, and it blends from where star_fly stood after frame 6.
            if (c.playLater && frame == 6) {
                shown->getAnimation()->play(c.playLater);
                hidden->getAnimation()->play(c.playLater);
            }
            runFrames(1);
            // The display index is no read of the pose: it is switched on the frame, seen or not.
            for (auto [glow, log] : glows) {
                log->push_back(std::to_string(frame) + ":display " + std::to_string(glow->getDisplayIndex()));
            }
        }
        // Compared before the poses are read below, so in the cases without reading the hidden
        // armature has gone through all 40 frames unread.
        EXPECT_EQ(unseen, seen);
        // The display lines alone make 40 entries, so a longer list proves that events were
        // recorded too and that the match is not one of two silent armatures.
        EXPECT_GT(seen.size(), 40u);
        for (const char* bone : {"body", "glow"}) {
            EXPECT_EQ(shownState(hidden->getBone(bone)), shownState(shown->getBone(bone)));
        }
    }
}

TEST_F(HiddenArmatureTest, ABoneHeldByTheGameReadsThePoseOfNowWhileHiddenAndRightAfterShown) {
    stage::Bone* body = hidden->getBone("body");
    stage::Bone* glow = hidden->getBone("glow");
    for (Armature* a : {shown, hidden}) {
        a->getAnimation()->play("star_fly", 0, -1, 1);
    }
    runFrames(23); // frame 3 of the third pass; nothing has read the hidden bones since the start
    // Each getter is the first read after frames of no reads, so each must pose the armature itself.
    EXPECT_NEAR(body->getPositionX(), shown->getBone("body")->getPositionX(), 1e-3);
    EXPECT_GT(body->getPositionX(), 10.0f); // not the rest pose
    runFrames(4);
    EXPECT_NEAR(body->getRotation(), shown->getBone("body")->getRotation(), 1e-3);
    runFrames(3);
    // No frame is run between showing the parent and reading, so the place has to be right at
    // once, without waiting for an update or a draw.
    cover->setVisible(true);
    // The display's place in the world follows its bones' pose too.
    stage::Vec2 place = glow->getDisplayRenderNode()->convertToWorldSpace({0, 0});
    stage::Vec2 expected = shown->getBone("glow")->getDisplayRenderNode()->convertToWorldSpace({0, 0});
    EXPECT_NEAR(place.x, expected.x, 1e-3);
    EXPECT_NEAR(place.y, expected.y, 1e-3);
    EXPECT_EQ(shownState(body), shownState(shown->getBone("body")));
    EXPECT_EQ(shownState(glow), shownState(shown->getBone("glow")));
}

TEST_F(HiddenArmatureTest, DrawnAfterALongHiddenStretchItShowsThePoseOfNow) {
    for (Armature* a : {shown, hidden}) {
        a->getAnimation()->setSpeedScale(0.7f);
        a->getAnimation()->play("star_fly", 0, -1, 1);
    }
    // 1003 frames at speed 0.7 are 702.1 movement frames, or 2.1 into a pass of 10. The body is
    // then near x = 32, clearly away from rest when the blend begins.
    runFrames(1003);
    for (Armature* a : {shown, hidden}) {
        a->getAnimation()->play("star_pulse"); // blends from the pose 702 frames in, over 2 frames
    }
    // Shown again before the frame is run, so that frame's draw is the first to need the hidden
    // armature's pose.
    cover->setVisible(true);
    runFrames(1);
    // Writes the transform and alpha of each draw of one picture in the last frame as text, so
    // draws from the two armatures can be compared directly.
    auto drawsOf = [this](const std::string& picture) {
        std::vector<std::string> found;
        for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
            if (r.textureName() == picture) {
                const stage::AffineTransform& t = r.nodeToWindow;
                char text[160];
                std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f %.3f %.3f a%d", t.a, t.b, t.c, t.d,
                              t.tx, t.ty, r.color.a);
                found.emplace_back(text);
            }
        }
        return found;
    };
    for (const char* picture : {"star/star.png", "star/glow.png"}) {
        SCOPED_TRACE(picture);
        std::vector<std::string> draws = drawsOf(picture);
        // Two draws mean one per armature. An assert rather than an expect, because the next line
        // indexes both entries.
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0], draws[1]);
    }
    // Drawn where the body is now: halfway back to rest from 702 frames into star_fly.
    stage::Node* picture = hidden->getBone("body")->getDisplayRenderNode();
    stage::Vec2 center = picture->convertToWorldSpaceAR({0, 0});
    // Both armatures' draws are checked against the hidden one's centre, and the count asserted
    // above keeps this loop from passing without a match. World and window coordinates are
    // compared as they are, which needs a scene that maps them one to one.
    for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
        if (r.textureName() == "star/star.png") {
            EXPECT_NEAR(r.windowCenter().x, center.x, 1e-2);
            EXPECT_NEAR(r.windowCenter().y, center.y, 1e-2);
        }
    }
    EXPECT_GT(center.x, 5.0f);
    cover->setVisible(false);
    runFrames(1); // the blend ends: the body is back at rest, the glow at its first keyframe
    EXPECT_EQ(shownState(hidden->getBone("body")), shownState(shown->getBone("body")));
    EXPECT_EQ(shownState(hidden->getBone("glow")), shownState(shown->getBone("glow")));
}

TEST_F(HiddenArmatureTest, ABoneKeptAfterItsArmatureIsGoneStillAnswers) {
    // The reference keeps the bone alive once its armature is removed. From then on the test uses
    // this bone and no longer the hidden pointer.
    stage::RefPtr<stage::Bone> body(hidden->getBone("body"));
    hidden->getAnimation()->play("star_fly", 0);
    runFrames(3);
    hidden->removeFromParent();
    runFrames(1);
    EXPECT_EQ(body->getArmature(), nullptr);
    // The tolerance spans the whole way of star_fly, 0 to 100, so no particular pose is demanded:
    // the read must just return a sane number.
    EXPECT_NEAR(body->getPositionX(), 0.0f, 100.0f); // whatever it was last posed at, read safely
}

TEST_F(ArmatureAnimationTest, AnIdleOneFrameLoopHoldsItsPoseSeenOrNotAndStillReportsEveryPass) {
    ASSERT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo("idle/idle.ExportJson"));
    stage::Node* cover = stage::Node::create();
    cover->setVisible(false);
    scene->addChild(cover);
    Armature* shown = Armature::create("lamp");
    Armature* hidden = Armature::create("lamp");
    ASSERT_TRUE(shown && hidden);
    scene->addChild(shown);
    cover->addChild(hidden);
    // The bones are fetched once, up front, so that no lookup on the armatures comes between the
    // frames below.
    std::vector<stage::Bone*> bodies{shown->getBone("body"), hidden->getBone("body")};
    for (Armature* a : {shown, hidden}) {
        a->getAnimation()->play("lamp_swing");
    }
    runFrames(10); // both at (100, 50), 90 degrees, scale 2
    int passes = 0;
    for (Armature* a : {shown, hidden}) {
        // Set after lamp_swing has run, so the count covers the passes of lamp_Static alone.
        a->getAnimation()->setMovementEventCallFunc(
            [&passes](Armature*, MovementEventType type, const std::string&) {
                passes += type == MovementEventType::LoopComplete ? 1 : 0;
            });
        a->getAnimation()->play("lamp_Static"); // blends in over 2 frames
    }
    runFrames(1);
    for (stage::Bone* body : bodies) {
        // Halfway through the blend: (100 + 20) / 2 = 60 and (90 + 45) / 2 = 67.5.
        EXPECT_NEAR(body->getPositionX(), 60, 0.01);
        EXPECT_NEAR(body->getRotation(), 67.5, 0.01);
    }
    runFrames(12);
    // Of these 12 frames the first ends the blend and each of the other 11 completes a one-frame
    // pass, counted for both armatures. Holding a still pose must not swallow these reports.
    EXPECT_EQ(passes, 2 * 11);
    for (stage::Bone* body : bodies) {
        EXPECT_NEAR(body->getPositionX(), 20, 0.01);
        EXPECT_NEAR(body->getPositionY(), 0, 0.01);
        EXPECT_NEAR(body->getRotation(), 45, 0.01);
        EXPECT_NEAR(body->getScaleX(), 1, 0.001);
        EXPECT_EQ(body->getArmature()->getBone("glow")->getOpacity(), 200);
    }
}

} // namespace
