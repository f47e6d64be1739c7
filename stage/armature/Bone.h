#pragma once
// One bone of an armature: a node moved by the playing movement that shows one of its displays.
// A display is a picture from the animation file or any node the game puts in (a number label,
// say); it is drawn in the bone's place, at z-order 0 among the bone's children, so child bones
// with a negative z-order are drawn below it and the others above it. The bone's content size is
// its display's, taken when the display is shown.
//
// The armature poses its bones only when they can be seen; the bone's own getters of its pose,
// transforms and display below bring the whole armature up to date first. They hide the Node
// getters of the same name, so a bone read as a plain Node shows its last posed state.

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
    /// The armature the bone belongs to; null for a bone made on its own or once the armature is gone.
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

    // The Node getters, read at the pose the armature's animation has reached.
    /// Position relative to the parent bone.
    const Vec2& getPosition() const;
    float getPositionX() const;
    float getPositionY() const;
    /// Scale relative to the parent bone.
    float getScale() const;
    float getScaleX() const;
    float getScaleY() const;
    /// Rotation relative to the parent bone, in degrees clockwise.
    float getRotation() const;
    /// Opacity the pose gives the bone.
    std::uint8_t getOpacity() const;
    /// Opacity the bone is drawn with.
    std::uint8_t getDisplayedOpacity() const;
    /// Transforms between the bone's space, its parent's and the world.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    /// Conversions between the world and the bone's space (AR: relative to the anchor point).
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The bone's box in its parent's space.
    Rect boundingBox() const;

private:
    friend class Armature;
    void keepChildBonesAboveDisplay();
    /// Brings the armature's pose up to date (nothing for a bone made on its own).
    void poseArmature() const;
    Node* shownDisplay() const;

    std::string boneName_;
    Armature* armature_ = nullptr; // not owned: the armature owns the bone through the tree
    std::vector<RefPtr<Node>> displays_;
    int displayIndex_ = -1;
    float poseOpacity_ = 255.0f; // kept unrounded so that blends do not drift
};

} // namespace stage
