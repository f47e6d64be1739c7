/*
 * Runs the frame loop: each pass swaps in a pending scene, feeds input to the touch dispatcher,
 * advances the scheduler and then the actions, draws, and drains the release pool. A scene
 * requested while another runs waits in nextScene_ for the next pass, so the running scene is not
 * torn down inside its own callbacks. Frame and design sizes yield one scale, used both to draw
 * and to map touches back to design units. Without a backend the updates still run, but there is
 * no input or drawing.
 */
#include "stage/Director.h"

#include "stage/ActionManager.h"
#include "stage/Log.h"
#include "stage/ReleasePool.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/TextureCache.h"
#include "stage/TouchDispatcher.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace stage {

namespace {
constexpr float kLongestFrame = 0.25f; // a stall (debugger, window drag) must not teleport the game
}

Director& Director::getInstance() {
    // Never destroyed: at exit the statics of a process go in an order nobody chose (a Java host
    // that skips its shutdown leaves a scene whose dialogs still hear the notification centre), and
    // host threads may still be calling in. The one teardown is reset(), called by the host.
    static Director* const director = new Director;
    return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()), textureCache_(std::make_unique<TextureCache>()) {
}

Director::~Director() = default;

void Director::setBackend(std::unique_ptr<Backend> backend) {
    // Textures are dropped and the pool drained while the old backend still exists, because the
    // texture handles came from it.
    textureCache_->removeAllTextures();
    ReleasePool::current().drain();
    backend_ = std::move(backend);
    if (backend_) {
        setFrameSize(backend_->frameSize());
    }
    // Clock readings of two backends need not share a starting point, so the next frame must not
    // subtract across them.
    lastFrameTime_ = -1.0;
}

Backend& Director::getBackend() {
    assert(backend_ && "no backend: call Director::setBackend() at start-up");
    return *backend_;
}

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene: the scene is null");
    assert(!runningScene_ && "runWithScene: a scene is already running; use replaceScene");
    // Asserts vanish when NDEBUG is defined, so the same conditions are tested again.
    if (!scene || runningScene_) {
        return;
    }
    runningScene_.reset(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene: the scene is null");
    if (!scene) {
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // A second request before the next frame replaces the waiting scene, which is then dropped
    // without being entered.
    nextScene_.reset(scene);
}

void Director::applyPendingScene() {
    if (!nextScene_) {
        return;
    }
    RefPtr<Scene> old = std::move(runningScene_);
    // The new scene is installed before the old one is told to leave, so replaceScene() called
    // from either scene's hooks finds a running scene and queues its request.
    runningScene_ = std::move(nextScene_);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    updateWinSize();
}

void Director::updateWinSize() {
    // No ratio can be taken from an empty size; a scale of 1 also keeps convertToDesign() from
    // dividing by zero.
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || designSize_.width <= 0 ||
        designSize_.height <= 0) {
        winSize_ = designSize_;
        scale_ = 1.0f;
        return;
    }
    // The free side is computed as a product over a quotient in double: dividing by a rounded
    // float scale can land a hair above a whole number (a 378 x 420 screen gives 800.00006), and
    // ceil() would then add a design unit that is not there.
    const double frameW = frameSize_.width;
    const double frameH = frameSize_.height;
    const double designW = designSize_.width;
    const double designH = designSize_.height;
    if (policy_ == ResolutionPolicy::FixedWidth) {
        // A 1080 x 2000 frame with a 720 x 1280 design gives scale 1.5 and a height of 1333.33,
        // rounded up to 1334 so that the frame is fully covered.
        scale_ = static_cast<float>(frameW / designW);
        winSize_ = {designSize_.width, static_cast<float>(std::ceil(frameH * designW / frameW))};
    } else {
        // The same frame here gives scale 1.5625 and a width of 691.2, rounded up to 692.
        scale_ = static_cast<float>(frameH / designH);
        winSize_ = {static_cast<float>(std::ceil(frameW * designH / frameH)), designSize_.height};
    }
}

Vec2 Director::convertToDesign(Vec2 windowPoint) const {
    return windowPoint / scale_;
}

