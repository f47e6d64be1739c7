/*
 * Exercises the Director's frame loop and its mapping from screen pixels to design units. The
 * shared fixture supplies a running scene and a null backend; tests queue events, move the
 * backend's clock and run a set number of frames. Order is checked by letting scenes, timers,
 * actions, touch handlers and draw calls append words to one list. The Director is a singleton, so
 * local touch handlers are removed again at the end of their tests.
 */
#include "stage/Director.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/Touch.h"
#include "stage/TouchDispatcher.h"

#include <string>
#include <vector>

namespace {

using stage::ResolutionPolicy;
using stage::Size;
using stagetest::runFrames;

class DirectorTest : public stagetest::RunningSceneTest {
protected:
    std::vector<std::string> log_;
};

// A scene that logs entering and leaving.
class LoggingScene : public stage::Scene {
public:
    // The scene is autoreleased, so the caller must run it or hold a reference before the pool
    // drains. The log is a plain pointer and has to outlive the scene.
    static LoggingScene* create(const std::string& name, std::vector<std::string>* log) {
        LoggingScene* scene = stage::createAutoreleased<LoggingScene>();
        scene->name_ = name;
        scene->log_ = log;
        return scene;
    }
    void onEnter() override {
        // The entry is written before the base class call, so it precedes anything that entering
        // sets off further down.
        log_->push_back(name_ + ":enter");
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

// A node that logs when it is drawn.
class DrawLoggingNode : public stage::Node {
public:
    static DrawLoggingNode* create(std::vector<std::string>* log) {
        DrawLoggingNode* node = stage::createAutoreleased<DrawLoggingNode>();
        node->log_ = log;
        return node;
    }
    void draw(stage::Renderer&, const stage::AffineTransform&, float, const stage::Color3B&) override {
        log_->push_back("draw");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// One row: the screen in pixels, the policy, the expected size in design units and the expected
// number of pixels per design unit.
struct PolicyCase {
    Size frame;
    ResolutionPolicy policy;
    Size win;
    float scale;
};

// The policy picks the axis that sets the scale, and the other axis stretches. On a 1536 by 2048
// screen, fixed width gives 1536 / 720 and a height of 2048 * 720 / 1536 = 960; fixed height gives
// 2048 / 1280 = 1.6 and a width of 1536 / 1.6 = 960.
TEST_F(DirectorTest, ResolutionPoliciesFitTheDesignToTheScreen) {
    const PolicyCase cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {720, 1280}, 1.5f},
        {{1080, 1920}, ResolutionPolicy::FixedHeight, {720, 1280}, 1.5f},
        {{1536, 2048}, ResolutionPolicy::FixedWidth, {720, 960}, 1536.0f / 720.0f},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {960, 1280}, 1.6f},
        {{800, 1280},
         ResolutionPolicy::FixedWidth,
         {720, 1152},
         800.0f / 720.0f}, // height / width exactly 1.6
        {{800, 1280}, ResolutionPolicy::FixedHeight, {800, 1280}, 1.0f},
        {{378, 420}, ResolutionPolicy::FixedWidth, {720, 800}, 378.0f / 720.0f},
        {{720, 1281}, ResolutionPolicy::FixedWidth, {720, 1281}, 1.0f},
        {{1081, 1920}, ResolutionPolicy::FixedWidth, {720, 1279}, 1081.0f / 720.0f}, // 1278.8 rounds up
    };
    stage::Director& director = stage::Director::getInstance();
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.frame.width)) + "x" +
                     std::to_string(static_cast<int>(c.frame.height)) +
                     (c.policy == ResolutionPolicy::FixedWidth ? " fixed width" : " fixed height"));
        director.setFrameSize(c.frame);
        director.setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_EQ(director.getWinSize(), c.win);
        EXPECT_EQ(director.getVisibleSize(), c.win);
        EXPECT_EQ(director.getVisibleOrigin(), stage::Vec2(0, 0));
        EXPECT_FLOAT_EQ(director.getContentScale(), c.scale);
        EXPECT_EQ(director.getDesignResolutionSize(), Size(720, 1280));
        // Conversion divides by the scale without rounding, so the far corner isn't compared with
        // the window size. For the 1081 by 1920 screen it is about 1278.8 high while the window
        // reports 1279.
        stage::Vec2 corner = director.convertToDesign({c.frame.width, c.frame.height});
        EXPECT_NEAR(corner.x, c.frame.width / c.scale, 1e-3f);
        EXPECT_NEAR(corner.y, c.frame.height / c.scale, 1e-3f);
    }
}

