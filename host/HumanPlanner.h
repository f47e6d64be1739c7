#pragma once
// What a person who plans one shot ahead sees of the next shot: for a fan of aims a degree apart it
// asks the aim line's path model where the shot would stop, keeps the direct shots and those that
// bank once off a side wall (a chain of banks is beyond judging by eye), and groups neighbouring
// aims that land on the same cell into one option aimed at their middle, as a person aims at the
// middle of a gap. Each option is judged by what the shot visibly does at once (the bubbles that
// pop and fall, the goal objects among them, the bubbles of its colour it joins) with the rules'
// searches on a copy of the field; no look at the shots after it. Deterministic: the same field
// gives the same options.

#include "ShotPlanner.h"
#include "board/RowCol.h"

#include <vector>

class Bubble;
class MapLayer;

/// One shot a person would consider.
struct ShotOption {
    /// Aim direction in radians (0 to the right, y up) from the launcher bubble.
    float angle = 0.0f;
    /// How many aims of the fan land the same way around it: a wider gap is easier to hit.
    int width = 0;
    /// The visible measure of its outcome (HumanPlanner::score).
    float score = 0.0f;
    /// Where it attaches.
    RowCol cell;
    /// Whether it banks off a side wall on the way.
    bool banks = false;
};

/// Where one aim of the fan lands.
struct AimPath {
    float angle = 0.0f;
    RowCol cell;        ///< where the shot attaches
    RowCol hit;         ///< the bubble it touches, or (-1, -1)
    bool banks = false; ///< it bounces off a side wall once on the way
    bool seen = false;  ///< a direct shot or a single bank: false for a chain of banks
};

/// Plans a shot as a person sees it.
class HumanPlanner {
public:
    /// Where the aims of the fan land on board from the launcher point from, flattest to the right
    /// first. Both ready bubbles set off from there, so one fan serves both.
    [[nodiscard]] static std::vector<AimPath> fan(const MapLayer& board, const stage::Vec2& from);
    /// The options of shot loaded as booster over the seen paths of fan, best score first (the
    /// wider gap first on a tie); empty when none is seen. Bomb and rainbow ball only among the
    /// boosters: a fireball burns along its path, which these options do not follow.
    [[nodiscard]] static std::vector<ShotOption> options(const MapLayer& board,
                                                         const std::vector<AimPath>& fan,
                                                         const ShotGoal& goal, Bubble& shot, Booster booster);
    /// The measure of what a shot visibly does: bubbles popped and falling, goal objects, friends
    /// joined, a tile covered; a black hole's break shared over the shots it takes.
    [[nodiscard]] static float score(const ShotOutcome& outcome);
};
