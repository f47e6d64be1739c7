#include "level/StarProgress.h"

namespace {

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
    // The bands are tried from the first star up: a level that names only its first star (the
    // other thresholds 0) fills the bar towards that star rather than reading full at once.
    if (score < star1) {
        return band(score, 0, star1, 0.0);
    }
    if (score < star2) {
        return band(score, star1, star2, 33.0);
    }
    if (score < star3) {
        return band(score, star2, star3, 66.0);
    }
    return 100;
}

int starsForScore(int score, int star1, int star2, int star3) {
    if (score >= star3) {
        return 3;
    }
    if (score >= star2) {
        return 2;
    }
    return score >= star1 ? 1 : 0;
}
