#pragma once
// The bottom field: five jars that take the falling bubbles and score them (green 200, purple 500,
// gold 1000 in the middle), each with its tube effect, and six slots for furballs. It does not move
// with the field.

#include "stage/Node.h"

#include <array>

namespace stage {
class Armature;
class Sprite;
} // namespace stage
class MapLayer;
class MaoQiu;

/// The jars, tubes and furballs of a board.
class DownBubbleLayer : public stage::Node {
public:
    static DownBubbleLayer* create(MapLayer* map);
    using Node::init;
    virtual bool Init(MapLayer* map);

    /// A bubble dropped into the jar whose mouth has tag: the sound, the tube, the jar's points.
    void playTubeBall(int tag);
    /// A shot popped a group: a new furball in a free slot, or an existing one grows.
    void addMaoQiu();
    /// A shot popped nothing: the highest furball goes.
    void deleteMaoQiu();
    /// Drops the pending furball contact before a furball goes, so it is never scored against.
    void removeMaoQiuCheck(MaoQiu* furball);
    /// The world is going away: the furballs forget their bodies.
    void forgetWorld();

    /// The furball in slot (0-5), or null.
    MaoQiu* getMaoQiu(int slot) const;
    /// The tube of jar i, left to right (0-4), or null.
    stage::Armature* getTube(int i) const;
    /// The centre of jar i, left to right (0-4).
    stage::Vec2 getJarCentre(int i) const { return jarCentres_[static_cast<std::size_t>(i)]; }
    /// The height the jars stand at.
    float getJarBaseHeight() const { return baseHeight_; }

private:
    void initGatherBody();
    void initCollideBody();

    std::array<stage::Armature*, 5> tubes_{};
    std::array<MaoQiu*, 6> furballs_{};
    std::array<stage::Vec2, 5> jarCentres_{};
    float baseHeight_ = 0.0f;
    MapLayer* map_ = nullptr;
};
