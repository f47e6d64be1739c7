/*
 * Keeps two views of the field that do not update each other: the cell arrays, written by
 * setBubble and setItem, and the bubble list, changed by addToList and removeFromList. A caller
 * that places or removes a bubble has to update both. Removal nulls the list slot found through
 * the index, and closeHoles squeezes the nulls out later, when bubbles() is read or when an append
 * finds too many of them. Until the index exists the list has no holes.
 */
#include "board/BubbleGrid.h"

#include "board/GridGeometry.h"

#include <cassert>
#include <limits>

BubbleGrid::BubbleGrid(float windowHeight) : windowHeight_(windowHeight) {}

// Reads other.bubbles() rather than other.bubbles_, so the holes are closed first and the copy
// starts with a list free of nulls. That fits its own indexed_ of false and holes_ of 0.
BubbleGrid::BubbleGrid(const BubbleGrid& other)
    : windowHeight_(other.windowHeight_), fieldOffset_(other.fieldOffset_), cells_(other.cells_),
      items_(other.items_), bubbles_(other.bubbles()) {}

BubbleGrid& BubbleGrid::operator=(const BubbleGrid& other) {
    // The temporary below is an rvalue, so the inner assignment picks the defaulted move operator
    // and does not recurse.
    if (this != &other) {
        *this = BubbleGrid(other);
    }
    return *this;
}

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

const std::vector<Bubble*>& BubbleGrid::bubbles() const {
    if (holes_ > 0) {
        closeHoles();
    }
    return bubbles_;
}

void BubbleGrid::addToList(Bubble* bubble) {
    assert(bubble && "only bubbles go into the bubble list");
    if (!bubble) {
        return;
    }
    if (indexed_) {
        // Has to come before bubbles_.size() is taken as the new position, since closing holes
        // shortens the list. With 10 slots, 6 holes trigger it and 5 do not.
        if (holes_ > bubbles_.size() / 2) {
            closeHoles();
        }
        Entry& entry = entries_[bubble];
        if (entry.count++ == 0) {
            entry.first = bubbles_.size();
        }
    }
    bubbles_.push_back(bubble);
}

void BubbleGrid::makeIndex() {
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        Entry& entry = entries_[bubbles_[i]];
        if (entry.count++ == 0) {
            entry.first = i;
        }
    }
    indexed_ = true;
}

void BubbleGrid::makeIndexNow() {
    if (!indexed_) {
        makeIndex();
    }
}

bool BubbleGrid::removeFromList(Bubble* bubble) {
    if (!indexed_) {
        makeIndex();
    }
    const auto it = entries_.find(bubble);
    if (it == entries_.end()) {
        return false;
    }
    Entry& entry = it->second;
    // A null instead of an erase keeps all other positions in the index valid.
    bubbles_[entry.first] = nullptr;
    ++holes_;
    if (--entry.count == 0) {
        entries_.erase(it);
        return true;
    }
    // Listed more than once: the next entry becomes the first.
    std::size_t next = entry.first + 1;
    // Needs no bounds check: count is still above 0 and first was the lowest position, so another
    // entry lies further on.
    while (bubbles_[next] != bubble) {
        ++next;
    }
    entry.first = next;
    return true;
}

void BubbleGrid::closeHoles() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        Bubble* bubble = bubbles_[i];
        if (!bubble) {
            continue;
        }
        // Only a bubble's first entry touches the index. For the slots A, null, B, A, the first of
        // B goes from 2 to 1, while A keeps 0 and its second entry lands on 1 + 1 = 2. kept never
        // exceeds i, so a moved first cannot match a later i.
        if (Entry& entry = entries_.find(bubble)->second; entry.first == i) {
            entry.first = kept;
        }
        bubbles_[kept++] = bubble;
    }
    bubbles_.resize(kept);
    holes_ = 0;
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
    // Row 0 being empty gives the same result, so a caller that must tell the two apart has to
    // look at row 0.
    return 0;
}
