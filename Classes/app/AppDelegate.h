#pragma once
// The application object: what happens at launch, on going to the background and on coming back,
// and the tear-down of the process-wide objects.

#include "stage/Geometry.h"

/// The game's application object; one per process.
class AppDelegate {
public:
    AppDelegate() = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    /// Stops hearing the director's background events, then deletes the process-wide game objects
    /// in their fixed order.
    ~AppDelegate();

    /// Launch: the analytics session, the frame rate, the design resolution and the playing area for
    /// the screen, the first-run settings, the host's wake-up call, then the menu scene with the start
    /// screen. The director must have its backend. From then on the director's background and
    /// foreground events reach this object. Returns true.
    bool applicationDidFinishLaunching();
    /// The app went to the background: the analytics hear of it, the frames and the music stop.
    void applicationDidEnterBackground();
    /// The app came back: the analytics hear of it, the frames and the music go on.
    void applicationWillEnterForeground();

    /// The analytics application key this build carries (the QUELLMOOR_ANALYTICS_APP_KEY setting).
    static const char* analyticsAppKey();

    /// The policy and playing-area decision for a screen of frameSize pixels (height / width above
    /// 1.6 is a tall screen), stored in the shared game state and applied to the director.
    static void applyScreenLayout(stage::Size frameSize);
    /// The screen has a new size (a rotation, a split screen): the policy and the playing area for
    /// it, and the menu screens laid out again (the menu scene made anew on the screen it showed). A
    /// running level keeps its layout, drawn at the new scale, until its scene is replaced.
    static void refitScreen(stage::Size frameSize);
    /// On the very first launch, sets each volume setting not stored yet to 50 and marks the launch
    /// set-up done.
    static void writeFirstLaunchSettings();
};
