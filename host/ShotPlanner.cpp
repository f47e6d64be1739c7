#include "ShotPlanner.h"

#include "ShotModel.h"
#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "board/BubbleKind.h"
#include "board/GridGeometry.h"
#include "board/LineContainer.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "rules/GridSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
using shot_model::kFrameFlight;
using shot_model::kLowestAim;
constexpr float kAimStep = 0.4f * kPi / 180.0f;
constexpr float kFireballAimStep = 3.0f * kAimStep;
constexpr float kTraceStep = 4.0f;
// The waiting bubble must be clearly better to be worth the swap.
constexpr float kSwapMargin = 5.0f;
// A flying shot's radius and how near its centre comes to a grid bubble's when they touch (the
// bodies' radii: 0.5625 m and 1 m at 32 units a metre); the field's width between the side walls.
constexpr float kShotRadius = 18.0f;
constexpr float kContactDistance = 50.0f;
constexpr float kFieldWidth = 720.0f;

// Weights of the score.
constexpr float kPerPopped = 10.0f;
constexpr float kPerCutOff = 14.0f;
constexpr float kPerGoal = 60.0f;
constexpr float kCoverPenalty = 25.0f;
constexpr float kPerFriend = 3.0f;
constexpr float kPerRowLower = 5.0f;
constexpr float kSwallowedPenalty = 8.0f;
constexpr float kPerPrimedGem = 25.0f;

bool isGem(const Bubble* b) {
    return b && b->getData().kind == kKindGem;
}

bool isGemCoreCell(const Bubble* b) {
    return isGem(b) && b->getData().cellI == 0;
}

int lowestRow(const BubbleGrid& grid) {
    for (int row = kGridRows - 1; row >= 0; --row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (grid.bubbleAt(row, col)) {
                return row;
            }
        }
    }
    return 0;
}

// The gem core a shot at cell meets first (the neighbour order of the gem rule), or (-1, -1).
RowCol gemCoreNextTo(const BubbleGrid& grid, RowCol cell) {
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around) {
        const Bubble* b = grid.bubbleAt(n.row, n.col);
        if (!isGem(b)) {
            continue;
        }
        if (isGemCoreCell(b)) {
            return n;
        }
        std::vector<RowCol> ring;
        GetAround(n.row, n.col, ring);
        for (const RowCol& r : ring) {
            if (isGemCoreCell(grid.bubbleAt(r.row, r.col))) {
                return r;
            }
        }
        return {};
    }
    return {};
}

// Empties cells of a scratch copy of the field, noting which cells of the real field were taken.
class Removal {
public:
    Removal(const BubbleGrid& field, BubbleGrid& scratch) : field_(field), scratch_(scratch) {}
    void remove(RowCol c) {
        if (scratch_.bubbleAt(c.row, c.col)) {
            scratch_.setBubble(c.row, c.col, nullptr);
            if (field_.bubbleAt(c.row, c.col)) {
                removed_.push_back(c);
            }
        }
    }
    const std::vector<RowCol>& removed() const { return removed_; }

private:
    const BubbleGrid& field_;
    BubbleGrid& scratch_;
    std::vector<RowCol> removed_;
};

// A lightning bubble's rule: every bubble of its row goes, itself included.
void clearRow(BubbleGrid& scratch, Removal& removal, int row) {
    for (int col = 0; col < columnsInRow(row); ++col) {
        if (scratch.bubbleAt(row, col)) {
            removal.remove({row, col});
        }
    }
}

