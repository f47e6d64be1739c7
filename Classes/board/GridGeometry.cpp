/*
 * Maps a cell to layer coordinates: x grows with the column, y falls with the row and rises with
 * the field offset.
 */
#include "board/GridGeometry.h"

stage::Vec2 cellCentre(int row, int col, float windowHeight, float fieldOffset) {
    // Row 1, column 2 gives 130 + 32.5 + 32.5 + 2.5 = 197.5.
    const double x = kCellPitch * col + kHalfPitch + kHalfPitch * (row % 2) + kLeftMargin;
    const double y = static_cast<double>(windowHeight) - (kHalfPitch + kCellPitch * kRowFactor * row) +
                     static_cast<double>(fieldOffset);
    return {static_cast<float>(x), static_cast<float>(y)};
}
