#include "rules/GridSearch.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"

#include <array>
#include <cstdint>

namespace {

// Cells already met by a search.
class CellSet {
public:
    bool contains(const RowCol& c) const {
        return seen_[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)];
    }
    void insert(const RowCol& c) {
        seen_[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] = true;
    }

private:
    std::array<std::array<bool, kGridColumns>, kGridRows> seen_{};
};

// Grows cells (all of them in seen) breadth first: each neighbour of a listed cell that takes and
// that is not listed yet is appended, in neighbour order.
template <class Takes> void growBreadthFirst(std::vector<RowCol>& cells, CellSet& seen, Takes takes) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        forEachNeighbour(cells[i], [&](const RowCol& n) {
            if (!seen.contains(n) && takes(n)) {
                seen.insert(n);
                cells.push_back(n);
            }
        });
    }
}

} // namespace

std::vector<RowCol> sameKeyGroup(const BubbleGrid& grid, RowCol start, const std::string& key) {
    std::vector<RowCol> group;
    if (!IsValidPos(start.row, start.col)) {
        return group;
    }
    CellSet seen;
    group.push_back(start);
    seen.insert(start);
    growBreadthFirst(group, seen, [&](const RowCol& n) {
        const Bubble* b = grid.bubbleAt(n.row, n.col);
        return b && b->getData().key == key;
    });
    return group;
}

std::vector<RowCol> cutOffCells(const BubbleGrid& grid) {
    // Only which cells the top reaches matters, not the order they are met in, and a row is at most
    // eleven cells: the search spreads whole rows at once as bit masks, a row through its own
    // bubbles and from there into the rows above and below, until nothing more is reached. A cut
    // frame searches a field a thousand bubbles strong several times; a walk from cell to cell
    // looked at each bubble's six neighbours one by one.
    using Mask = std::uint16_t;
    std::array<Mask, kGridRows> attached{};
    std::array<Mask, kGridRows> held{};
    int lastRow = -1; // the last row holding any bubble
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (const Bubble* b = grid.bubbleAt(row, col)) {
                const Mask bit = static_cast<Mask>(1u << col);
                held[static_cast<std::size_t>(row)] |= bit;
                if (!b->getIsWaitRemove() && !b->getIsRemoving()) {
                    attached[static_cast<std::size_t>(row)] |= bit;
                }
                lastRow = row;
            }
        }
    }
    auto cellsOf = [&](const std::array<Mask, kGridRows>& masks, const std::array<Mask, kGridRows>& except) {
        std::vector<RowCol> cells;
        for (int row = 0; row <= lastRow; ++row) {
            const auto r = static_cast<std::size_t>(row);
            const unsigned mask = masks[r] & ~static_cast<unsigned>(except[r]);
            for (int col = 0; mask >> col; ++col) {
                if (mask & (1u << col)) {
                    cells.push_back(RowCol{row, col});
                }
            }
        }
        return cells;
    };
    std::array<Mask, kGridRows> linked{};
    if (attached[0] == 0) {
        // Nothing hangs from the top any more: the whole field goes.
        return cellsOf(attached, linked);
    }
    // Rows whose reach has grown and must be spread again; each row is listed at most once.
    std::array<std::uint8_t, kGridRows> listed{};
    std::array<std::uint8_t, kGridRows> pending;
    std::size_t count = 0;
    linked[0] = attached[0];
    pending[count++] = 0;
    listed[0] = 1;
    while (count > 0) {
        const int row = pending[--count];
        const auto r = static_cast<std::size_t>(row);
        listed[r] = 0;
        unsigned reach = linked[r];
        for (unsigned wider = reach;; reach = wider) {
            wider = (reach | reach << 1 | reach >> 1) & attached[r];
            if (wider == reach) {
                break;
            }
        }
        linked[r] = static_cast<Mask>(reach);
        // The shifted odd rows meet the rows around them one column further right.
        const unsigned touched = (row & 1) ? reach | reach << 1 : reach | reach >> 1;
        for (const int next : {row - 1, row + 1}) {
            if (next < 0 || next > lastRow) {
                continue;
            }
            const auto n = static_cast<std::size_t>(next);
            const auto more = static_cast<Mask>(touched & attached[n] & ~static_cast<unsigned>(linked[n]));
            if (more) {
                linked[n] |= more;
                if (!listed[n]) {
                    listed[n] = 1;
                    pending[count++] = static_cast<std::uint8_t>(next);
                }
            }
        }
    }
    return cellsOf(held, linked);
}
