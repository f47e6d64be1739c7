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
    /// Deletes the process-wide game objects in their fixed order.
    ~AppDelegate();

    /// Launch: frame rate, the design resolution and the playing area for the screen, the first-run
    /// settings, then the first scene. The director must have its backend. Returns true.
    bool applicationDidFinishLaunching();
    /// The app went to the background: the frames and the music stop.
    void applicationDidEnterBackground();
    /// The app came back: the frames and the music go on.
    void applicationWillEnterForeground();

    /// The policy and playing-area decision for a screen of frameSize pixels (height / width above
    /// 1.6 is a tall screen), stored in the shared game state and applied to the director.
    static void applyScreenLayout(stage::Size frameSize);
    /// On the very first launch, sets both volume settings to 50 and marks the launch set-up done.
    static void writeFirstLaunchSettings();
};
