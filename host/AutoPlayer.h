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

/// Acts every interval seconds once started. Its random points come from a generator of its own,
/// so that the game's random numbers are the same whoever plays (a replay plays without it).
class AutoPlayer {
public:
    /// Acts every interval seconds, the first time after firstDelay, shooting into aimArea (design
    /// units of the playing area) at points drawn from seed.
    AutoPlayer(float interval, float firstDelay, stage::Rect aimArea, long seed = 0);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

private:
    void act();
    void shoot(stage::Scene& scene);

    float interval_;
    stage::Rect aimArea_;
    PlayerFinger finger_;
    unsigned short random_[3]; // erand48's state
};
