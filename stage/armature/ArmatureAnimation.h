#pragma once
// Plays an armature's movements: keyframed bone poses, blending in from the pose shown when a
// movement starts, movement events (start, complete, loop complete) and named frame events.
//
// The clock, the events and display switches run in every frame update; the bones' poses are
// worked out only when someone can see them (the armature is drawn, or a bone is reached through
// the armature, a callback or the bone's own getters), so an armature that is not drawn costs
// little, and a movement whose pose never changes poses its bones once.
//
// Events are delivered from the armature's frame update. A callback may play another movement,
// stop, replace the callbacks or remove the armature from its parent: once the movement was
// changed, the events still due from the old one are dropped.

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Armature;
class Bone;
struct BonePose;
struct MovementData;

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

/// The player of one armature's movements; owned by the armature.
class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    /// Plays the movement named name from its start; blendFrames -1, durationFrames -1 and loop -1
    /// take the file's values (durationFrames stretches one pass to that many frames; loop 0 plays
    /// once, above 0 loops). An unknown name logs one line and keeps the current movement.
    void play(const std::string& name, int blendFrames = -1, int durationFrames = -1, int loop = -1);
    /// As play() with the movement at index in file order; an index out of range logs one line.
    void playByIndex(int index, int blendFrames = -1, int durationFrames = -1, int loop = -1);
    /// Stops where it is: the pose stays, no more events come until the next play().
    void stop();
    /// Freezes the movement; resume() goes on from the same frame.
    void pause();
    void resume();
    /// True while a movement runs: started, not stopped, not paused and not complete.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// True once a movement that does not loop reached its end.
    bool isComplete() const;
    /// The name of the movement played last, or empty.
    const std::string& getCurrentMovementID() const { return movementName_; }
    /// The frame the movement is at (0 while blending in).
    int getCurrentFrameIndex() const;
    /// The names of the armature's movements, in file order.
    std::vector<std::string> getMovementNames() const;
    /// Multiplies the file's speed (1 by default; 0 freezes, negative values count as 0).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    /// Replaces the movement-event callback (an empty function clears it).
    void setMovementEventCallFunc(MovementEventCallback callback);
    /// Replaces the frame-event callback (an empty function clears it).
    void setFrameEventCallFunc(FrameEventCallback callback);

    /// Advances the movement by dt seconds; the armature calls it every frame while on stage.
    void update(float dt);

private:
    friend class Armature;
    enum class State { Idle, BlendingIn, Running, Complete, Stopped };
    // What the bones are to show, worked out when next seen.
    enum class PoseSource { None, Blend, Frame };

    /// Brings the bones to the pose the clock has reached, when they lag behind it.
    void poseBones();

    void start(const MovementData& movement, int blendFrames, int durationFrames, int loop);
    bool advance(float frames, unsigned serial);
    bool fireEventsUpTo(float frame, unsigned serial);
    bool emitMovementEvent(MovementEventType type, unsigned serial);
    void prepareDisplaySwitches();
    void showFrame(float frame);
    void showBlend(float progress);
    void switchDisplaysUpTo(float frame);
    const std::vector<Bone*>& bones() const;
    BonePose poseAt(std::size_t bone, float frame) const;
    void applyPoseAt(float frame);
    void applyBlend(float progress);
    void applyDisplaysAt(float frame);

    Armature& armature_;
    const MovementData* movement_ = nullptr; // inside the armature's shared definition
    std::string movementName_;
    State state_ = State::Idle;
    bool paused_ = false;
    bool loop_ = false;
    float speedScale_ = 1.0f;
    float passStretch_ = 1.0f; // file frames per played frame when a duration is forced
    float blendFrames_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float frame_ = 0.0f;
    std::size_t nextEvent_ = 0; // the first event of this pass not fired yet
    unsigned serial_ = 0;       // changes whenever the movement is started or stopped
    std::vector<BonePose> blendFrom_;
    std::vector<int> displayKeyShown_; // per bone, the keyframe whose display was applied last
    // The frames with a display keyframe, each once, ascending; and the first not reached this pass.
    std::vector<int> displayFrames_;
    std::size_t nextDisplayFrame_ = 0;
    bool displaysRepeatEachPass_ = false; // some track switches between two displays
    bool poseIsConstant_ = false;         // every track holds one pose all through the movement
    PoseSource poseSource_ = PoseSource::None;
    float poseAmount_ = 0.0f; // the frame, or the blend's progress
    bool poseStale_ = false;  // the bones do not show poseSource_ yet
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

} // namespace stage
