#pragma once
// The game's random numbers come from lrand48, so a seed (srand48) replays a game exactly.

/// A uniform number in [0, 1) from lrand48, in single precision (it may round up to 1).
float uniformRandom();

/// The index ⌊u x count⌋ of a list of count elements, 0 when u rounded up to 1.
int randomIndex(int count);
