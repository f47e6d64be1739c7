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

/// Reads the digit pictures of styles into the texture cache while the level opens: the first
/// label of a style would otherwise read its picture from disk in the frame of the pops. A missing
/// picture is logged by the cache here and again by the label that needs it.
void preloadScoreLabelPictures(const std::vector<const SCOREPARAM*>& styles);
