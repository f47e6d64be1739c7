#pragma once
// One row of a TableView. The data source fills cells; the table places them and, when a cell
// scrolls out of view, keeps it for the data source to take back with TableView::dequeueCell().

#include "stage/Node.h"

namespace stage {

/// Index of a cell that is not showing a row.
constexpr int kNoCellIndex = -1;

/// A row of a table view; put the row's nodes into it as children.
class TableViewCell : public Node {
public:
    /// A new, empty cell.
    static TableViewCell* create();

    /// The row the cell shows, or kNoCellIndex while it waits to be reused.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    /// Marks the cell as showing no row.
    void reset() { idx_ = kNoCellIndex; }

private:
    int idx_ = kNoCellIndex;
};

} // namespace stage
