/*
 * Keeps a bone's displays in numbered slots and attaches at most one of them, the slot at
 * displayIndex_, as a child node. The armature may fall behind on posing, so the getters first
 * call poseArmature() and then read the Node state through a qualified call. applyPose() writes a
 * pose into that same Node state and currentPose() reads it back. Code here that must not trigger
 * posing uses shownDisplay() and the Node:: getters directly.
 */
#include "stage/armature/Bone.h"

#include "stage/armature/Armature.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace stage {
namespace {
constexpr int kDisplayZOrder = 0;
}

Bone* Bone::create(const std::string& name) {
    return createAutoreleased<Bone>(name);
}

bool Bone::init(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    // Stored apart from the node name, so a later setName() does not change what getBoneName()
    // returns.
    boneName_ = name;
    setName(name);
    return true;
}

Bone* Bone::getParentBone() const {
    // The cast gives null both without a parent and when the parent is some other kind of node.
    return dynamic_cast<Bone*>(getParent());
}

void Bone::addDisplay(Node* display, int index) {
    assert(display && "Bone::addDisplay: the display is null");
    assert(index >= 0 && "Bone::addDisplay: slots are numbered from 0");
    assert((!display || !display->getParent()) &&
           "Bone::addDisplay: the display has a parent; remove it first");
    if (!display || index < 0 || display->getParent()) {
        return;
    }
    RefPtr<Node> keep(display);
    auto slot = static_cast<std::size_t>(index);
    if (slot >= displays_.size()) {
        // New slots in between stay empty: index 3 with one slot filled gives four slots, with 1
        // and 2 null.
        displays_.resize(slot + 1);
    }
    // A new bone has displayIndex_ -1, so filling slot 0 shows nothing until
    // changeDisplayByIndex(0, ...) is called.
    if (index == displayIndex_) {
        if (Node* shown = displays_[slot].get()) {
            // The old display must leave the tree before its slot is overwritten; afterwards
            // nothing here would find it to remove it.
            removeChild(shown, false);
        }
        displays_[slot] = keep;
        addChild(display, kDisplayZOrder);
        setContentSize(display->getContentSize());
        keepChildBonesAboveDisplay();
    } else {
        displays_[slot] = keep;
    }
}

void Bone::changeDisplayByIndex(int index, bool force) {
    assert(index >= -1 && index < getDisplayCount() && "Bone::changeDisplayByIndex: no such display slot");
    if (index < -1 || index >= getDisplayCount()) {
        return;
    }
    // With force, the same node is taken out and added again, which also reads its content size
    // afresh.
    if (index == displayIndex_ && !force) {
        return;
    }
    if (Node* shown = shownDisplay()) {
        // Without cleanup: a display keeps its own actions and animation for when it is shown again.
        removeChild(shown, false);
    }
    displayIndex_ = index;
    Node* next = shownDisplay();
    if (next) {
        addChild(next, kDisplayZOrder);
        keepChildBonesAboveDisplay();
    }
    // An empty slot counts like -1 here: no child is added and the content size falls back to the
    // default.
    setContentSize(next ? next->getContentSize() : Size{});
}

Node* Bone::getDisplayRenderNode() const {
    poseArmature(); // the display's place in the world follows the pose
    return shownDisplay();
}

// Does not pose the armature, and returns null for index -1 as well as for an empty slot.
Node* Bone::shownDisplay() const {
    if (displayIndex_ < 0 || displayIndex_ >= getDisplayCount()) {
        return nullptr;
    }
    return displays_[static_cast<std::size_t>(displayIndex_)].get();
}

void Bone::keepChildBonesAboveDisplay() {
    // The display arrived last; child bones that share its z-order must still draw above it.
    std::vector<Bone*> ties;
    // The ties are collected first because reorderChild() may change the child list that this loop
    // walks. Moving them in list order keeps their order among themselves: A, B, display becomes
    // display, A, B.
    for (Node* child : getChildren()) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone && bone->getZOrder() == kDisplayZOrder) {
            ties.push_back(bone);
        }
    }
    for (Bone* bone : ties) {
        reorderChild(bone, kDisplayZOrder);
    }
}

