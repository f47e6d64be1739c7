#pragma once
// Digests of what a run leaves behind, which a replay must leave exactly the same: the stored
// profile, and the board of the running level. Each is a 64-bit FNV-1a hash, in hex, of a text
// that lists what it covers, so that a one-point difference anywhere changes it.

#include <string>

/// The text the profile digest is taken of: coins, unlocked level, skill counts, and the stars,
/// score and high score of every level that has any.
std::string profileText();

/// The text the board digest is taken of: the level's score and shots left, the field offset, the
/// launcher's bubbles and every bubble of the grid with its cell, key and kind; "none" when no
/// level runs.
std::string boardText();

/// The 16 hex digits of text's hash.
std::string digestOf(const std::string& text);