TEST_F(DirectorTest, TheBackendsFrameSizeIsTakenWhenItIsInstalled) {
    stage::Director& director = stage::Director::getInstance();
    // Replaces the fixture's backend; no setFrameSize call follows, so the size can only come from
    // the new backend.
    director.setBackend(std::make_unique<stage::NullBackend>(Size{1536, 2048}));
    director.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(director.getFrameSize(), Size(1536, 2048));
    EXPECT_EQ(director.getWinSize(), Size(960, 1280));
}

TEST_F(DirectorTest, ASceneReplacementTakesEffectAtTheStartOfTheNextFrame) {
    stage::Director& director = stage::Director::getInstance();
    // Clears away the fixture's scene so that the first logged scene can be started with
    // runWithScene. The fixture's own scene and backend pointers aren't used after this.
    director.reset();
    director.setBackend(std::make_unique<stage::NullBackend>());
    LoggingScene* first = LoggingScene::create("first", &log_);
    director.runWithScene(first);
    LoggingScene* second = LoggingScene::create("second", &log_);
    // Nothing else owns the second scene until the timer hands it to the Director, so this
    // reference keeps it alive when the autorelease pool drains.
    stage::RefPtr<LoggingScene> keepSecond(second);
    // With a delay of zero this fires in the first frame. It is added before the "tick" timer, so
    // the request is logged ahead of that frame's update.
    first->scheduleOnce(
        [&](float) {
            director.replaceScene(second);
            log_.push_back("replace asked");
        },
        "leave", 0.0f);
    first->schedule([&](float) { log_.push_back("first updates"); }, "tick");
    second->schedule([&](float) { log_.push_back("second updates"); }, "tick");
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), first) << "the old scene finishes its frame";
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), second);
    // The old scene still updates after the request. The next frame then exits the old scene,
    // enters the new one and updates it, all within that one frame.
    EXPECT_EQ(log_, (std::vector<std::string>{"first:enter", "replace asked", "first updates", "first:exit",
                                              "second:enter", "second updates"}));
}

TEST_F(DirectorTest, AFrameDispatchesInputThenUpdatesThenActionsThenDraws) {
    struct Handler : stage::TouchHandler {
        std::vector<std::string>* log;
        bool onTouchBegan(stage::Touch*) override {
            log->push_back("input");
            // Returning false means the touch isn't claimed; the test needs only the moment of the
            // call.
            return false;
        }
    } handler;
    handler.log = &log_;
    stage::Director& director = stage::Director::getInstance();
    director.getTouchDispatcher().addTargetedHandler(&handler, 0, false);
    DrawLoggingNode* node = DrawLoggingNode::create(&log_);
    scene_->addChild(node);
    // The action is added before the timer, yet the timer is expected first. The order must come
    // from the frame loop and not from the order of registration.
    node->runAction(stage::CallFunc::create([&] { log_.push_back("action"); }));
    node->scheduleOnce([&](float) { log_.push_back("timer"); }, "t", 0.0f);
    backend_->queueEvent({stage::InputEvent::Type::TouchBegan, 0, {1, 1}});
    runFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"input", "timer", "action", "draw"}));
    director.getTouchDispatcher().removeHandler(&handler);
}

TEST_F(DirectorTest, AStoppedAnimationSkipsUpdatesAndDrawingButStillDrains) {
    stage::Director& director = stage::Director::getInstance();
    int ticks = 0;
    scene_->schedule([&](float) { ++ticks; }, "tick");
    bool destroyed = false;
    // The node is never added to a scene, so only the autorelease pool holds it. The flag turns
    // true when a frame drains the pool, even with animation stopped.
    stagetest::TrackedNode::create(&destroyed);
    director.stopAnimation();
    runFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(backend_->nullRenderer().framesDrawn(), 0);
    EXPECT_TRUE(destroyed);
    director.startAnimation();
    runFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(backend_->nullRenderer().framesDrawn(), 2);
    // The three stopped frames aren't counted: only the two after startAnimation are.
    EXPECT_EQ(director.getTotalFrames(), 2u);
}

