/*
 * Maps linear progress through a keyframe segment to eased progress, and turns curve names from
 * files into the enum values that select the curve. Both functions are stateless.
 */
#include "stage/armature/TweenEasing.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

float easeProgress(TweenEasing easing, float t) {
    // Progress outside the segment sticks to its ends, so each curve runs from 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
    case TweenEasing::Hold:
        return t >= 1.0f ? 1.0f : 0.0f;
    case TweenEasing::Linear:
        return t;
    case TweenEasing::SineIn:
        // Halfway, at t = 0.5, this gives about 0.29, SineOut about 0.71 and SineInOut 0.5.
        return 1.0f - std::cos(t * kHalfPi);
    case TweenEasing::SineOut:
        return std::sin(t * kHalfPi);
    case TweenEasing::SineInOut:
        return 0.5f * (1.0f - std::cos(t * kPi));
    }
    return t;
}

bool parseTweenEasing(const std::string& name, TweenEasing& out) {
    struct Named {
        const char* name;
        TweenEasing easing;
    };
    static constexpr Named kNames[] = {{"hold", TweenEasing::Hold},
                                       {"linear", TweenEasing::Linear},
                                       {"sineIn", TweenEasing::SineIn},
                                       {"sineOut", TweenEasing::SineOut},
                                       {"sineInOut", TweenEasing::SineInOut}};
    // The match is exact, including case; on failure out keeps its old value.
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.easing;
            return true;
        }
    }
    return false;
}

} // namespace stage
