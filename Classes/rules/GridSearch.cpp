#include "rules/GridSearch.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"

#include <array>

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
    std::vector<RowCol> around;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        around.clear();
        GetAround(cells[i].row, cells[i].col, around);
        for (const RowCol& n : around) {
            if (!seen.contains(n) && takes(n)) {
                seen.insert(n);
                cells.push_back(n);
            }
        }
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
    std::vector<RowCol> linked;
    CellSet seen;
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (attached(RowCol{0, col})) {
            linked.push_back(RowCol{0, col});
            seen.insert(linked.back());
        }
    }
    if (linked.empty()) {
        // Nothing hangs from the top any more: the whole field goes.
        return cellsWhere(attached);
    }
    growBreadthFirst(linked, seen, attached);
    return cellsWhere([&](const RowCol& c) { return grid.bubbleAt(c.row, c.col) && !seen.contains(c); });
}
