#include "board/RowCol.h"

void GetAround(int row, int col, std::vector<RowCol>& out) {
    if (!IsValidPos(row, col)) {
        return;
    }
    // The shifted odd rows meet the rows around them one column further right.
    const int diagonalCol = (row & 1) ? col + 1 : col - 1;
    const RowCol candidates[] = {
        {row, col - 1}, {row, col + 1},         {row - 1, col},
        {row + 1, col}, {row - 1, diagonalCol}, {row + 1, diagonalCol},
    };
    for (const RowCol& c : candidates) {
        if (IsValidPos(c.row, c.col)) {
            out.push_back(c);
        }
    }
}
