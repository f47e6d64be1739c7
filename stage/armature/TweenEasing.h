#pragma once
// How a keyframed value travels from one keyframe to the next. Shared by armature movements and
// layout actions so that both file formats name their curves the same way.

#include <string>

namespace stage {

/// The curve of one keyframe segment.
enum class TweenEasing {
    Hold,      ///< keeps the keyframe's value until the next keyframe
    Linear,    ///< straight interpolation
    SineIn,    ///< starts slowly
    SineOut,   ///< ends slowly
    SineInOut, ///< starts and ends slowly
};

/// The eased progress for linear progress t in [0, 1] (Hold gives 0 until the segment ends).
float easeProgress(TweenEasing easing, float t);

/// Reads a curve name as the files write it ("hold", "linear", "sineIn", "sineOut", "sineInOut");
/// false for any other name.
[[nodiscard]] bool parseTweenEasing(const std::string& name, TweenEasing& out);

} // namespace stage