void Director::startAnimation() {
    animating_ = true;
    lastFrameTime_ = -1.0; // the pause must not count as one long frame
}

void Director::mainLoop() {
    float dt = fixedTimeStep_;
    // A positive fixed step bypasses the clock. Otherwise the first measured frame has no
    // predecessor and counts as one animation interval.
    if (dt <= 0.0f && backend_) {
        double now = backend_->now();
        dt = lastFrameTime_ < 0.0 ? static_cast<float>(animationInterval_)
                                  : static_cast<float>(now - lastFrameTime_);
        lastFrameTime_ = now;
    }
    // A clock that steps back yields 0, and a two-second stall yields 0.25. Callers of
    // mainLoopWithDelta() get no such clamping.
    mainLoopWithDelta(std::clamp(dt, 0.0f, kLongestFrame));
}

void Director::mainLoopWithDelta(float dt) {
    applyPendingScene();
    if (backend_) {
        events_.clear();
        backend_->pollEvents(events_);
        // Queued events follow the polled ones. The queue is emptied before dispatch, so whatever
        // a handler adds to it waits for the next frame.
        events_.insert(events_.end(), queuedEvents_.begin(), queuedEvents_.end());
        queuedEvents_.clear();
        // Each event is a copy, and the observer sees it in window pixels, before the conversion
        // below. A quit request does not stop the remaining events from being handled.
        for (InputEvent event : events_) {
            if (inputObserver_) {
                inputObserver_(event);
            }
            if (event.type == InputEvent::Type::Quit) {
                quitRequested_ = true;
                continue;
            }
            if (event.type == InputEvent::Type::EnterBackground ||
                event.type == InputEvent::Type::EnterForeground) {
                reportLifecycle(event.type == InputEvent::Type::EnterBackground);
                continue;
            }
            event.windowPoint = convertToDesign(event.windowPoint);
            touchDispatcher_->dispatch(event);
        }
    }
    // While animation is stopped, input and pending scenes are still processed; only time and
    // drawing stand still.
    if (animating_) {
        deltaTime_ = dt;
        scheduler_->update(dt);
        actionManager_->update(dt);
        if (drawingEnabled_) {
            drawFrame();
        }
        ++totalFrames_;
    }
    ReleasePool::current().drain();
}

void Director::drawFrame() {
    if (!backend_) {
        return;
    }
    Renderer& renderer = backend_->renderer();
    renderer.beginFrame(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height), clearColor_);
    if (runningScene_) {
        runningScene_->visit(renderer,
                             DrawContext{AffineTransform::scaling(scale_, scale_), 1.0f, Color3B::white()});
    }
    renderer.endFrame();
}

void Director::reportLifecycle(bool background) {
    // A window that is minimised also loses focus: the application hears of it once.
    if (background == inBackground_) {
        return;
    }
    inBackground_ = background;
    if (lifecycleHandler_) {
        lifecycleHandler_(background ? AppLifecycle::EnteredBackground : AppLifecycle::WillEnterForeground);
    }
}

void Director::reset() {
    // The scene leaves while the scheduler, action manager and touch dispatcher still exist for
    // its hooks. Textures and pooled objects go before the backend.
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    ReleasePool::current().drain();
    actionManager_->removeAllActions();
    // The scheduler is replaced, not emptied, so a pointer to it must not be kept across reset().
    scheduler_ = std::make_unique<Scheduler>();
    touchDispatcher_->removeAll();
    textureCache_->removeAllTextures();
    ReleasePool::current().drain();
    backend_.reset();
    queuedEvents_.clear();
    frameSize_ = designSize_ = winSize_ = {720, 1280};
    policy_ = ResolutionPolicy::FixedWidth;
    scale_ = 1.0f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    drawingEnabled_ = true;
    fixedTimeStep_ = 0.0f;
    lastFrameTime_ = -1.0;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    quitRequested_ = false;
    inBackground_ = false;
    lifecycleHandler_ = nullptr;
    inputObserver_ = nullptr;
}

} // namespace stage
