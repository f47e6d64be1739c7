#include "stage/backend/sdl/LinearStretch.h"

#include <algorithm>
#include <cassert>

namespace stage {

LinearStretch::LinearStretch(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), width_(width), height_(height),
      columns_(taps(sourceWidth, width)), rows_(taps(sourceHeight, height)) {
    assert(sourceWidth > 0 && sourceHeight > 0 && width > 0 && height > 0);
}

std::vector<LinearStretch::Tap> LinearStretch::taps(int sourceCount, int count) {
    // Positions in 16.16 fixed point, each stretched pixel's centre mapped back into the source and
    // rounded as SDL rounds it; before the first source centre the first line is taken whole, past
    // the last but one the last.
    const std::int64_t step = (std::int64_t{sourceCount} << 16) / count;
    const std::int64_t start = ((step * 32768 + 32768) >> 16) - 32768;
    std::vector<Tap> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t position = start + step * i;
        Tap& tap = result[static_cast<std::size_t>(i)];
        if (position < 0) {
            tap = Tap{0, 0, 0};
        } else if ((position >> 16) > sourceCount - 2) {
            tap = Tap{sourceCount - 1, sourceCount - 1, 0};
        } else {
            const int first = static_cast<int>(position >> 16);
            tap = Tap{first, first + 1, static_cast<int>((position >> 9) & 127)};
        }
    }
    return result;
}

void LinearStretch::draw(const std::uint8_t* source, int sourcePitch, int x, int y, int w, int h,
                         std::uint8_t* out, int outPitch) const {
    assert(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_);
    for (int row = 0; row < h; ++row) {
        const Tap& across = rows_[static_cast<std::size_t>(y + row)];
        const std::uint8_t* top = source + static_cast<std::ptrdiff_t>(across.first) * sourcePitch;
        const std::uint8_t* bottom = source + static_cast<std::ptrdiff_t>(across.second) * sourcePitch;
        const unsigned down = static_cast<unsigned>(across.weight);
        const unsigned up = 128 - down;
        std::uint8_t* pixel = out + static_cast<std::ptrdiff_t>(row) * outPitch;
        for (int column = 0; column < w; ++column, pixel += 4) {
            const Tap& tap = columns_[static_cast<std::size_t>(x + column)];
            const std::uint8_t* left0 = top + 4 * tap.first;
            const std::uint8_t* right0 = top + 4 * tap.second;
            const std::uint8_t* left1 = bottom + 4 * tap.first;
            const std::uint8_t* right1 = bottom + 4 * tap.second;
            const unsigned rightWeight = static_cast<unsigned>(tap.weight);
            const unsigned leftWeight = 128 - rightWeight;
            for (int c = 0; c < 4; ++c) {
                // Both blends at full precision, then rounded down once: SDL's SSE2 path.
                const unsigned left = left0[c] * up + left1[c] * down;
                const unsigned right = right0[c] * up + right1[c] * down;
                pixel[c] = static_cast<std::uint8_t>((left * leftWeight + right * rightWeight) >> 14);
            }
        }
    }
}

} // namespace stage
