/*
 * Turns lrand48 output into floats, doubles and list indexes. Each draw goes through one function,
 * which first notes its site in the live recorder, if there is one. The recorder registers itself
 * in a file-wide pointer, and recording leaves the numbers drawn unchanged.
 */
#include "board/Random.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace {

DrawRecorder* recorder = nullptr;

} // namespace

long drawFor(DrawSite site) {
    if (recorder) {
        recorder->sites_.push_back(site);
    }
    return lrand48();
}

const char* drawSiteName(DrawSite site) {
    switch (site) {
    case DrawSite::LauncherColour:
        return "launcher-colour";
    case DrawSite::FallPushLeft:
        return "fall-push-left";
    case DrawSite::FallPushRight:
        return "fall-push-right";
    case DrawSite::FallDrop:
        return "fall-drop";
    case DrawSite::FallSpin:
        return "fall-spin";
    case DrawSite::FurballNewSlot:
        return "furball-new-slot";
    case DrawSite::FurballGrown:
        return "furball-grown";
    case DrawSite::FurballGrowth:
        return "furball-growth";
    case DrawSite::FurballRemoved:
        return "furball-removed";
    case DrawSite::ThrownPushLeft:
        return "thrown-push-left";
    case DrawSite::ThrownPushRight:
        return "thrown-push-right";
    case DrawSite::GiftShots:
        return "gift-shots";
    case DrawSite::OutOfShotsPrompt:
        return "out-of-shots-prompt";
    }
    assert(false && "a draw site without a name");
    return "unnamed";
}

float uniformRandom(DrawSite site) {
    // 2^-31: lrand48 yields 31 bits.
    return static_cast<float>(drawFor(site)) * 4.656612873077393e-10f;
}

// A 31-bit draw fits a double exactly, so the largest result is 1 - 2^-31.
double uniformRandomDouble(DrawSite site) {
    return static_cast<double>(drawFor(site)) * (1.0 / 2147483648.0);
}

// With count 3, u = 0.5 gives 1.5 and so index 1, while u = 1 gives 3 and wraps to 0. A count of 0
// also returns 0 and still uses up a draw.
int randomIndex(int count, DrawSite site) {
    const int index = static_cast<int>(std::floor(uniformRandom(site) * static_cast<float>(count)));
    return index >= count ? 0 : index;
}

DrawRecorder::DrawRecorder() {
    assert(!recorder && "one draw recorder at a time");
    recorder = this;
}

DrawRecorder::~DrawRecorder() {
    recorder = nullptr;
}