// Counts what leaves the field after the removals: cut-off bubbles, goal objects, the new bottom.
ShotOutcome settle(const BubbleGrid& field, BubbleGrid& scratch, const std::vector<RowCol>& removed,
                   const ShotGoal& goal) {
    ShotOutcome out;
    out.popped = static_cast<int>(removed.size());
    std::vector<RowCol> gone = removed;
    for (const RowCol& c : cutOffCells(scratch)) {
        scratch.setBubble(c.row, c.col, nullptr);
        if (field.bubbleAt(c.row, c.col)) {
            ++out.cutOff;
            gone.push_back(c);
        }
    }
    for (const RowCol& c : gone) {
        const Bubble* b = field.bubbleAt(c.row, c.col);
        if (!b) {
            continue; // every cell that went held a bubble; the compiler cannot see it
        }
        const bool counts = (goal.kind == 0 && field.itemAt(c.row, c.col)) ||
                            (goal.kind == 1 && b && b->getData().key == goal.goalKey) ||
                            (goal.kind == 2 && isGemCoreCell(b));
        out.goal += counts ? 1 : 0;
    }
    out.lowestRow = lowestRow(scratch);
    return out;
}

// The occupied cell nearest to p among the cells around cell (cell included), or (-1, -1).
RowCol touchedCellNear(const MapLayer& board, RowCol cell, const stage::Vec2& p) {
    std::vector<RowCol> around{cell};
    GetAround(cell.row, cell.col, around);
    RowCol best;
    float bestDistance = 0.0f;
    for (const RowCol& n : around) {
        if (!board.grid().bubbleAt(n.row, n.col)) {
            continue;
        }
        const float d = board.getPosByRowAndCol(n.row, n.col).distance(p);
        if (best.row < 0 || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

// The cell the board attaches a shot at p to: its nearest empty cell (GetRowColByPos), ties to the
// cell met last. The board looks at every cell; here the rows near p give a bound first, and only
// the rows that can come within it are looked at, with the board's own measure and order.
RowCol attachCellAt(const MapLayer& board, const stage::Vec2& p) {
    const BubbleGrid& grid = board.grid();
    const stage::Vec2 point{static_cast<float>(static_cast<int>(p.x)),
                            static_cast<float>(static_cast<int>(p.y))};
    const auto nearestRow = static_cast<int>(std::lround((grid.cellPosition(0, 0).y - point.y) / kRowPitch));
    float bound = std::numeric_limits<float>::max();
    for (int row = std::max(0, nearestRow - 2); row <= std::min(kGridRows - 1, nearestRow + 2); ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!grid.bubbleAt(row, col)) {
                bound = std::min(bound, grid.cellPosition(row, col).distance(point));
            }
        }
    }
    float best = std::numeric_limits<float>::max();
    RowCol result{0, 0};
    // Rows step down by kRowPitch; one more on either side covers the rounding.
    const double above = (grid.cellPosition(0, 0).y - point.y - bound) / kRowPitch;
    const double below = (grid.cellPosition(0, 0).y - point.y + bound) / kRowPitch;
    const int firstRow =
        bound == std::numeric_limits<float>::max() ? 0 : std::max(0, static_cast<int>(above) - 1);
    const int lastRow = bound == std::numeric_limits<float>::max()
                            ? kGridRows - 1
                            : std::min(kGridRows - 1, static_cast<int>(below) + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        if (std::fabs(grid.cellPosition(row, 0).y - point.y) > bound) {
            continue;
        }
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (grid.bubbleAt(row, col)) {
                continue;
            }
            const float distance = grid.cellPosition(row, col).distance(point);
            if (distance <= best) {
                best = distance;
                result = {row, col};
            }
        }
    }
    return result;
}

// The ceiling a shot cannot pass: the top row (the top bar hangs just above it).
float ceilingOf(const MapLayer& board) {
    return board.getPosByRowAndCol(0, 0).y;
}

