#include "level/StarProgress.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<double, 3> kBandOffsets = {0.0, 33.0, 66.0};

bool earnable(int threshold) {
    return threshold > 0;
}

// The band's share in single precision, then scaled to a third of the bar in double precision.
int band(int score, int from, int to, double offset) {
    const float share = static_cast<float>(score - from) / static_cast<float>(to - from) * 100.0f;
    return static_cast<int>(static_cast<double>(share) * 0.33 + offset);
}

} // namespace

int progressPercent(int score, int star1, int star2, int star3) {
    if (score < 0) {
        return 0;
    }
    const std::array<int, 3> thresholds = {star1, star2, star3};
    const int stars = starsForScore(score, star1, star2, star3);
    if (stars == 3) {
        return 100;
    }
    const auto next = static_cast<std::size_t>(stars);
    if (!earnable(thresholds[next])) {
        return static_cast<int>(kBandOffsets[next]);
    }
    // Thresholds that do not rise are passed together, so the band starts at the highest one
    // reached; the next one is above the score and so above it.
    const int from = stars == 0 ? 0 : *std::max_element(thresholds.begin(), thresholds.begin() + stars);
    return band(score, from, thresholds[next], kBandOffsets[next]);
}

int starsForScore(int score, int star1, int star2, int star3) {
    int stars = 0;
    for (const int threshold : {star1, star2, star3}) {
        if (!earnable(threshold) || score < threshold) {
            break;
        }
        ++stars;
    }
    return stars;
}
