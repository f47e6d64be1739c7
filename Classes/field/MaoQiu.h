#pragma once
// A furball floating above the jars. Falling bubbles bounce off it and score more on every hit; it
// grows (blue, yellow, red) as shots pop groups and is taken away when shots pop nothing.

#include "stage/Node.h"

#include <box2d/box2d.h>
#include <string>

namespace stage {
class Armature;
class Sprite;
} // namespace stage
class Bubble;
class MapLayer;

/// One furball in one of the six slots of the bottom field.
class MaoQiu : public stage::Node {
public:
    /// A level-1 furball in slot (0-5), with its body, appearing.
    static MaoQiu* create(int slot, MapLayer* map);
    using Node::init;
    virtual bool init(int slot, MapLayer* map);
    ~MaoQiu() override;

    /// 1 blue, 2 yellow, 3 red.
    int getlevel() const { return level_; }
    void setlevel(int level) { level_ = level; }
    /// Position of its slot among the free slots when it was made (kept, not used by the rules).
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    /// The slot it sits in.
    int getSlot() const { return slot_; }

    /// A falling bubble hit it: points grow with its level, the combo and the bubble's hits.
    void addScore(Bubble* bubble);
    /// One level up (blue to yellow, yellow to red).
    void addLevel();
    /// Straight to red.
    void changeToHong();
    /// The hit animation, then idle.
    void playHit();
    /// Plays "<armature>_<action>", then idle.
    void playArmature(const char* action);
    /// Goes away: the body at once, the node when its removal animation ends.
    void removeMaoQiu();
    /// Destroys the body.
    void removeBody();
    /// The world is going away: forget the body without destroying it.
    void forgetWorld();

    /// The holder sprite (tag 75682, user data of the body).
    stage::Sprite* getHolder() const { return holder_; }
    /// The body, or null.
    b2Body* getBody() const { return body_; }
    /// The armature name of the current level.
    const std::string& getArmatureName() const { return armatureName_; }
    /// The furball whose holder sprite node is, or null.
    static MaoQiu* ofHolder(const stage::Node* node);
    /// Where furball slots sit, 0-5.
    static stage::Vec2 slotPosition(int slot);
    /// Reads the pictures of all three furball colours into the texture cache: the first furball
    /// of a colour would otherwise read them from disk in the frame of the shot that makes it.
    static void preloadPictures();

private:
    void setArmature(const char* name, const char* appear);

    int level_ = 1;
    int index_ = -1;
    int slot_ = 0;
    b2Body* body_ = nullptr;
    stage::Armature* armature_ = nullptr;
    stage::Sprite* holder_ = nullptr;
    std::string armatureName_;
    MapLayer* map_ = nullptr;
    b2World* world_ = nullptr;
};