// A fireball flies on through everything but a gem, taking every bubble its path touches. Its body
// is a sensor: it does not bounce but flies out through the side wall (its aim line ends there).
float fireballScore(const MapLayer& board, const stage::Vec2& from, float angle, const ShotGoal& goal,
                    int lowestBefore) {
    const BubbleGrid& field = board.grid();
    BubbleGrid scratch = field;
    Removal removal(field, scratch);
    const float ceiling = ceilingOf(board);
    const stage::Vec2 step{std::cos(angle) * kTraceStep, std::sin(angle) * kTraceStep};
    const float top = field.cellPosition(0, 0).y;
    for (stage::Vec2 p = from;
         p.y < ceiling + kContactDistance && p.x > -kShotRadius && p.x < kFieldWidth + kShotRadius;
         p = p + step) {
        // Only the rows within touching distance of p.
        const double nearest = (top - p.y) / kRowPitch;
        const int first = std::max(0, static_cast<int>(nearest) - 1);
        const int last = std::min(kGridRows - 1, static_cast<int>(nearest) + 2);
        for (int row = first; row <= last; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                const Bubble* b = scratch.bubbleAt(row, col);
                if (!b || field.cellPosition(row, col).distance(p) >= kContactDistance) {
                    continue;
                }
                if (isGem(b)) {
                    return ShotPlanner::score(settle(field, scratch, removal.removed(), goal), lowestBefore);
                }
                removal.remove({row, col});
            }
        }
    }
    return ShotPlanner::score(settle(field, scratch, removal.removed(), goal), lowestBefore);
}

} // namespace

RowCol ShotPlanner::attachCell(const MapLayer& board, const stage::Vec2& p) {
    return attachCellAt(board, p);
}

RowCol ShotPlanner::touchedCell(const MapLayer& board, RowCol cell, const stage::Vec2& p) {
    return touchedCellNear(board, cell, p);
}

std::vector<stage::Vec2> ShotPlanner::obstaclesBelowCeiling(const MapLayer& board) {
    const float ceiling = ceilingOf(board);
    // Bubbles far above the ceiling can never stop a path that ends there: fields run 200 rows deep.
    std::vector<stage::Vec2> obstacles = board.getAimObstacles();
    obstacles.erase(
        std::remove_if(obstacles.begin(), obstacles.end(),
                       [ceiling](const stage::Vec2& o) { return o.y > ceiling + 2 * kClearanceRadius; }),
        obstacles.end());
    return obstacles;
}

float ShotPlanner::ceiling(const MapLayer& board) {
    return ceilingOf(board);
}

Booster ShotPlanner::boosterOf(const Bubble& shot) {
    return shot.getIsZhaDan()   ? Booster::Bomb
           : shot.getIsHuoQiu() ? Booster::Fireball
           : shot.getIsCaiQiu() ? Booster::Rainbow
                                : Booster::None;
}

