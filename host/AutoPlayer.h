#pragma once
// A player for unattended runs (headless screenshots, soak runs): every so often it presses at a
// random point of the field and lets go, as a finger would, so the level is played through the same
// touch path as a person's shots.

#include "stage/Geometry.h"

/// Sends a shot every interval seconds once started; random points come from lrand48.
class AutoPlayer {
public:
    /// Shoots every interval seconds, the first after firstDelay, aiming into aimArea (design units).
    AutoPlayer(float interval, float firstDelay, stage::Rect aimArea);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

private:
    void shoot();
    float interval_;
    stage::Rect aimArea_;
};
