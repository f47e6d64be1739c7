#pragma once
// Whether two renderers drew the same screen. Renderers differ at edges pixel by pixel (filtering,
// rounding of the blend), so the measure is coarse twice over: most pixels must lie within a few
// levels, and the mean colour of every 16x16 block must too: a missing or misplaced picture moves
// its blocks' means, an edge drawn a little otherwise does not. Alpha is no part of a screen.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace frame_match {

/// How alike two frames are.
struct Match {
    double shareWithin = 0;  ///< the share of pixels whose channels all lie within the tolerance
    double worstBlock = 255; ///< the largest difference of a block's mean colour, in levels
    int worstBlockX = 0;     ///< where that block starts, in pixels from the top-left
    int worstBlockY = 0;
};

/// The measure the renderers must meet.
struct Limits {
    int tolerance = 8;         ///< levels a channel a pixel may differ
    double shareWithin = 0.99; ///< of the pixels, at least
    double blockMean = 6;      ///< levels a block's mean colour may differ
};

constexpr int kBlock = 16;

/// Compares two RGBA frames of width x height pixels (rows top first); blocks at the right and
/// bottom edges are as large as the frame leaves them.
inline Match compare(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int tolerance) {
    Match match;
    match.worstBlock = 0;
    long within = 0;
    const int blocksWide = (width + kBlock - 1) / kBlock;
    const int blocksHigh = (height + kBlock - 1) / kBlock;
    std::vector<double> sums(static_cast<std::size_t>(blocksWide) * static_cast<std::size_t>(blocksHigh) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            const std::size_t block =
                (static_cast<std::size_t>(y / kBlock) * static_cast<std::size_t>(blocksWide) +
                 static_cast<std::size_t>(x / kBlock)) *
                3;
            int off = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int delta = int(a[at + c]) - int(b[at + c]);
                off = std::max(off, std::abs(delta));
                sums[block + c] += delta;
            }
            within += off <= tolerance;
        }
    }
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            const double pixels = double(std::min(kBlock, width - bx * kBlock)) *
                                  double(std::min(kBlock, height - by * kBlock));
            const std::size_t block = (static_cast<std::size_t>(by) * static_cast<std::size_t>(blocksWide) +
                                       static_cast<std::size_t>(bx)) *
                                      3;
            for (std::size_t c = 0; c < 3; ++c) {
                const double off = std::fabs(sums[block + c]) / pixels;
                if (off > match.worstBlock) {
                    match.worstBlock = off;
                    match.worstBlockX = bx * kBlock;
                    match.worstBlockY = by * kBlock;
                }
            }
        }
    }
    match.shareWithin = width > 0 && height > 0 ? double(within) / (double(width) * double(height)) : 1.0;
    return match;
}

/// Whether match meets limits.
inline bool passes(const Match& match, const Limits& limits) {
    return match.shareWithin >= limits.shareWithin && match.worstBlock <= limits.blockMean;
}

/// The figures of match, for a failure message.
inline std::string describe(const Match& match) {
    std::ostringstream out;
    out.precision(4);
    out << match.shareWithin * 100 << " % of the pixels within the tolerance; the worst 16x16 block (at "
        << match.worstBlockX << ", " << match.worstBlockY << ") differs by " << match.worstBlock << " levels";
    return out.str();
}

} // namespace frame_match
