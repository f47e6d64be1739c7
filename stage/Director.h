#pragma once
// Runs the frame and owns the frame's machinery: the backend, the scheduler, the action manager,
// the touch dispatcher and the texture cache; knows the screen and the design resolution.
//
// The frame, in order: a pending scene replacement takes effect; input events are dispatched;
// the scheduler runs updates and timers, then actions step, all with the frame's dt; the running
// scene is drawn; the release pool is drained.

#include "stage/Backend.h"
#include "stage/Color.h"
#include "stage/Geometry.h"
#include "stage/RefPtr.h"

#include <functional>
#include <memory>

namespace stage {

class ActionManager;
class Scene;
class Scheduler;
class TextureCache;
class TouchDispatcher;

/// How the design resolution is fitted to the screen.
enum class ResolutionPolicy {
    FixedWidth,  ///< the design width fills the screen width; the visible height follows the screen
    FixedHeight, ///< the design height fills the screen height; the visible width follows the screen
};

/// What the platform says about the application as a whole.
enum class AppLifecycle {
    EnteredBackground,  ///< hidden: minimised or no longer focused
    WillEnterForeground ///< shown again
};

/// Told when the application goes to the background or comes back.
using LifecycleHandler = std::function<void(AppLifecycle)>;

/// The process-wide director.
class Director {
public:
    /// The one director, made on first use and never destroyed (reset() is its teardown).
    static Director& getInstance();

    /// Installs the backend (owned) and sets the frame size from it.
    void setBackend(std::unique_ptr<Backend> backend);
    /// The installed backend; asserts that there is one.
    Backend& getBackend();
    bool hasBackend() const { return backend_ != nullptr; }
    /// Queues event (window pixels) to be dispatched after the backend's own events at the start of
    /// the next frame, exactly as if the platform had reported it (players driven from inside the game).
    void queueInputEvent(const InputEvent& event) { queuedEvents_.push_back(event); }
    /// Hears every input event of a frame (window pixels) just before it is handled, whatever its
    /// source: how a run's input is recorded. An empty function: nobody.
    void setInputObserver(std::function<void(const InputEvent&)> observer) {
        inputObserver_ = std::move(observer);
    }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    TextureCache& getTextureCache() { return *textureCache_; }

    /// Shows the first scene at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame.
    void replaceScene(Scene* scene);
    /// The scene shown now (a pending replacement is not shown yet).
    Scene* getRunningScene() const { return runningScene_.get(); }

    /// The screen in pixels; the backend sets it, tests may change it.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    /// Fits the design resolution to the screen with policy.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The window in design units: the design size stretched along the axis the policy leaves free.
    Size getWinSize() const { return winSize_; }
    /// The part of the window that is on screen, in design units (the whole window here).
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    /// Design units to pixels.
    float getContentScale() const { return scale_; }
    /// A window pixel (origin bottom-left, y up) in design units.
    Vec2 convertToDesign(Vec2 windowPoint) const;

    /// Seconds between frames when running in real time (1/60 by default).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Stops and restarts the frame updates; a stopped director still takes input and drains.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// A fixed dt for every frame (headless runs and tests); 0 returns to real time.
    void setFixedTimeStep(float seconds) { fixedTimeStep_ = seconds; }
    float getFixedTimeStep() const { return fixedTimeStep_; }

    /// Whether frames draw the running scene (true by default). A simulation turns it off: the
    /// frame then runs input, timers and actions only, and the renderer is never called.
    void setDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    bool isDrawingEnabled() const { return drawingEnabled_; }

    /// The colour the window is cleared to before the scene is drawn.
    void setClearColor(Color4B color) { clearColor_ = color; }

    /// Runs one frame.
    void mainLoop();
    /// Runs one frame with dt (the fixed step and the clock are ignored).
    void mainLoopWithDelta(float dt);
    /// Draws the running scene into the backend as the frame does, without stepping anything.
    void drawFrame();
    /// Frames run so far.
    unsigned getTotalFrames() const { return totalFrames_; }
    /// The dt of the current frame.
    float getDeltaTime() const { return deltaTime_; }
    /// Receives the background and foreground events of the backend (an empty function: nobody).
    /// Each change is reported once, however many events say it.
    void setLifecycleHandler(LifecycleHandler handler) { lifecycleHandler_ = std::move(handler); }
    /// True between a background event and the next foreground event.
    bool isInBackground() const { return inBackground_; }

    /// True once a quit event arrived or end() was called.
    bool isQuitRequested() const { return quitRequested_; }
    void end() { quitRequested_ = true; }

    /// Forgets the scenes, callbacks, actions, handlers and textures, drains the release pool and
    /// drops the backend: the state of a new process, for tests and for shutdown.
    void reset();

private:
    Director();
    ~Director();
    void applyPendingScene();
    void reportLifecycle(bool background);
    void updateWinSize();

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> queuedEvents_;

    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    Size winSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float scale_ = 1.0f;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool drawingEnabled_ = true;
    float fixedTimeStep_ = 0.0f;
    double lastFrameTime_ = -1.0;
    float deltaTime_ = 0.0f;
    unsigned totalFrames_ = 0;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    LifecycleHandler lifecycleHandler_;
    std::function<void(const InputEvent&)> inputObserver_;
    Color4B clearColor_{0, 0, 0, 255};
};

} // namespace stage