void Bone::applyPose(const BonePose& pose) {
    poseArmature(); // a pose still due must not overwrite this one later
    setPosition(pose.x, pose.y);
    setScaleX(pose.scaleX);
    setScaleY(pose.scaleY);
    setRotation(pose.rotation);
    poseOpacity_ = std::clamp(pose.opacity, 0.0f, 255.0f);
    // The clamp above guarantees that the rounded value fits in a byte: 300 becomes 255, and 127.5
    // is set as 128 while poseOpacity_ keeps 127.5.
    setOpacity(static_cast<std::uint8_t>(std::lround(poseOpacity_)));
}

BonePose Bone::currentPose() const {
    poseArmature();
    // Someone may have set the opacity directly since the last pose.
    const std::uint8_t set = Node::getOpacity();
    // If the node still has the rounded pose value, the unrounded one is returned: 100.4 was set
    // as 100 and comes back as 100.4. If the node was given 50 directly, 50 wins.
    float opacity = std::lround(poseOpacity_) == set ? poseOpacity_ : set;
    return {Node::getPositionX(), Node::getPositionY(), Node::getScaleX(),
            Node::getScaleY(),    Node::getRotation(),  opacity};
}

// Const, yet it can move this bone and others, since the armature is reached through a pointer.
void Bone::poseArmature() const {
    if (armature_) {
        armature_->poseBones();
    }
}

const Vec2& Bone::getPosition() const {
    poseArmature();
    // The Node:: qualifier is essential here and in the getters below; without it the call would
    // find this same method and recurse without end.
    return Node::getPosition();
}

float Bone::getPositionX() const {
    poseArmature();
    return Node::getPositionX();
}

float Bone::getPositionY() const {
    poseArmature();
    return Node::getPositionY();
}

float Bone::getScale() const {
    poseArmature();
    return Node::getScale();
}

float Bone::getScaleX() const {
    poseArmature();
    return Node::getScaleX();
}

float Bone::getScaleY() const {
    poseArmature();
    return Node::getScaleY();
}

float Bone::getRotation() const {
    poseArmature();
    return Node::getRotation();
}

std::uint8_t Bone::getOpacity() const {
    poseArmature();
    return Node::getOpacity();
}

std::uint8_t Bone::getDisplayedOpacity() const {
    poseArmature();
    return Node::getDisplayedOpacity();
}

AffineTransform Bone::nodeToParentTransform() const {
    poseArmature();
    return Node::nodeToParentTransform();
}

AffineTransform Bone::parentToNodeTransform() const {
    poseArmature();
    return Node::parentToNodeTransform();
}

AffineTransform Bone::nodeToWorldTransform() const {
    poseArmature();
    // A world transform depends on the ancestors too, so posing this bone alone would not be
    // enough.
    return Node::nodeToWorldTransform();
}

AffineTransform Bone::worldToNodeTransform() const {
    poseArmature();
    return Node::worldToNodeTransform();
}

Vec2 Bone::convertToNodeSpace(const Vec2& worldPoint) const {
    poseArmature();
    return Node::convertToNodeSpace(worldPoint);
}

Vec2 Bone::convertToWorldSpace(const Vec2& nodePoint) const {
    poseArmature();
    return Node::convertToWorldSpace(nodePoint);
}

Vec2 Bone::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    poseArmature();
    return Node::convertToNodeSpaceAR(worldPoint);
}

Vec2 Bone::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    poseArmature();
    return Node::convertToWorldSpaceAR(nodePoint);
}

Rect Bone::boundingBox() const {
    poseArmature();
    return Node::boundingBox();
}

} // namespace stage