ShotOutcome ShotPlanner::outcome(const BubbleGrid& grid, Bubble& shot, Booster booster, RowCol cell,
                                 RowCol hit, const ShotGoal& goal) {
    if (!IsValidPos(cell.row, cell.col)) {
        return {};
    }
    BubbleGrid scratch = grid;
    Removal removal(grid, scratch);
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    int friends = 0;
    bool stays = false;
    int swallowed = 0;
    bool primes = false;
    const Bubble* touched = IsValidPos(hit.row, hit.col) ? grid.bubbleAt(hit.row, hit.col) : nullptr;
    if (booster == Booster::Bomb) {
        for (const RowCol& n : around) {
            if (!isGem(grid.bubbleAt(n.row, n.col))) {
                removal.remove(n);
            }
        }
    } else if (booster == Booster::Rainbow) {
        const Bubble* target = grid.bubbleAt(hit.row, hit.col);
        const int from = lowestRow(grid) - 10;
        for (int row = std::max(from, 0); target && row < kGridRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                const Bubble* b = grid.bubbleAt(row, col);
                if (b && !isGem(b) && b->getData().key == target->getData().key) {
                    removal.remove({row, col});
                }
            }
        }
    } else if (const int kind = touched ? touched->getData().kind : kKindPlain; kind == kKindBlackHole) {
        // Swallowed: the shot does not attach, and the third one breaks the hole. The outcome is that
        // of the break, which the score shares out over the shots it still takes.
        removal.remove(hit);
        swallowed = std::max(1, touched->getLefe());
    } else if (kind == kKindLightning) {
        clearRow(scratch, removal, hit.row); // the shot does not attach either
    } else {
        scratch.setBubble(cell.row, cell.col, &shot);
        // Lightning next to where a bubble attaches clears its row, whatever else happens.
        for (const RowCol& n : around) {
            const Bubble* b = scratch.bubbleAt(n.row, n.col);
            if (b && b->getData().kind == kKindLightning) {
                clearRow(scratch, removal, n.row);
            }
        }
        const RowCol core = gemCoreNextTo(grid, cell);
        const Bubble* gem = core.row >= 0 ? grid.bubbleAt(core.row, core.col) : nullptr;
        // A gem of another colour takes the shot's: the next bubble breaks it if it has that colour.
        primes =
            gem && gem->getData().cellC != shot.getColorNumber() && goal.nextColour == shot.getColorNumber();
        if (!scratch.bubbleAt(cell.row, cell.col)) {
            // The shot went with a lightning row.
        } else if (gem && gem->getData().cellC == shot.getColorNumber()) {
            std::vector<RowCol> ring;
            GetAround(core.row, core.col, ring);
            for (const RowCol& r : ring) {
                removal.remove(r);
            }
            removal.remove(core);
            scratch.setBubble(cell.row, cell.col, nullptr);
        } else {
            const std::vector<RowCol> group = sameKeyGroup(scratch, cell, shot.getData().key);
            if (group.size() >= 3) {
                for (const RowCol& c : group) {
                    removal.remove(c);
                }
                scratch.setBubble(cell.row, cell.col, nullptr);
                // Stones next to popping plain bubbles break with them.
                for (const RowCol& c : group) {
                    std::vector<RowCol> next;
                    GetAround(c.row, c.col, next);
                    for (const RowCol& n : next) {
                        const Bubble* b = scratch.bubbleAt(n.row, n.col);
                        if (b && b->getData().kind == kKindStone) {
                            removal.remove(n);
                        }
                    }
                }
            } else {
                friends = static_cast<int>(group.size()) - 1;
                stays = true;
            }
        }
    }
    ShotOutcome out = settle(grid, scratch, removal.removed(), goal);
    out.friends = friends;
    out.covers = stays && goal.kind == 0 && grid.itemAt(cell.row, cell.col);
    out.swallowedLives = swallowed;
    out.primesGem = primes;
    return out;
}

stage::Vec2 ShotPlanner::launchPoint(const MapLayer& board, const Bubble& shot) {
    if (const b2Body* body = shot.GetBody()) {
        return toDesign(body->GetPosition());
    }
    return board.getReadyPos(1);
}

float ShotPlanner::score(const ShotOutcome& o, int lowestRowBefore) {
    float s = kPerPopped * static_cast<float>(o.popped) + kPerCutOff * static_cast<float>(o.cutOff) +
              kPerGoal * static_cast<float>(o.goal) + kPerFriend * static_cast<float>(o.friends);
    if (o.covers) {
        s -= kCoverPenalty;
    }
    if (o.swallowedLives > 0) {
        s = s / static_cast<float>(o.swallowedLives) - kSwallowedPenalty;
    }
    if (o.primesGem) {
        s += kPerPrimedGem;
    }
    s -= kPerRowLower * static_cast<float>(std::max(0, o.lowestRow - lowestRowBefore));
    return s;
}