TEST_F(DirectorTest, TheFixedTimeStepIsEveryFramesDt) {
    stage::Director& director = stage::Director::getInstance();
    director.setFixedTimeStep(1.0f / 30.0f);
    std::vector<float> seen;
    scene_->schedule([&](float dt) { seen.push_back(dt); }, "tick");
    backend_->advanceClock(5.0); // real time is ignored
    director.mainLoop();
    director.mainLoop();
    // The step is handed on unchanged, so the floats can be compared exactly.
    EXPECT_EQ(seen, (std::vector<float>{1.0f / 30.0f, 1.0f / 30.0f}));
}

TEST_F(DirectorTest, RealTimeFramesFollowTheClockAndAStallCountsAsAQuarterSecond) {
    stage::Director& director = stage::Director::getInstance();
    std::vector<float> seen;
    scene_->schedule([&](float dt) { seen.push_back(dt); }, "tick");
    director.mainLoop(); // the first frame has no previous one: one animation interval
    // The clock moves between two mainLoop calls, and the difference is the next dt. The 0.02
    // seconds pass through as they are, while the 3 seconds below are cut to 0.25 so that timers
    // and actions don't leap ahead.
    backend_->advanceClock(0.02);
    director.mainLoop();
    backend_->advanceClock(3.0);
    director.mainLoop();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(seen[1], 0.02f);
    EXPECT_FLOAT_EQ(seen[2], 0.25f);
}

TEST_F(DirectorTest, AQuitEventIsNotedAndNotDispatched) {
    stage::Director& director = stage::Director::getInstance();
    backend_->queueEvent({stage::InputEvent::Type::Quit, 0, {}});
    // Queueing alone changes nothing; the flag is set when the frame collects the event.
    EXPECT_FALSE(director.isQuitRequested());
    runFrames(1);
    EXPECT_TRUE(director.isQuitRequested());
}

TEST_F(DirectorTest, BackgroundAndForegroundReachTheHandlerOncePerChange) {
    stage::Director& director = stage::Director::getInstance();
    std::vector<stage::AppLifecycle> seen;
    director.setLifecycleHandler([&](stage::AppLifecycle change) { seen.push_back(change); });
    using Type = stage::InputEvent::Type;
    // A minimised window also loses focus; it comes back restored and focused.
    for (Type type : {Type::EnterBackground, Type::EnterBackground, Type::EnterForeground, Type::EnterForeground}) {
        backend_->queueEvent({type, 0, {}});
    }
    runFrames(1);
    // Four events in one frame become two notifications, because an event that repeats the current
    // state is dropped.
    EXPECT_EQ(seen, (std::vector<stage::AppLifecycle>{stage::AppLifecycle::EnteredBackground,
                                                     stage::AppLifecycle::WillEnterForeground}));
    EXPECT_FALSE(director.isInBackground());
}

TEST_F(DirectorTest, QueuedInputIsDispatchedAfterTheBackendsInTheNextFrameInDesignUnits) {
    struct Handler : stage::TouchHandler {
        std::vector<stage::Vec2> began;
        bool onTouchBegan(stage::Touch* touch) override {
            began.push_back(touch->getLocation());
            return false;
        }
    } handler;
    stage::Director& director = stage::Director::getInstance();
    director.getTouchDispatcher().addTargetedHandler(&handler, 0, false);
    // The scale is 360 / 720 = 0.5 pixels per unit, so pixel 10, 20 becomes 20, 40 and pixel 1, 1
    // becomes 2, 2.
    director.setFrameSize({360, 640}); // half the design size: a pixel is two design units
    director.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // This event is queued before the backend's but must arrive after it, which shows that the
    // source decides the order and not the time of queueing.
    director.queueInputEvent({stage::InputEvent::Type::TouchBegan, 1, {10, 20}});
    backend_->queueEvent({stage::InputEvent::Type::TouchBegan, 0, {1, 1}});
    EXPECT_TRUE(handler.began.empty()) << "nothing before the frame";
    runFrames(1);
    ASSERT_EQ(handler.began.size(), 2u);
    EXPECT_EQ(handler.began[0], (stage::Vec2{2, 2})) << "the platform's own events first";
    EXPECT_EQ(handler.began[1], (stage::Vec2{20, 40}));
    runFrames(1);
    EXPECT_EQ(handler.began.size(), 2u) << "a queued event is delivered once";
    // The dispatcher was given the address of a local object, so it must be taken out before the
    // function returns.
    director.getTouchDispatcher().removeHandler(&handler);
}

} // namespace
