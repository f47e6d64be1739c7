#pragma once
// Skeletal-style animation: an armature is a node with named bones; each bone shows one of its
// displays (a picture, or any node put in as a display) and is moved by keyframes of the playing
// movement (position, scale, rotation, opacity). Armatures are created by name from animation
// files registered with the ArmatureDataManager.
//
// The armature's position is the origin of its bones; its content size and anchor point are set
// from the box around its displays in the rest pose, so that scaling and bounding boxes behave.
//
// The bones are posed when they can be seen: when the armature is drawn, and whenever a bone is
// reached through the armature (getBone, getBones, getBoundingBox), an event callback or the
// bone's own getters. A bone read as a plain Node shows the pose it was last drawn or read in.

#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureData.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/armature/Bone.h"

#include <memory>
#include <string>
#include <vector>

namespace stage {

/// An animated node made from a registered armature definition.
class Armature : public Node {
public:
    /// The armature named name from the registered files; null (and one log line) when unknown.
    static Armature* create(const std::string& name);
    using Node::init;
    virtual bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const;
    ArmatureAnimation* getAnimation() { return animation_.get(); }
    /// The bone named name, or null.
    Bone* getBone(const std::string& name) const;
    /// Every bone, in the order of the animation file.
    const std::vector<Bone*>& getBones() const;
    /// The definition the armature was made from.
    const ArmatureData& getArmatureData() const { return *data_; }
    /// The box around every shown display as posed now, in the parent's space.
    Rect getBoundingBox() const;

    void onEnter() override;
    /// Advances the animation.
    void update(float dt) override;
    /// Poses the bones, when shown, before drawing them.
    void visit(Renderer& renderer, const DrawContext& context) override;

private:
    friend class ArmatureAnimation;
    friend class Bone;
    /// Brings the bones to the pose the animation has reached (the pose is kept logically const:
    /// it is a view of the clock).
    void poseBones() const;
    Rect displayBoxInBoneSpace() const;

    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    RefPtr<Node> boneRoot_;              // a child: shifts the bones so that the anchor lands on their origin
    std::vector<Bone*> bones_;           // children in the tree, and also held by boneRefs_
    std::vector<RefPtr<Bone>> boneRefs_; // so that the animation never outlives a bone taken out of the tree
};

} // namespace stage
