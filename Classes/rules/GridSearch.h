#pragma once
// The two searches of the field the rules are built on: the group of same-key bubbles a bubble
// belongs to, and the bubbles that nothing links to the top row any more. The group grows breadth
// first through the neighbour cells, in the fixed neighbour order; for the cut-off bubbles only
// which cells the top reaches matters, not the order they are met in.

#include "board/RowCol.h"

#include <string>
#include <vector>

class BubbleGrid;

/// The cells of the same-key group start belongs to: start first, then, breadth first, every
/// neighbour holding a bubble whose type key is key (nothing else is looked at). Empty when start
/// is not a cell of the field.
std::vector<RowCol> sameKeyGroup(const BubbleGrid& grid, RowCol start, const std::string& key);

/// The cells whose bubbles must leave the grid, top to bottom and left to right: every bubble that
/// no chain of attached bubbles (neither waiting for removal nor removing) links to row 0; when
/// row 0 holds no attached bubble, every attached bubble.
std::vector<RowCol> cutOffCells(const BubbleGrid& grid);
