#pragma once
// A player for unattended runs (headless screenshots, soak runs). Every so often it looks at the
// running scene and acts as a finger would, through the same input path as a person's touches:
// on a dialog or screen that ends or starts a level it taps the way on (PlayerSteps); in a level it
// presses at a random point of the field and lets go. So a run goes on from level to level by itself.

#include "PlayerSteps.h"
#include "stage/Geometry.h"

namespace stage {
class Scene;
} // namespace stage

/// Acts every interval seconds once started; random points come from drand48.
class AutoPlayer {
public:
    /// Acts every interval seconds, the first time after firstDelay, shooting into aimArea (design
    /// units of the playing area).
    AutoPlayer(float interval, float firstDelay, stage::Rect aimArea);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

private:
    void act();
    void shoot(stage::Scene& scene);

    float interval_;
    stage::Rect aimArea_;
    PlayerFinger finger_;
};
