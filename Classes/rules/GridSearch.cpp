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

// Every cell of the field, top to bottom and left to right, that keep accepts.
template <class Keep> std::vector<RowCol> cellsWhere(Keep keep) {
    std::vector<RowCol> cells;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (keep(RowCol{row, col})) {
                cells.push_back(RowCol{row, col});
            }
        }
    }
    return cells;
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
    auto attached = [&](const RowCol& c) {
        const Bubble* b = grid.bubbleAt(c.row, c.col);
        return b && !b->getIsWaitRemove() && !b->getIsRemoving();
    };
    // Only which cells the top reaches matters, not the order they are met in: one walk from the
    // whole top row with a stack, each attached bubble taken once, instead of a search per bubble.
    // The stack holds each cell at most once, so it fits a fixed array of cell numbers on the call
    // stack: a heap block that size, asked for in the frame that frees a cut-off block's nodes, made
    // the allocator sort all of that freed memory first.
    CellSet linked;
    std::array<std::uint16_t, static_cast<std::size_t>(kGridRows * kGridColumns)> stack;
    std::size_t depth = 0;
    auto push = [&](const RowCol& c) {
        linked.insert(c);
        stack[depth++] = static_cast<std::uint16_t>(c.row * kGridColumns + c.col);
    };
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (attached(RowCol{0, col})) {
            push(RowCol{0, col});
        }
    }
    if (depth == 0) {
        // Nothing hangs from the top any more: the whole field goes.
        return cellsWhere(attached);
    }
    while (depth > 0) {
        const int cell = stack[--depth];
        forEachNeighbour(RowCol{cell / kGridColumns, cell % kGridColumns}, [&](const RowCol& n) {
            if (!linked.contains(n) && attached(n)) {
                push(n);
            }
        });
    }
    return cellsWhere([&](const RowCol& c) { return grid.bubbleAt(c.row, c.col) && !linked.contains(c); });
}
