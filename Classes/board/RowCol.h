#pragma once
// Cell addresses of the hanging field. The field is hexagonally packed: every odd row is shifted
// right by half a cell and holds one cell less, so a cell touches at most six others.

#include <vector>

/// A grid cell: row 0 is the top row, column 0 the leftmost cell; (-1, -1) is "not on the grid".
struct RowCol {
    int row = -1;
    int col = -1;

    constexpr bool operator==(const RowCol& o) const { return row == o.row && col == o.col; }
    constexpr bool operator!=(const RowCol& o) const { return !(*this == o); }
};

/// Rows of the field.
constexpr int kGridRows = 200;
/// Cells of an even row; odd rows have one less.
constexpr int kGridColumns = 11;

/// Cells in row: 11 on even rows, 10 on odd rows.
constexpr int columnsInRow(int row) {
    return kGridColumns - (row & 1);
}

/// Whether (row, col) is a cell of the field.
constexpr bool IsValidPos(int row, int col) {
    return row >= 0 && col >= 0 && row < kGridRows && col < columnsInRow(row);
}

/// Calls visit(RowCol) with each valid neighbour of the cell c in the fixed order the flood fills
/// rely on: left, right, above, below, then the diagonal above and below. Builds no list: the
/// searches of the rules visit every bubble of a field a thousand strong in one frame.
template <class Visit> void forEachNeighbour(const RowCol& c, Visit visit) {
    // The shifted odd rows meet the rows around them one column further right.
    const int diagonalCol = (c.row & 1) ? c.col + 1 : c.col - 1;
    const RowCol candidates[] = {
        {c.row, c.col - 1}, {c.row, c.col + 1},       {c.row - 1, c.col},
        {c.row + 1, c.col}, {c.row - 1, diagonalCol}, {c.row + 1, diagonalCol},
    };
    for (const RowCol& n : candidates) {
        if (IsValidPos(n.row, n.col)) {
            visit(n);
        }
    }
}

/// Appends the valid neighbours of (row, col) to out (not cleared) in forEachNeighbour's order;
/// nothing when (row, col) itself is not a cell.
void GetAround(int row, int col, std::vector<RowCol>& out);
