#pragma once
// The board's cells: which bubble and which bottom item sits on each cell of the 200 x 11 field,
// the bubbles in the order they joined it, and the vertical offset the scrolling gives the field.
// Every pointer here is non-owning: the nodes belong to the scene graph.

#include "board/RowCol.h"
#include "stage/Geometry.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

class Bubble;
class BubbleDown;

/// The occupancy of the field and the searches the rules, the aim line and the launcher make on it.
class BubbleGrid {
public:
    /// An empty field for a window windowHeight design units tall, field offset 0.
    explicit BubbleGrid(float windowHeight);
    /// A copy of the cells and the list; the copy makes its own index only once it removes a
    /// bubble (the shot planners copy a field for every aim they weigh and never do).
    BubbleGrid(const BubbleGrid& other);
    BubbleGrid& operator=(const BubbleGrid& other);
    BubbleGrid(BubbleGrid&&) = default;
    BubbleGrid& operator=(BubbleGrid&&) = default;
    ~BubbleGrid() = default;

    /// The bubble on (row, col), or null (also for cells outside the field).
    Bubble* bubbleAt(int row, int col) const { return IsValidPos(row, col) ? cells_[row][col] : nullptr; }
    /// Puts bubble (null empties) on (row, col); the cell must be valid.
    void setBubble(int row, int col, Bubble* bubble);
    /// The bottom item on (row, col), or null (also for cells outside the field).
    BubbleDown* itemAt(int row, int col) const { return IsValidPos(row, col) ? items_[row][col] : nullptr; }
    /// Puts item (null empties) on (row, col); the cell must be valid.
    void setItem(int row, int col, BubbleDown* item);

    /// Every bubble on the field, in the order it was added.
    const std::vector<Bubble*>& bubbles() const;
    /// Appends bubble to the bubble list.
    void addToList(Bubble* bubble);
    /// Takes the first entry equal to bubble out of the list; false when it was not there. Constant
    /// time once the list's index is made (at the first removal): a cut-off branch takes dozens out
    /// of a list of a thousand or more in one frame.
    bool removeFromList(Bubble* bubble);
    /// Makes the list's index now rather than at the first removal: the board in play does so once
    /// its field is set up, so that the first pop of a level does not index a field of two
    /// thousand bubbles in the frame of the shot. Nothing when the index is made.
    void makeIndexNow();

    float getFieldOffset() const { return fieldOffset_; }
    void setFieldOffset(float offset) { fieldOffset_ = offset; }
    float getWindowHeight() const { return windowHeight_; }

    /// Centre of (row, col) with the field offset included (the physics position of a grid bubble).
    stage::Vec2 cellPosition(int row, int col) const;
    /// The empty cell nearest to (x, y) as (width = row, height = column). Ties go to the cell met
    /// last scanning rows then columns upwards; a full field gives (0, 0).
    stage::Size nearestEmptyCell(int x, int y) const;
    /// The first row from the top without any bubble; 0 when every row holds one.
    int firstEmptyRow() const;

private:
    float windowHeight_;
    float fieldOffset_ = 0.0f;
    std::array<std::array<Bubble*, kGridColumns>, kGridRows> cells_{};
    std::array<std::array<BubbleDown*, kGridColumns>, kGridRows> items_{};
    // Removal leaves a hole (null) in bubbles_; the holes are closed up, in one pass that keeps the
    // order, the next time the list is read or when they outnumber the bubbles.
    void closeHoles() const;
    // Makes entries_ from the list, which has no holes then.
    void makeIndex();

    // Where a bubble's first entry in bubbles_ is, and how many entries it has (a bubble listed
    // twice is a caller's slip the list has always tolerated).
    struct Entry {
        std::size_t first = 0;
        int count = 0;
    };

    mutable std::vector<Bubble*> bubbles_;
    mutable std::unordered_map<const Bubble*, Entry> entries_; // only while indexed_
    mutable std::size_t holes_ = 0;                            // only while indexed_
    bool indexed_ = false;
};
