#pragma once
// Colours with 8-bit channels.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stage {

/// An opaque RGB colour.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// An RGB colour with opacity (alpha 0 transparent, 255 opaque).
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

/// The tint a node draws with: its colour, and its opacity (0..1) as alpha.
inline Color4B tintOf(const Color3B& color, float opacity) {
    const float alpha = std::clamp(opacity, 0.0f, 1.0f) * 255.0f;
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(alpha))};
}

} // namespace stage
