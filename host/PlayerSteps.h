#pragma once
// What every unattended player does the same way: a finger that presses and lets go through the
// director's input queue as a person's touches would come, the way on through the dialogs and
// screens around a level (declining the offers, taking the result dialog to the next level when won
// or back to the map when lost, starting the current level from the map, its start dialog and the
// gift box, paging through the tutorial), and finding the level in play.

#include "stage/Geometry.h"

#include <vector>

namespace stage {
class Node;
class Scene;
class Widget;
} // namespace stage
class GameBubbleshooterLayer;

/// One finger of an unattended player. Its release timer belongs to the finger.
class PlayerFinger {
public:
    PlayerFinger() = default;
    ~PlayerFinger();
    PlayerFinger(const PlayerFinger&) = delete;
    PlayerFinger& operator=(const PlayerFinger&) = delete;

    /// Presses at world (design units of the window) and lets go there a few frames later.
    void tap(const stage::Vec2& world);
    /// Presses at down, moves to up and lets go there a few frames later: the way to aim at a point
    /// that a control lies over, since the touch belongs to whatever took it when it went down.
    void drag(const stage::Vec2& down, const stage::Vec2& up);
};

/// Every widget of the running scene a finger could take now (shown, enabled, touchable), depth first.
std::vector<stage::Widget*> tappableWidgets(stage::Scene& scene);
/// The centre of node's content, in world coordinates: where a finger presses it.
stage::Vec2 centreOf(const stage::Node& node);

/// Taps the first way on that the running dialogs or screens offer; false when there is none.
bool tapWayOn(stage::Scene& scene, PlayerFinger& finger);
/// Outside a level: taps the current level's button on the map when it is on screen; false otherwise.
bool tapCurrentLevelOnTheMap(stage::Scene& scene, PlayerFinger& finger);
/// The level controller of the running level scene, or null.
GameBubbleshooterLayer* levelController(stage::Scene& scene);
/// The level in play with no offer or result open over it (shots would land on their buttons), or null.
GameBubbleshooterLayer* levelTakingShots(stage::Scene& scene);
