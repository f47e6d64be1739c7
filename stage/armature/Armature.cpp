/*
 * Builds a tree of bone nodes from a registered definition and keeps it posed for drawing and
 * measuring. Construction runs in init(): the bones are created in definition order under a shared
 * root node, then the animation, then the content size and anchor are taken from the rest pose.
 * After that, update() passes time to the animation, while visit() and the bone and box getters
 * call poseBones() first, so what they draw or return matches the current clock.
 */
#include "stage/armature/Armature.h"

#include "stage/Log.h"
#include "stage/Sprite.h"

#include <algorithm>

namespace stage {
namespace {

// Works on edges, not sizes: x spans 0 to 10 and 5 to 30 give origin 0 and width 30.
Rect unite(const Rect& a, const Rect& b) {
    float minX = std::min(a.minX(), b.minX());
    float minY = std::min(a.minY(), b.minY());
    float maxX = std::max(a.maxX(), b.maxX());
    float maxY = std::max(a.maxY(), b.maxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Null means the slot has nothing to show; init() must still keep its index.
Node* makePictureDisplay(const DisplayData& display) {
    if (display.picture.empty()) {
        return nullptr;
    }
    // A missing picture is logged by the texture cache; the slot stays empty and the armature works.
    Sprite* sprite = Sprite::create(display.picture);
    if (sprite) {
        sprite->setAnchorPoint(display.anchor);
        sprite->setPosition(display.offset);
    }
    return sprite;
}

} // namespace

Armature* Armature::create(const std::string& name) {
    return createAutoreleased<Armature>(name);
}

Armature::~Armature() {
    // A bone the game still holds must not point at a gone armature.
    for (Bone* bone : bones_) {
        bone->armature_ = nullptr;
    }
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    data_ = ArmatureDataManager::getInstance().findArmatureData(name);
    if (!data_) {
        STAGE_LOG_WARN("armature",
                       "%s: no armature of this name is registered; register its animation file first",
                       name.c_str());
        return false;
    }
    setName(name);
    boneRoot_.reset(Node::create());
    addChild(boneRoot_.get());
    bones_.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) {
        Bone* bone = Bone::create(boneData.name);
        bone->armature_ = this;
        for (std::size_t slot = 0; slot < boneData.displays.size(); ++slot) {
            if (Node* display = makePictureDisplay(boneData.displays[slot])) {
                bone->addDisplay(display, static_cast<int>(slot));
            } else if (bone->displays_.size() <= slot) {
                // Keeps an empty slot, so that later displays stay at the indexes the definition
                // uses.
                bone->displays_.resize(slot + 1);
            }
        }
        bone->changeDisplayByIndex(boneData.displayIndex, true);
        bone->applyPose(boneData.rest);
        // A negative parent means a top-level bone. Any other index must name an earlier bone,
        // since bones_ holds only those built so far.
        Node* parent =
            boneData.parent < 0 ? boneRoot_.get() : bones_[static_cast<std::size_t>(boneData.parent)];
        parent->addChild(bone, boneData.zOrder);
        bones_.push_back(bone);
        boneRefs_.emplace_back(bone);
    }
    animation_ = std::make_unique<ArmatureAnimation>(*this);

    Rect box = displayBoxInBoneSpace();
    // The shift puts the box's lower corner at zero, and the anchor then points at the bones'
    // origin. With a box from x = -20 and 80 wide, the root moves by 20 and the anchor is 20 / 80
    // = 0.25. A zero extent gets anchor 0 instead of a division by zero.
    boneRoot_->setPosition(-box.origin);
    setContentSize(box.size);
    setAnchorPoint({box.size.width > 0.0f ? -box.origin.x / box.size.width : 0.0f,
                    box.size.height > 0.0f ? -box.origin.y / box.size.height : 0.0f});
    return true;
}

const std::string& Armature::getArmatureName() const {
    return data_->name;
}

const std::vector<Bone*>& Armature::getBones() const {
    poseBones();
    return bones_;
}

Bone* Armature::getBone(const std::string& name) const {
    poseBones();
    for (Bone* bone : bones_) {
        if (bone->getBoneName() == name) {
            return bone;
        }
    }
    return nullptr;
}

// Measures the bones as they stand without posing them, so callers that need the current pose call
// poseBones() first.
Rect Armature::displayBoxInBoneSpace() const {
    bool any = false;
    Rect box;
    for (const Bone* bone : bones_) {
        const Node* display = bone->getDisplayRenderNode();
        if (!display || !bone->isVisible()) {
            continue;
        }
        AffineTransform toRoot = bone->nodeToParentTransform();
        for (const Node* p = bone->getParent(); p && p != boneRoot_.get(); p = p->getParent()) {
            // The parent's transform goes on the left because it applies after the child's.
            toRoot = p->nodeToParentTransform() * toRoot;
        }
        Rect r = toRoot.applyToRect(display->boundingBox());
        // The first box is taken alone; uniting it with the initial one would stretch the result
        // towards that.
        box = any ? unite(box, r) : r;
        any = true;
    }
    return box;
}

Rect Armature::getBoundingBox() const {
    poseBones();
    AffineTransform toParent = nodeToParentTransform() * boneRoot_->nodeToParentTransform();
    return toParent.applyToRect(displayBoxInBoneSpace());
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::poseBones() const {
    if (animation_) { // null while init() builds the bones
        animation_->poseBones();
    }
}

void Armature::visit(Renderer& renderer, const DrawContext& context) {
    // A hidden armature skips the posing work.
    if (isVisible()) {
        poseBones();
    }
    Node::visit(renderer, context);
}

void Armature::update(float dt) {
    RefPtr<Armature> keep(this); // a callback may remove the armature from its parent
    animation_->update(dt);
}

} // namespace stage
