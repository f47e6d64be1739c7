#pragma once
// One bone of an armature: a node moved by the playing movement that shows one of its displays.
// A display is a picture from the animation file or any node the game puts in (a number label,
// say); it is drawn in the bone's place, at z-order 0 among the bone's children, so child bones
// with a negative z-order are drawn below it and the others above it. The bone's content size is
// its display's, taken when the display is shown.

#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/armature/ArmatureData.h"

#include <string>
#include <vector>

namespace stage {

class Armature;

/// A bone of an armature.
class Bone : public Node {
public:
    /// A bone named name with no displays, outside any armature.
    static Bone* create(const std::string& name);
    using Node::init;
    virtual bool init(const std::string& name);

    const std::string& getBoneName() const { return boneName_; }
    /// The armature the bone belongs to, or null for a bone made on its own.
    Armature* getArmature() const { return armature_; }
    /// The parent bone, or null for a root bone.
    Bone* getParentBone() const;

    /// Puts display in slot index (replacing what was there, growing the slots with empty ones)
    /// and retains it; when the slot is shown the new display appears at once.
    void addDisplay(Node* display, int index);
    /// Shows the display in slot index (-1 shows nothing); showing the shown slot again does
    /// nothing unless force is set.
    void changeDisplayByIndex(int index, bool force);
    /// The node shown now, or null.
    Node* getDisplayRenderNode() const;
    int getDisplayIndex() const { return displayIndex_; }
    /// The number of display slots.
    int getDisplayCount() const { return static_cast<int>(displays_.size()); }

    /// Moves the bone to pose (relative to its parent bone).
    void applyPose(const BonePose& pose);
    /// The bone's pose as shown now.
    BonePose currentPose() const;

private:
    friend class Armature;
    void keepChildBonesAboveDisplay();

    std::string boneName_;
    Armature* armature_ = nullptr; // not owned: the armature owns the bone through the tree
    std::vector<RefPtr<Node>> displays_;
    int displayIndex_ = -1;
    float poseOpacity_ = 255.0f; // kept unrounded so that blends do not drift
};

} // namespace stage