namespace {

// One bubble the fan is played for, loaded as booster.
struct Candidate {
    Bubble* shot = nullptr;
    Booster booster = Booster::None;
};

// The best shot of each candidate over the fan of aims; an absent candidate gives an invalid shot.
std::array<PlannedShot, 2> bestOverTheFan(const MapLayer& board, const ShotGoal& goal,
                                          const std::array<Candidate, 2>& candidates) {
    const stage::Vec2 from = ShotPlanner::launchPoint(board, *candidates[0].shot);
    const float ceiling = ceilingOf(board);
    const std::vector<stage::Vec2> obstacles = ShotPlanner::obstaclesBelowCeiling(board);
    const int lowestBefore = lowestRow(board.grid());
    const bool fireball = candidates[0].booster == Booster::Fireball;
    // Each candidate's next shot is the other ready bubble.
    std::array<ShotGoal, 2> goals{goal, goal};
    const Bubble* waiting = board.launcher().getWaitingBubble();
    const Bubble* next[2] = {waiting != candidates[0].shot ? waiting : nullptr, candidates[0].shot};
    for (std::size_t k = 0; k < 2; ++k) {
        goals[k].nextColour = next[k] ? next[k]->getColorNumber() : -1;
    }

    struct Aim {
        float angle;
        float score[2];
        RowCol cell;
    };
    std::vector<Aim> aims;
    // Outcomes repeat for neighbouring angles: one evaluation per (shot, cell, touched cell).
    std::map<std::tuple<int, int, int, int, int>, float> memo;
    // A fireball burns on through what it meets, so its outcome changes slowly with the aim; each
    // of its aims costs a trace per bubble burnt.
    const float aimStep = fireball ? kFireballAimStep : kAimStep;
    for (float a = kLowestAim; a <= kPi - kLowestAim; a += aimStep) {
        Aim aim{a, {0.0f, 0.0f}, {}};
        if (fireball) {
            aim.score[0] = fireballScore(board, from, a, goal, lowestBefore);
            aims.push_back(aim);
            continue;
        }
        const ShotTrace trace = LineContainer::traceShot(from, a, obstacles, ceiling, kFrameFlight);
        const RowCol cell = attachCellAt(board, trace.end);
        const RowCol hit = touchedCellNear(board, cell, trace.end);
        aim.cell = cell;
        for (int k = 0; k < 2; ++k) {
            const Candidate& c = candidates[static_cast<std::size_t>(k)];
            if (!c.shot) {
                continue;
            }
            const auto key = std::make_tuple(k, cell.row, cell.col, hit.row, hit.col);
            auto found = memo.find(key);
            if (found == memo.end()) {
                const ShotOutcome o = ShotPlanner::outcome(board.grid(), *c.shot, c.booster, cell, hit,
                                                           goals[static_cast<std::size_t>(k)]);
                found = memo.emplace(key, ShotPlanner::score(o, lowestBefore)).first;
            }
            aim.score[k] = found->second;
        }
        aims.push_back(aim);
    }

    // A shot whose neighbours in the fan also work survives the launcher's small wobble.
    std::array<PlannedShot, 2> best;
    for (int k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < aims.size() && candidates[static_cast<std::size_t>(k)].shot; ++i) {
            const float left = aims[i > 0 ? i - 1 : i].score[k];
            const float right = aims[i + 1 < aims.size() ? i + 1 : i].score[k];
            const float s = 0.5f * aims[i].score[k] + 0.25f * (left + right);
            PlannedShot& b = best[static_cast<std::size_t>(k)];
            if (!b.valid || s > b.score) {
                b = {aims[i].angle, k == 1, s, aims[i].cell, true};
            }
        }
    }
    return best;
}

} // namespace

PlannedShot ShotPlanner::plan(const MapLayer& board, const ShotGoal& goal, bool maySwap) {
    const Launcher& launcher = board.launcher();
    Bubble* current = launcher.getCurrentShot();
    if (!current) {
        return {};
    }
    Bubble* waiting = launcher.getWaitingBubble();
    const Booster booster = boosterOf(*current);
    // The launcher will not swap a booster away.
    if (!maySwap || booster != Booster::None || waiting == current) {
        waiting = nullptr;
    }
    const std::array<PlannedShot, 2> best =
        bestOverTheFan(board, goal, {Candidate{current, booster}, Candidate{waiting, Booster::None}});
    if (best[1].valid && best[1].score > best[0].score + kSwapMargin) {
        return best[1];
    }
    return best[0];
}

PlannedShot ShotPlanner::planBooster(const MapLayer& board, const ShotGoal& goal, Booster booster) {
    Bubble* current = board.launcher().getCurrentShot();
    if (!current) {
        return {};
    }
    return bestOverTheFan(board, goal, {Candidate{current, booster}, Candidate{}})[0];
}
