#include "stage/backend/sdl/LinearStretch.h"

#include <algorithm>
#include <cassert>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
                         std::uint8_t* out, int outPitch) {
    assert(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_);
    if (w == 0) {
        return;
    }
    // Each row blends the source columns it needs once, then every stretched pixel blends two of
    // those: a picture stretched twice as wide blends its rows half as often as it has pixels.
    const int from = columns_[static_cast<std::size_t>(x)].first;
    const int to = columns_[static_cast<std::size_t>(x + w - 1)].second;
    const std::size_t channels = static_cast<std::size_t>(to - from + 1) * 4;
    blended_.resize(channels);
    std::uint16_t* blended = blended_.data();
    for (int row = 0; row < h; ++row) {
        const Tap& across = rows_[static_cast<std::size_t>(y + row)];
        const std::uint8_t* top = source + static_cast<std::ptrdiff_t>(across.first) * sourcePitch + 4 * from;
        const std::uint8_t* bottom =
            source + static_cast<std::ptrdiff_t>(across.second) * sourcePitch + 4 * from;
        const unsigned down = static_cast<unsigned>(across.weight);
        const unsigned up = 128 - down;
        for (std::size_t i = 0; i < channels; ++i) {
            blended[i] = static_cast<std::uint16_t>(top[i] * up + bottom[i] * down);
        }
        std::uint8_t* pixel = out + static_cast<std::ptrdiff_t>(row) * outPitch;
        const Tap* tap = columns_.data() + x;
        int column = 0;
        // Both blends at full precision, then rounded down once, as SDL's SSE2 path does.
#if defined(__SSE2__)
        // Two pixels at a time, their four channels at once: each pair of blended channels (the
        // left source column's and the right one's) times its pair of weights.
        const auto blend = [&](const Tap& t) {
            const __m128i pairs = _mm_unpacklo_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + 4 * (t.first - from))),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + 4 * (t.second - from))));
            const __m128i weights = _mm_set1_epi32(t.weight << 16 | (128 - t.weight));
            return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
        };
        for (; column + 1 < w; column += 2, pixel += 8) {
            const __m128i words = _mm_packs_epi32(blend(tap[column]), blend(tap[column + 1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(words, words));
        }
#endif
        for (; column < w; ++column, pixel += 4) {
            const std::uint16_t* left = blended + 4 * (tap[column].first - from);
            const std::uint16_t* right = blended + 4 * (tap[column].second - from);
            const unsigned rightWeight = static_cast<unsigned>(tap[column].weight);
            const unsigned leftWeight = 128 - rightWeight;
            for (int c = 0; c < 4; ++c) {
                pixel[c] = static_cast<std::uint8_t>((left[c] * leftWeight + right[c] * rightWeight) >> 14);
            }
        }
    }
}

} // namespace stage
