#pragma once
// Any part of a picture stretched the way SDL's software renderer stretches with its linear filter
// (SDL 2.26 on SSE2: 7-bit weights, the rows blended first and both blends rounded down together),
// so that a stretch too large to keep can be drawn from its picture region by region, with the same
// pixels the whole stretch would have there. The renderer checks the match against SDL once before
// it relies on it.

#include <cstdint>
#include <vector>

namespace stage {

/// How a picture of sourceWidth x sourceHeight pixels maps onto width x height stretched pixels.
class LinearStretch {
public:
    /// All sizes at least 1.
    LinearStretch(int sourceWidth, int sourceHeight, int width, int height);

    /// Writes the stretched pixels [x, x + w) x [y, y + h) (inside the stretch) to out, row after row
    /// outPitch bytes apart. source is the picture's first pixel, its rows sourcePitch bytes apart;
    /// pixels are four bytes, each blended on its own, so the channel order does not matter.
    void draw(const std::uint8_t* source, int sourcePitch, int x, int y, int w, int h, std::uint8_t* out,
              int outPitch);

    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // One stretched row or column: its first source line, the next one, and the weight of the next.
    struct Tap {
        int first;
        int second;
        int weight; // of 128
    };
    static std::vector<Tap> taps(int sourceCount, int count);

    int sourceWidth_;
    int sourceHeight_;
    int width_;
    int height_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<std::uint16_t> blended_; // a row's source columns blended with the next row
};

} // namespace stage
