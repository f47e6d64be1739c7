#pragma once
// Which of the level's shot types the launcher may load: those still present near the bottom of
// the field, so the player is not handed colours that can match nothing.

#include "data/LevelData.h"

#include <vector>

class BubbleGrid;

/// The candidates (flags set) whose type occurs in the eight rows above the first empty row, in
/// candidate order; all of them (flags clear) when none does.
std::vector<ObjChance> availableShotTypes(const BubbleGrid& grid, const std::vector<ObjChance>& candidates);
