#pragma once
// Screenshots: a frame read back from a renderer, written as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

/// Writes rgba (width x height, top row first) as an opaque PNG at path: what blending left in the
/// alpha channel is no part of a screen, and an image viewer would show it as a paler frame than
/// the player saw. False (and a log line naming the file) when the file cannot be written.
[[nodiscard]] bool writeScreenPng(const std::string& path, int width, int height,
                                  std::vector<std::uint8_t>& rgba);

} // namespace stage
