#pragma once
// The numbers that pop up where points were won: they swell, rise and fade.

#include "stage/Geometry.h"

#include <vector>

namespace stage {
class Node;
}
struct SCOREPARAM;

/// Shows value at position on layer (z-order 33) in the first style whose limit is at least value
/// (the last style above all limits); nothing without styles or without the style's digits.
void showScoreLabel(stage::Node* layer, int value, const stage::Vec2& position,
                    const std::vector<const SCOREPARAM*>& styles);
