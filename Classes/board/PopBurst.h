#pragma once
// The burst a popping bubble leaves behind: a flash in its colour and a ring of shards that fly out
// and fade. It is only a picture: it lives on the board beside the field, holds no tag the rules
// wait for and ends by itself, so a pop lasts as long for the rules with it as without it.

#include "stage/Color.h"
#include "stage/Geometry.h"

#include <string>

namespace stage {
class Node;
}

/// How long a burst stays on the board, in seconds.
constexpr float kPopBurstSeconds = 0.4f;
/// The number of shards a burst throws.
constexpr int kPopBurstShards = 8;

/// The colour of a burst for a bubble's colour number (BUBBLE_DATA::color, "1" red … "6" orange);
/// warm white for any other (the special bubbles, which have none).
stage::Color3B popBurstColour(const std::string& colourNumber);

/// Adds a burst in colour centred at position (board space) to board, above the field. Without
/// its pictures the burst shows nothing and still ends on time.
void playPopBurst(stage::Node* board, const stage::Vec2& position, const stage::Color3B& colour);

/// Loads the burst's pictures into the director's texture cache; the cache reports a missing one.
void preloadPopBurst();
