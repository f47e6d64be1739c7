#include "HumanPlanner.h"

#include "ShotModel.h"
#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "board/BubbleKind.h"
#include "board/GridGeometry.h"
#include "board/LineContainer.h"
#include "board/MapLayer.h"
#include "stage/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr float kPi = 3.14159265358979f;
using shot_model::kFrameFlight;
using shot_model::kLowestAim;
// A degree apart: about what a finger can set on a phone (see HumanPlayer's aim error).
constexpr float kAimStep = 1.0f * kPi / 180.0f;

// Weights of what a person sees a shot do.
constexpr float kPerPopped = 10.0f;
constexpr float kPerCutOff = 14.0f;
constexpr float kPerGoal = 60.0f;
constexpr float kPerFriend = 3.0f;
constexpr float kCoverPenalty = 25.0f;
constexpr float kSwallowedPenalty = 8.0f;

// Whether b stops the aim line: as MapLayer::getAimObstacles counts them.
bool stopsTheLine(const Bubble* b) {
    return b && b->getData().kind != kKindAir && b->hasJoints() && b->getDisplayNode();
}

// The aim line's obstacles of board below the ceiling, less the bubbles whose six neighbours all
// stop the line too: a path of frame-long steps (26.7 units) comes within the clearance (51.5) of a
// neighbour, 65 units off, before or where it first comes within it of such a bubble, so every path
// ends where it would among all of them. The fields hold mostly such bubbles, and the path model
// measures its every step against every obstacle.
std::vector<stage::Vec2> outerObstacles(const MapLayer& board) {
    const BubbleGrid& grid = board.grid();
    const float ceiling = ShotPlanner::ceiling(board);
    const stage::Vec2 field{0.0f, board.getFieldOffset()};
    std::vector<stage::Vec2> obstacles;
    std::vector<RowCol> around;
    for (const Bubble* bubble : grid.bubbles()) {
        if (!stopsTheLine(bubble)) {
            continue;
        }
        around.clear();
        GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
        // Gems and multi-part bubbles are bigger than their cell: their ring keeps the line off too.
        const bool ringed = bubble->getData().armatureFileCount > 0 || bubble->getData().kind == kKindGem;
        const bool inner =
            around.size() == 6 && std::all_of(around.begin(), around.end(), [&](const RowCol& c) {
                return stopsTheLine(grid.bubbleAt(c.row, c.col));
            });
        if (!inner) {
            obstacles.push_back(bubble->getDisplayNode()->getPosition() + field);
        }
        if (ringed) {
            for (const RowCol& cell : around) {
                obstacles.push_back(board.getPosByRowAndCol(cell.row, cell.col));
            }
        }
    }
    // Bubbles far above the ceiling can never stop a path that ends there.
    obstacles.erase(
        std::remove_if(obstacles.begin(), obstacles.end(),
                       [ceiling](const stage::Vec2& o) { return o.y > ceiling + 2 * kClearanceRadius; }),
        obstacles.end());
    return obstacles;
}

} // namespace

float HumanPlanner::score(const ShotOutcome& o) {
    float s = kPerPopped * static_cast<float>(o.popped) + kPerCutOff * static_cast<float>(o.cutOff) +
              kPerGoal * static_cast<float>(o.goal) + kPerFriend * static_cast<float>(o.friends);
    if (o.covers) {
        s -= kCoverPenalty;
    }
    if (o.swallowedLives > 0) {
        s = s / static_cast<float>(o.swallowedLives) - kSwallowedPenalty;
    }
    return s;
}

std::vector<AimPath> HumanPlanner::fan(const MapLayer& board, const stage::Vec2& from) {
    const float ceiling = ShotPlanner::ceiling(board);
    const std::vector<stage::Vec2> obstacles = outerObstacles(board);
    std::vector<AimPath> paths;
    for (float a = kLowestAim; a <= kPi - kLowestAim; a += kAimStep) {
        const ShotTrace trace = LineContainer::traceShot(from, a, obstacles, ceiling, kFrameFlight);
        AimPath path;
        path.angle = a;
        path.seen = trace.bounces <= 1;
        if (path.seen) {
            path.cell = ShotPlanner::attachCell(board, trace.end);
            path.hit = ShotPlanner::touchedCell(board, path.cell, trace.end);
            path.banks = trace.bounces == 1;
        }
        paths.push_back(path);
    }
    return paths;
}

std::vector<ShotOption> HumanPlanner::options(const MapLayer& board, const std::vector<AimPath>& fan,
                                              const ShotGoal& goal, Bubble& shot, Booster booster) {
    std::vector<ShotOption> out;
    // Outcomes repeat for the aims of one gap: one evaluation per (cell, touched cell).
    std::map<std::tuple<int, int, int, int>, float> memo;
    // The option being widened by the aims that land as it does.
    bool open = false;
    RowCol runHit;
    float runFirst = 0.0f;
    float runLast = 0.0f;
    const auto closeRun = [&] {
        if (open) {
            out.back().angle = 0.5f * (runFirst + runLast);
            open = false;
        }
    };
    for (const AimPath& path : fan) {
        if (!path.seen) {
            closeRun();
            continue;
        }
        if (open && runHit == path.hit && out.back().cell == path.cell && out.back().banks == path.banks) {
            ++out.back().width;
            runLast = path.angle;
            continue;
        }
        closeRun();
        const auto key = std::make_tuple(path.cell.row, path.cell.col, path.hit.row, path.hit.col);
        auto found = memo.find(key);
        if (found == memo.end()) {
            const ShotOutcome o =
                ShotPlanner::outcome(board.grid(), shot, booster, path.cell, path.hit, goal);
            found = memo.emplace(key, score(o)).first;
        }
        out.push_back({path.angle, 1, found->second, path.cell, path.banks});
        open = true;
        runHit = path.hit;
        runFirst = runLast = path.angle;
    }
    closeRun();
    std::stable_sort(out.begin(), out.end(), [](const ShotOption& x, const ShotOption& y) {
        return x.score != y.score ? x.score > y.score : x.width > y.width;
    });
    return out;
}
