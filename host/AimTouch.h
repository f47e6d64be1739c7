#pragma once
// How an unattended player that aims (the smart and the human player) gets a shot into the board
// the way a person does: it waits for the board to take one, and lets go of its finger at a point on
// the chosen aim, on screen and clear of the launcher and of the head-up display's controls.

#include "PlayerSteps.h"
#include "stage/Geometry.h"

class GameBubbleshooterLayer;
class MapLayer;
namespace stage {
class Scene;
}

/// Whether board takes a shot now: loaded, nothing moving, no scroll, shots left, not won.
[[nodiscard]] bool boardTakesShot(const GameBubbleshooterLayer& level, const MapLayer& board);

/// Whether a tutorial page takes the touches now (a text page until it is paged through; a finger
/// page lets them through to the board).
[[nodiscard]] bool guidePageTakesTouches(const GameBubbleshooterLayer& level);

/// The level in scene that a shot can be planned for now, or null: the level takes shots, no guide
/// page takes the touches, and its board has taken shots for a few frames in a row (the springs
/// settle after a refill or a swap). stillFrames, the player's own, counts those frames from call to
/// call.
[[nodiscard]] GameBubbleshooterLayer* levelReadyForShot(stage::Scene& scene, int& stillFrames);

/// Where a shot went: the point the finger let go at (world space), and whether it was a plain tap
/// (false: dragged there from the open field, as a control lay under the aim).
struct FiredAim {
    stage::Vec2 point;
    bool tapped = false;
};

/// Fires from `from` (board space) at angle radians (0 to the right, y up) with finger.
FiredAim fireAlong(const GameBubbleshooterLayer& level, const MapLayer& board, const stage::Vec2& from,
                   float angle, PlayerFinger& finger);
