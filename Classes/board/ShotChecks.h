#pragma once
// The board's pass over the world's bodies after each step: pictures follow their bodies, a shot
// in flight keeps its speed, and a fireball or a shot that leaves the field at the top is taken out.

class Bubble;
class MapLayer;

/// What the body pass noticed.
struct BodyPassResult {
    bool anyMoving = false;     ///< some bubble with a body has been fired
    Bubble* fireball = nullptr; ///< a fireball with a body (the last one met)
    Bubble* flying = nullptr;   ///< a fired bubble off the grid (the last one met)
};

/// The speed a fired shot keeps, in metres per second.
constexpr float kShotSpeed = 50.0f;

/// Places every body's node, holds shots at kShotSpeed and applies the bubbles' sleep, turn and
/// visibility; returns what it noticed.
BodyPassResult runBodyPass(MapLayer& map);

/// Takes out a fireball that has risen past the top panel, and a shot that has flown off the top.
void removeShotsLeavingField(MapLayer& map, const BodyPassResult& pass);
