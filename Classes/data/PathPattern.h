#pragma once
// File names that carry a number, such as "Level/Level_%d.json" or "Bubble/baoshi/baoshi_%d.ExportJson".
// Patterns come from data files, so they are filled in here rather than handed to printf.

#include <optional>
#include <string>

/// Longest path a pattern may give (the game's path buffers hold 64 bytes with the terminator).
constexpr std::size_t kMaxPatternPathLength = 63;

/// pattern with every "%d" replaced by number and "%%" by "%"; any other text stays as it is.
/// Empty (and one log line naming the pattern) when the result is longer than kMaxPatternPathLength.
std::optional<std::string> formatPathPattern(const std::string& pattern, int number);
