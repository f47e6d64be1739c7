#include "ShotPlanner.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "board/BubbleKind.h"
#include "board/GridGeometry.h"
#include "board/LineContainer.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "rules/GridSearch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
// The board refuses aims flatter than about 14 degrees; the fan keeps a little inside that.
constexpr float kLowestAim = 15.0f * kPi / 180.0f;
constexpr float kAimStep = 0.4f * kPi / 180.0f;
constexpr float kTraceStep = 4.0f;
// The shot's cell is taken from where its picture was in the frame before the contact, somewhere up
// to one frame's flight (about 27 units) short of the touching point: a shot is judged by the cells
// of three points along that stretch, so that one that only works on a lucky frame counts less.
constexpr float kSampleBack[] = {3.0f, 13.0f, 24.0f};
// The waiting bubble must be clearly better to be worth the swap.
constexpr float kSwapMargin = 5.0f;
// A fireball burns through at most this many bubbles in one flight (a guard, far above any field).
constexpr int kMaxFireballHits = 200;

// Weights of the score.
constexpr float kPerPopped = 10.0f;
constexpr float kPerCutOff = 14.0f;
constexpr float kPerGoal = 60.0f;
constexpr float kCoverPenalty = 25.0f;
constexpr float kPerFriend = 3.0f;
constexpr float kPerRowLower = 5.0f;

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
        const bool counts = (goal.kind == 0 && field.itemAt(c.row, c.col)) ||
                            (goal.kind == 1 && b->getData().key == goal.goalKey) ||
                            (goal.kind == 2 && isGemCoreCell(b));
        out.goal += counts ? 1 : 0;
    }
    out.lowestRow = lowestRow(scratch);
    return out;
}

// The occupied cell nearest to p among the cells around cell (cell included), or (-1, -1).
RowCol touchedCell(const MapLayer& board, RowCol cell, const stage::Vec2& p) {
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

RowCol cellAt(const MapLayer& board, const stage::Vec2& p) {
    const stage::Size cell = board.GetRowColByPos(static_cast<int>(p.x), static_cast<int>(p.y));
    return {static_cast<int>(cell.width), static_cast<int>(cell.height)};
}

// The ceiling a shot cannot pass: the top row (the top bar hangs just above it).
float ceilingOf(const MapLayer& board) {
    return board.getPosByRowAndCol(0, 0).y;
}

// A fireball flies on through everything but a gem: it takes every bubble its path touches.
float fireballScore(const MapLayer& board, const stage::Vec2& from, float angle,
                    std::vector<stage::Vec2> obstacles, const ShotGoal& goal, int lowestBefore) {
    const BubbleGrid& field = board.grid();
    BubbleGrid scratch = field;
    Removal removal(field, scratch);
    stage::Vec2 at = from;
    float a = angle;
    for (int hits = 0; hits < kMaxFireballHits; ++hits) {
        const ShotTrace trace = LineContainer::traceShot(at, a, obstacles, ceilingOf(board), kTraceStep);
        if (!trace.hit) {
            break;
        }
        if (trace.bounces % 2 == 1) {
            a = kPi - a;
        }
        at = trace.end;
        const RowCol touched = touchedCell(board, cellAt(board, at), at);
        const Bubble* b = touched.row >= 0 ? field.bubbleAt(touched.row, touched.col) : nullptr;
        if (!b || isGem(b)) {
            break;
        }
        removal.remove(touched);
        // What kept the path off that bubble goes with it.
        const stage::Vec2 centre = board.getPosByRowAndCol(touched.row, touched.col);
        obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(),
                                       [&](const stage::Vec2& o) { return o.distance(centre) < kHalfPitch; }),
                        obstacles.end());
    }
    return ShotPlanner::score(settle(field, scratch, removal.removed(), goal), lowestBefore);
}

} // namespace

