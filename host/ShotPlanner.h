#pragma once
// Chooses the next shot of a level the way a careful player would: for a fan of aim angles it asks
// the aim line's path model where the shot would stop (wall bounces included), takes the cell the
// shot would attach to, plays the rules' searches on a copy of the field (the group that pops, the
// bubbles cut off) and scores the outcome; the waiting bubble is scored the same way, so that the
// launcher swaps when it holds the better shot behind.

#include "board/RowCol.h"
#include "stage/Geometry.h"

#include <string>

class Bubble;
class BubbleGrid;
class MapLayer;

/// What a level asks for, as the planner weighs it.
struct ShotGoal {
    /// The level's goal kind: 0 uncover tiles, 1 free the bubbles of goalKey, 2 break gems.
    int kind = -1;
    /// The type key of the goal bubbles (goal kind 1).
    std::string goalKey;
};

/// The shot the planner settled on.
struct PlannedShot {
    /// Aim direction in radians (0 to the right, y up) from the launcher bubble.
    float angle = 0.0f;
    /// The waiting bubble is the better shot: swap before aiming.
    bool swap = false;
    /// The score of the chosen outcome (higher is better).
    float score = 0.0f;
    /// Where the shot is expected to attach.
    RowCol cell;
    /// False when the launcher holds nothing to plan with.
    bool valid = false;
};

/// The outcome of one shot attaching at one cell.
struct ShotOutcome {
    int popped = 0;      ///< bubbles the shot removes (its group, a booster's reach, a broken gem)
    int cutOff = 0;      ///< bubbles no longer linked to the top row afterwards
    int goal = 0;        ///< goal objects among them (tiles uncovered, goal bubbles, gem cores)
    bool covers = false; ///< the shot stays on a tile of a tile level
    int lowestRow = 0;   ///< the lowest occupied row afterwards
    int friends = 0;     ///< same-key bubbles the shot joins without popping (set-up for later)
};

/// Plans shots on a running board. Deterministic: the same field gives the same shot.
class ShotPlanner {
public:
    /// The best shot for board: the current launcher bubble's, or (when maySwap) the waiting one's
    /// with swap set.
    static PlannedShot plan(const MapLayer& board, const ShotGoal& goal, bool maySwap = true);
    /// What shot (its type, booster flags and colour) would do attaching at cell of grid; hit is
    /// the cell of the bubble it touched (for a rainbow ball), or (-1, -1).
    static ShotOutcome outcome(const BubbleGrid& grid, Bubble& shot, RowCol cell, RowCol hit,
                               const ShotGoal& goal);
    /// Where shot sets off: its body, as the board measures the aim from there.
    static stage::Vec2 launchPoint(const MapLayer& board, const Bubble& shot);
    /// The planner's measure of an outcome: removed bubbles and goal progress up, a field that
    /// comes lower down.
    static float score(const ShotOutcome& outcome, int lowestRowBefore);
};
