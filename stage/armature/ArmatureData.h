#pragma once
// The armature definitions an animation file holds, as the reader leaves them: checked, with
// every name resolved to an index, so that playing a movement never searches or fails.

#include "stage/Geometry.h"
#include "stage/armature/TweenEasing.h"

#include <optional>
#include <string>
#include <vector>

namespace stage {

/// Where a bone is relative to its parent bone (or to the armature for a root bone).
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; ///< degrees, clockwise
    float opacity = 255.0f;
};

/// One display slot of a bone: a picture, or an empty slot the game fills with a node.
struct DisplayData {
    std::string picture; ///< path of the PNG; empty for an empty slot
    Vec2 offset;         ///< where the picture's anchor sits in the bone's space
    Vec2 anchor{0.5f, 0.5f};
};

/// A bone of an armature.
struct BoneData {
    std::string name;
    int parent = -1;      ///< index of the parent bone (always earlier in the list), -1 for a root bone
    int zOrder = 0;       ///< among the bone's siblings; its parent's display sits at 0
    BonePose rest;        ///< the pose outside movements and of bones a movement does not move
    int displayIndex = 0; ///< the slot shown at creation, -1 for none
    std::vector<DisplayData> displays;
};

/// A bone's pose at one frame of a movement.
struct BoneKeyframe {
    int frame = 0;
    BonePose pose;                           ///< values the file leaves out are the bone's rest values
    std::optional<int> displayIndex;         ///< the slot to show from this frame on (-1 hides), if any
    TweenEasing tween = TweenEasing::Linear; ///< the curve towards the next keyframe
};

/// The keyframes of one bone in one movement, by increasing frame.
struct BoneTrack {
    int bone = 0;
    std::vector<BoneKeyframe> keyframes;
};

/// A named event that fires when the animation passes its frame.
struct FrameEventData {
    int frame = 0;
    int bone = 0; ///< the bone reported with the event
    std::string name;
};

/// A named animation of an armature.
struct MovementData {
    std::string name;
    int durationFrames = 1;  ///< one pass lasts this many frames (at least 1)
    float frameRate = 60.0f; ///< frames per second at speed scale 1
    bool loop = false;
    int blendFrames = 0; ///< frames spent blending in from the pose shown when the movement starts
    std::vector<BoneTrack> tracks;
    std::vector<int> trackOfBone;       ///< per bone, the index into tracks, or -1 (the bone rests)
    std::vector<FrameEventData> events; ///< by increasing frame, file order among equal frames
};

/// A named armature: bones (parents before children) and movements.
struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    /// The bone index of name, or -1.
    int findBone(const std::string& boneName) const;
    /// The movement of name, or null.
    const MovementData* findMovement(const std::string& movementName) const;
    /// Every picture the displays name, once each, in file order (for asset checks).
    std::vector<std::string> referencedFiles() const;
};

} // namespace stage