ShotOutcome ShotPlanner::outcome(const BubbleGrid& grid, Bubble& shot, RowCol cell, RowCol hit,
                                 const ShotGoal& goal) {
    if (!IsValidPos(cell.row, cell.col)) {
        return {};
    }
    BubbleGrid scratch = grid;
    Removal removal(grid, scratch);
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    int friends = 0;
    bool stays = false;
    if (shot.getIsZhaDan()) {
        for (const RowCol& n : around) {
            if (!isGem(grid.bubbleAt(n.row, n.col))) {
                removal.remove(n);
            }
        }
    } else if (shot.getIsCaiQiu()) {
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
    } else {
        scratch.setBubble(cell.row, cell.col, &shot);
        const RowCol core = gemCoreNextTo(grid, cell);
        const Bubble* gem = core.row >= 0 ? grid.bubbleAt(core.row, core.col) : nullptr;
        if (gem && gem->getData().cellC == shot.getColorNumber()) {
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
    s -= kPerRowLower * static_cast<float>(std::max(0, o.lowestRow - lowestRowBefore));
    return s;
}

PlannedShot ShotPlanner::plan(const MapLayer& board, const ShotGoal& goal, bool maySwap) {
    const Launcher& launcher = board.launcher();
    Bubble* current = launcher.getCurrentShot();
    if (!current) {
        return {};
    }
    Bubble* waiting = launcher.getWaitingBubble();
    const bool booster = current->getIsZhaDan() || current->getIsCaiQiu() || current->getIsHuoQiu();
    // The launcher will not swap a booster away.
    if (!maySwap || booster || waiting == current) {
        waiting = nullptr;
    }
    Bubble* const shots[2] = {current, waiting};
    const stage::Vec2 from = ShotPlanner::launchPoint(board, *current);
    const std::vector<stage::Vec2> obstacles = board.getAimObstacles();
    const int lowestBefore = lowestRow(board.grid());
    const float ceiling = ceilingOf(board);

    struct Aim {
        float angle;
        float score[2];
        RowCol cell;
    };
    std::vector<Aim> aims;
    // Outcomes repeat for neighbouring angles: one evaluation per (shot, cell, touched cell).
    std::map<std::tuple<int, int, int, int, int>, float> memo;
    for (float a = kLowestAim; a <= kPi - kLowestAim; a += kAimStep) {
        Aim aim{a, {0.0f, 0.0f}, {}};
        if (current->getIsHuoQiu()) {
            aim.score[0] = fireballScore(board, from, a, obstacles, goal, lowestBefore);
            aims.push_back(aim);
            continue;
        }
        const ShotTrace trace = LineContainer::traceShot(from, a, obstacles, ceiling, kTraceStep);
        const float dx = (trace.bounces % 2 == 1 ? -1.0f : 1.0f) * std::cos(a);
        const float dy = std::sin(a);
        for (float back : kSampleBack) {
            const stage::Vec2 p{trace.end.x - dx * back, trace.end.y - dy * back};
            const RowCol cell = cellAt(board, p);
            const RowCol hit = touchedCell(board, cell, trace.end);
            if (back == kSampleBack[1]) {
                aim.cell = cell;
            }
            for (int k = 0; k < 2; ++k) {
                if (!shots[k]) {
                    continue;
                }
                const auto key = std::make_tuple(k, cell.row, cell.col, hit.row, hit.col);
                auto found = memo.find(key);
                if (found == memo.end()) {
                    found = memo.emplace(key, score(outcome(board.grid(), *shots[k], cell, hit, goal),
                                                    lowestBefore))
                                .first;
                }
                aim.score[k] += found->second / static_cast<float>(std::size(kSampleBack));
            }
        }
        aims.push_back(aim);
    }

    // A shot whose neighbours in the fan also work survives the launcher's small wobble.
    PlannedShot best[2];
    for (int k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < aims.size() && shots[k]; ++i) {
            const float left = aims[i > 0 ? i - 1 : i].score[k];
            const float right = aims[i + 1 < aims.size() ? i + 1 : i].score[k];
            const float s = 0.5f * aims[i].score[k] + 0.25f * (left + right);
            if (!best[k].valid || s > best[k].score) {
                best[k] = {aims[i].angle, k == 1, s, aims[i].cell, true};
            }
        }
    }
    if (best[1].valid && best[1].score > best[0].score + kSwapMargin) {
        return best[1];
    }
    return best[0];
}
