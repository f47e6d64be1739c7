#include "board/BubbleGrid.h"

#include "board/GridGeometry.h"

#include <algorithm>
#include <cassert>
#include <limits>

BubbleGrid::BubbleGrid(float windowHeight) : windowHeight_(windowHeight) {}

void BubbleGrid::setBubble(int row, int col, Bubble* bubble) {
    assert(IsValidPos(row, col) && "setBubble needs a cell of the field");
    if (IsValidPos(row, col)) {
        cells_[row][col] = bubble;
    }
}

void BubbleGrid::setItem(int row, int col, BubbleDown* item) {
    assert(IsValidPos(row, col) && "setItem needs a cell of the field");
    if (IsValidPos(row, col)) {
        items_[row][col] = item;
    }
}

void BubbleGrid::addToList(Bubble* bubble) {
    assert(bubble && "only bubbles go into the bubble list");
    if (bubble) {
        bubbles_.push_back(bubble);
    }
}

bool BubbleGrid::removeFromList(Bubble* bubble) {
    auto it = std::find(bubbles_.begin(), bubbles_.end(), bubble);
    if (it == bubbles_.end()) {
        return false;
    }
    bubbles_.erase(it);
    return true;
}

stage::Vec2 BubbleGrid::cellPosition(int row, int col) const {
    return cellCentre(row, col, windowHeight_, fieldOffset_);
}

stage::Size BubbleGrid::nearestEmptyCell(int x, int y) const {
    const stage::Vec2 point{static_cast<float>(x), static_cast<float>(y)};
    float best = std::numeric_limits<float>::max();
    stage::Size result{0.0f, 0.0f};
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (cells_[row][col]) {
                continue;
            }
            const float distance = cellPosition(row, col).distance(point);
            // "<=" hands ties to the cell met last, which the attach rule has always relied on.
            if (distance <= best) {
                best = distance;
                result = stage::Size{static_cast<float>(row), static_cast<float>(col)};
            }
        }
    }
    return result;
}

int BubbleGrid::firstEmptyRow() const {
    for (int row = 0; row < kGridRows; ++row) {
        bool empty = true;
        for (int col = 0; col < columnsInRow(row) && empty; ++col) {
            empty = cells_[row][col] == nullptr;
        }
        if (empty) {
            return row;
        }
    }
    return 0;
}
