#pragma once
// Where the cells of the field lie in the board layer. The constants are part of the game's feel:
// the rules, the aim line and the scrolling all measure with exactly these.

#include "stage/Geometry.h"

/// Distance between the centres of two cells of a row (the bubble diameter).
constexpr double kCellPitch = 65.0;
/// Half a cell: the shift of odd rows and the top margin.
constexpr double kHalfPitch = 32.5;
/// Gap between the left edge of the playing area and the first cell.
constexpr double kLeftMargin = 2.5;
/// Row pitch over cell pitch. Slightly below sqrt(3)/2, and the game's layout depends on it.
constexpr double kRowFactor = 0.8657598394923444;
/// Vertical distance between two rows.
constexpr double kRowPitch = kCellPitch * kRowFactor;
/// How close an aim point may come to a hanging bubble before the aim line stops.
constexpr float kClearanceRadius = 51.5f;

/// Centre of cell (row, col) for a window windowHeight design units tall, with the field moved up
/// by fieldOffset. Computed in double precision; odd negative rows shift left (C remainder).
stage::Vec2 cellCentre(int row, int col, float windowHeight, float fieldOffset);
