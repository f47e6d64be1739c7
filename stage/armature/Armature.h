#pragma once
// Skeletal-style animation: an armature is a node with named bones; each bone shows one of its
// displays (a picture, or any node put in as a display) and is moved by keyframes of the playing
// movement (position, scale, rotation, opacity). Armatures are created by name from animation
// files registered with the ArmatureDataManager.

#include "stage/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Armature;
class ArmatureAnimation;
class Bone;
struct ArmatureData;

/// What happened to a movement.
enum class MovementEventType {
    Start,        ///< the movement began (after its blend-in)
    Complete,     ///< a movement that does not loop reached its end
    LoopComplete, ///< a looping movement finished one pass
};

/// Called for movement events: the armature, what happened, and the movement's name.
using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movement)>;
/// Called for named frame events: the bone that carries the event, the event's name, the frame the
/// event is on and the frame the animation is at now.
using FrameEventCallback =
    std::function<void(Bone*, const std::string& event, int originFrameIndex, int currentFrameIndex)>;

/// One bone of an armature.
class Bone : public Node {
public:
    const std::string& getBoneName() const { return boneName_; }
    /// Puts display in slot index (replacing what was there) and retains it.
    void addDisplay(Node* display, int index);
    /// Shows the display in slot index (-1 shows nothing). force re-shows the same index.
    void changeDisplayByIndex(int index, bool force);
    /// The node shown now, or null.
    Node* getDisplayRenderNode() const;
    int getDisplayIndex() const { return displayIndex_; }

private:
    friend class Armature;
    std::string boneName_;
    std::vector<Node*> displays_;
    int displayIndex_ = -1;
};

/// Plays an armature's movements.
class ArmatureAnimation {
public:
    /// Plays the movement named name; blendFrames -1, durationFrames -1 and loop -1 take the file's
    /// values. An unknown name logs one line and keeps the current movement.
    void play(const std::string& name, int blendFrames = -1, int durationFrames = -1, int loop = -1);
    void playByIndex(int index, int blendFrames = -1, int durationFrames = -1, int loop = -1);
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    bool isComplete() const;
    const std::string& getCurrentMovementID() const;
    /// The names of the armature's movements, in file order.
    std::vector<std::string> getMovementNames() const;
    /// Multiplies the file's speed (1 by default).
    void setSpeedScale(float scale);

    /// Replaces the movement-event callback (an empty function clears it).
    void setMovementEventCallFunc(MovementEventCallback callback);
    /// Replaces the frame-event callback (an empty function clears it).
    void setFrameEventCallFunc(FrameEventCallback callback);
};

/// An animated node made from a registered armature definition.
class Armature : public Node {
public:
    /// The armature named name from the registered files; null (and one log line) when unknown.
    static Armature* create(const std::string& name);
    virtual bool init(const std::string& name);

    const std::string& getArmatureName() const;
    ArmatureAnimation* getAnimation();
    /// The bone named name, or null.
    Bone* getBone(const std::string& name) const;
};

/// Knows every registered animation file and the armatures they define.
class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();
    /// Loads an animation file (found through FileUtils); registering a file twice is harmless.
    /// False (and one log line) when it is missing or malformed.
    [[nodiscard]] bool addArmatureFileInfo(const std::string& path);
    /// The definition named name, or null.
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// Forgets every file and definition.
    void clear();
};

} // namespace stage
