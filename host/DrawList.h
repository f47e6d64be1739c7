#pragma once
// The list of a run's random draws, one site name a line in the order they came (board/Random.h):
// the test suite keeps one for a recorded game, so that a draw added, dropped or moved shows by the
// name of its site instead of as a replay or a bot's win that no longer holds.

#include "board/Random.h"

#include <string>
#include <vector>

/// The draw list's text for sites: a comment line, then one site name a line.
[[nodiscard]] std::string drawListText(const std::vector<DrawSite>& sites);
/// Writes sites to path as drawListText; false with one log line naming the file when it fails.
[[nodiscard]] bool writeDrawList(const std::string& path, const std::vector<DrawSite>& sites);
