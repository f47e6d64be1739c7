/*
 * Collects a cell's neighbours into a list through forEachNeighbour's visitor.
 */
#include "board/RowCol.h"

void GetAround(int row, int col, std::vector<RowCol>& out) {
    if (!IsValidPos(row, col)) {
        return;
    }
    forEachNeighbour(RowCol{row, col}, [&out](const RowCol& n) { out.push_back(n); });
}
