#pragma once
// Strict reading of the numbers and "{x,y}" points that property lists carry as text. Shape files
// are authored by hand as well as exported, so a typo must be caught rather than read as zero.

#include "stage/Geometry.h"

#include <string_view>

namespace stage {

/// Reads a whole decimal number ("32", "-1.5", "2e3"; spaces around allowed); false when the text
/// holds anything else or the value does not fit a finite float.
[[nodiscard]] bool parseNumberText(std::string_view text, float& out);

/// Reads a point written as "{x,y}" (spaces allowed around every part); false on any other text.
[[nodiscard]] bool parsePointText(std::string_view text, Vec2& out);

} // namespace stage
