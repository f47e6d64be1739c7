#pragma once
// The loading picture both loading screens show: the background stretched over an area, the
// "loading" caption and a spinner turning a quarter every half second, both in their own shape.

#include "stage/Geometry.h"

namespace stage {
class Node;
class Sprite;
} // namespace stage

/// Node tag of the menu scene's loading picture.
constexpr int kLoadingPictureTag = 2233;

/// The background picture scaled to fill area exactly, holding the caption, then extra (when not
/// null), then the spinner, placed at points of the picture's own coordinates against windowHeight
/// but drawn unstretched. Null (and the texture cache's log line) when the background picture is
/// missing.
stage::Sprite* createLoadingPicture(stage::Size area, float windowHeight, stage::Node* extra = nullptr);
