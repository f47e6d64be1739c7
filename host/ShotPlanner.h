#pragma once
// Chooses the next shot of a level the way a careful player would: for a fan of aim angles it asks
// the aim line's path model where the shot would stop (wall bounces included), takes the cell the
// shot would attach to, plays the rules' searches on a copy of the field (the group that pops, the
// bubbles cut off) and scores the outcome; the waiting bubble is scored the same way, so that the
// launcher swaps when it holds the better shot behind.

#include "board/RowCol.h"
#include "stage/Geometry.h"

#include <string>
#include <vector>

class Bubble;
class BubbleGrid;
class MapLayer;

/// What a shot is loaded with: a plain bubble or one of the three skills.
enum class Booster { None, Bomb, Fireball, Rainbow };

/// What a level asks for, as the planner weighs it.
struct ShotGoal {
    /// The level's goal kind: 0 uncover tiles, 1 free the bubbles of goalKey, 2 break gems.
    int kind = -1;
    /// The type key of the goal bubbles (goal kind 1).
    std::string goalKey;
    /// The colour number of the bubble loaded after this shot, -1 when not known: a gem that takes
    /// this shot's colour breaks with the next shot when the two colours agree.
    int nextColour = -1;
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
    /// A black hole took the shot: the hole's lives before it (the shot that meets it at its last
    /// life breaks it); the rest of the outcome is the break's. 0: no black hole.
    int swallowedLives = 0;
    bool primesGem = false; ///< a gem took the shot's colour, which the next bubble has too
};

/// Plans shots on a running board. Deterministic: the same field gives the same shot.
class ShotPlanner {
public:
    /// The best shot for board: the current launcher bubble's, or (when maySwap) the waiting one's
    /// with swap set.
    static PlannedShot plan(const MapLayer& board, const ShotGoal& goal, bool maySwap = true);
    /// The best shot for board if the current launcher bubble were turned into booster (never a
    /// swap: the launcher keeps a booster); invalid when the launcher holds nothing.
    static PlannedShot planBooster(const MapLayer& board, const ShotGoal& goal, Booster booster);
    /// What shot would do attaching at cell of grid, loaded as booster (its type and colour count
    /// for a plain one); hit is the cell of the bubble it touched (for a rainbow ball), or (-1, -1).
    static ShotOutcome outcome(const BubbleGrid& grid, Bubble& shot, Booster booster, RowCol cell, RowCol hit,
                               const ShotGoal& goal);
    /// The same, loaded as shot's own flags say.
    static ShotOutcome outcome(const BubbleGrid& grid, Bubble& shot, RowCol cell, RowCol hit,
                               const ShotGoal& goal) {
        return outcome(grid, shot, boosterOf(shot), cell, hit, goal);
    }
    /// What shot is loaded with, by its flags.
    static Booster boosterOf(const Bubble& shot);
    /// Where shot sets off: its body, as the board measures the aim from there.
    static stage::Vec2 launchPoint(const MapLayer& board, const Bubble& shot);
    /// The cell the board attaches a shot that stops at p (board space) to: its nearest empty cell.
    static RowCol attachCell(const MapLayer& board, const stage::Vec2& p);
    /// The bubble a shot attaching at cell after stopping at p touched (cell included), or (-1, -1).
    static RowCol touchedCell(const MapLayer& board, RowCol cell, const stage::Vec2& p);
    /// The aim line's obstacles of board that a path ending at the ceiling can meet.
    static std::vector<stage::Vec2> obstaclesBelowCeiling(const MapLayer& board);
    /// The height (board space) no shot rises above: the top row's.
    static float ceiling(const MapLayer& board);
    /// The planner's measure of an outcome: removed bubbles and goal progress up, a field that
    /// comes lower down.
    static float score(const ShotOutcome& outcome, int lowestRowBefore);
};
