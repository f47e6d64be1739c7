/*
 * Runs an armature's movement clock and turns it into bone poses, display switches and callbacks.
 * update() converts seconds into file frames, finishes the blend-in and hands the rest to
 * advance(), which splits the step at the ends of passes. Poses are only noted by showFrame() and
 * showBlend() and worked out in poseBones(), while events and display switches happen during the
 * step, through cursors into ascending lists. start() and stop() change serial_; code that has run
 * a callback compares it with the value it began with and gives up when they differ.
 */
#include "stage/armature/ArmatureAnimation.h"

#include "stage/Log.h"
#include "stage/RefPtr.h"
#include "stage/armature/Armature.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

// Frame positions are sums of dt × frame rate; this much rounding error still counts as arrived,
// so that ten frames of 1/60 s at 60 frames per second end a 10-frame movement on the tenth.
constexpr float kFrameTolerance = 1e-3f;
// A frame that is longer than this many passes of a looping movement skips the surplus passes.
constexpr int kMostPassesPerUpdate = 64;

float mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// Rotation is mixed as a plain number: halfway from 350 to 10 is 180, so a turn across 0 needs
// keyframes such as 350 and 370.
BonePose mix(const BonePose& from, const BonePose& to, float t) {
    return {mix(from.x, to.x, t),
            mix(from.y, to.y, t),
            mix(from.scaleX, to.scaleX, t),
            mix(from.scaleY, to.scaleY, t),
            mix(from.rotation, to.rotation, t),
            mix(from.opacity, to.opacity, t)};
}

// The last keyframe at or before frame, or -1 when frame is before the first one.
int keyframeAtOrBefore(const BoneTrack& track, float frame) {
    int found = -1;
    for (std::size_t i = 0; i < track.keyframes.size(); ++i) {
        // Keyframes increase by frame, so the first one that is too late ends the search. With the
        // tolerance, 9.9995 reaches a keyframe at 10.
        if (static_cast<float>(track.keyframes[i].frame) <= frame + kFrameTolerance) {
            found = static_cast<int>(i);
        } else {
            break;
        }
    }
    return found;
}

// Compares each keyframe with the first exactly. Equal keyframes also make the mixes between them
// equal, which lets showFrame() skip every frame after the first.
bool holdsOnePose(const BoneTrack& track) {
    auto samePose = [&](const BoneKeyframe& k) {
        const BonePose& a = k.pose;
        const BonePose& b = track.keyframes.front().pose;
        return a.x == b.x && a.y == b.y && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
               a.rotation == b.rotation && a.opacity == b.opacity;
    };
    return std::all_of(track.keyframes.begin(), track.keyframes.end(), samePose);
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& name, int blendFrames, int durationFrames, int loop) {
    const MovementData* movement = armature_.getArmatureData().findMovement(name);
    if (!movement) {
        STAGE_LOG_WARN("armature", "%s: has no movement \"%s\"; the current movement goes on",
                       armature_.getArmatureName().c_str(), name.c_str());
        return;
    }
    start(*movement, blendFrames, durationFrames, loop);
}

void ArmatureAnimation::playByIndex(int index, int blendFrames, int durationFrames, int loop) {
    const std::vector<MovementData>& movements = armature_.getArmatureData().movements;
    if (index < 0 || index >= static_cast<int>(movements.size())) {
        STAGE_LOG_WARN("armature", "%s: has no movement number %d; the current movement goes on",
                       armature_.getArmatureName().c_str(), index);
        return;
    }
    start(movements[static_cast<std::size_t>(index)], blendFrames, durationFrames, loop);
}

void ArmatureAnimation::start(const MovementData& movement, int blendFrames, int durationFrames, int loop) {
    // The pose still due from the old movement is what a blend starts from and what stays shown.
    poseBones();
    // When play() is called from a callback, the update() further up the call stack sees the new
    // serial and returns without moving the new movement.
    ++serial_;
    movement_ = &movement;
    movementName_ = movement.name;
    loop_ = loop < 0 ? movement.loop : loop > 0;
    // A 30-frame movement forced to 60 frames gets 0.5: each played frame moves the file's clock
    // by half a frame, and keyframes and events keep their numbers. Zero or less leaves the speed
    // alone.
    passStretch_ = durationFrames > 0
                       ? static_cast<float>(movement.durationFrames) / static_cast<float>(durationFrames)
                       : 1.0f;
    blendFrames_ = static_cast<float>(blendFrames < 0 ? movement.blendFrames : blendFrames);
    blendElapsed_ = 0.0f;
    frame_ = 0.0f;
    nextEvent_ = 0;
    paused_ = false;
    state_ = State::BlendingIn;
    // -1 matches no keyframe, so the first display keyframe reached is applied even when it is
    // number 0.
    displayKeyShown_.assign(bones().size(), -1);
    prepareDisplaySwitches();
    poseIsConstant_ = std::all_of(movement.tracks.begin(), movement.tracks.end(), holdsOnePose);
    // Without this, a constant movement that follows one already in PoseSource::Frame would be
    // skipped by showFrame() and leave the old pose.
    poseSource_ = PoseSource::None;
    if (blendFrames_ > 0.0f) {
        blendFrom_.clear();
        for (const Bone* bone : bones()) {
            blendFrom_.push_back(bone->currentPose());
        }
    } else {
        // The state is BlendingIn even without a blend: the next update() finds the blend over at
        // once and reports Start there, not from within play().
        showFrame(0.0f);
    }
    // Displays keyed at frame 0 switch now, even when the pose is still to blend in.
    switchDisplaysUpTo(0.0f);
}

// Merges the display keyframes of all tracks: frames 0 and 10 in one track and 0 and 5 in another
// give 0, 5, 10. A track with two or more must switch back when the movement wraps, so the list is
// then walked again in each pass; a single one needs reaching only once.
void ArmatureAnimation::prepareDisplaySwitches() {
    displayFrames_.clear();
    displaysRepeatEachPass_ = false;
    for (const BoneTrack& track : movement_->tracks) {
        int displayKeys = 0;
        for (const BoneKeyframe& keyframe : track.keyframes) {
            if (keyframe.displayIndex) {
                displayFrames_.push_back(keyframe.frame);
                ++displayKeys;
            }
        }
        displaysRepeatEachPass_ = displaysRepeatEachPass_ || displayKeys > 1;
    }
    std::sort(displayFrames_.begin(), displayFrames_.end());
    displayFrames_.erase(std::unique(displayFrames_.begin(), displayFrames_.end()), displayFrames_.end());
    nextDisplayFrame_ = 0;
}

void ArmatureAnimation::stop() {
    // Ends the events still due when a callback calls stop(), just as start() does.
    ++serial_;
    if (movement_) {
        state_ = State::Stopped;
    }
}

void ArmatureAnimation::pause() {
    // The serial stays as it is, so when a callback pauses, the update() it came from still
    // finishes its step; the next one returns at once.
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

bool ArmatureAnimation::isPlaying() const {
    return !paused_ && (state_ == State::BlendingIn || state_ == State::Running);
}

bool ArmatureAnimation::isComplete() const {
    return state_ == State::Complete;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    // The tolerance comes before the cut to int: 9.9995 reports 10, not 9. At the end of a pass
    // the result equals the movement's duration.
    return static_cast<int>(frame_ + kFrameTolerance);
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    for (const MovementData& m : armature_.getArmatureData().movements) {
        names.push_back(m.name);
    }
    return names;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    speedScale_ = std::max(scale, 0.0f);
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) {
    movementCallback_ = std::move(callback);
}

void ArmatureAnimation::setFrameEventCallFunc(FrameEventCallback callback) {
    frameCallback_ = std::move(callback);
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_ || (state_ != State::BlendingIn && state_ != State::Running)) {
        return;
    }
    // Copied before a callback can run; a later difference from serial_ means that the movement
    // was started anew or stopped.
    const unsigned serial = serial_;
    // At 60 frames per second, speed 1 and stretch 0.5, a dt of 1/60 s gives half a file frame. A
    // negative dt counts as no time.
    float frames = std::max(dt, 0.0f) * movement_->frameRate * speedScale_ * passStretch_;
    if (state_ == State::BlendingIn) {
        blendElapsed_ += frames;
        if (blendElapsed_ + kFrameTolerance < blendFrames_) {
            showBlend(blendElapsed_ / blendFrames_);
            return;
        }
        // Time beyond the blend goes into the movement: 4.5 frames into a 5-frame blend, a step of
        // 1 leaves 0.5. The lower bound matters when the tolerance ends the blend slightly early.
        frames = std::max(blendElapsed_ - blendFrames_, 0.0f);
        // Set before Start is reported, because a callback may set another state through play() or
        // stop(), which must not be overwritten.
        state_ = State::Running;
        showFrame(0.0f);
        if (!emitMovementEvent(MovementEventType::Start, serial)) {
            return;
        }
    }
    advance(frames, serial);
}

// Moves the clock by frames and returns false once a callback has changed the movement. In a
// looping 10-frame movement at frame 8, a step of 5 gives target 13: frame 10 is shown and its
// events fire, LoopComplete follows, and the next pass goes on to frame 3. Pose and displays come
// before the events, so a callback finds the armature as it is at that frame.
bool ArmatureAnimation::advance(float frames, unsigned serial) {
    const auto duration = static_cast<float>(movement_->durationFrames);
    float target = frame_ + frames;
    for (int pass = 0;; ++pass) {
        if (target + kFrameTolerance < duration) {
            frame_ = target;
            showFrame(frame_);
            switchDisplaysUpTo(frame_);
            return fireEventsUpTo(frame_, serial);
        }
        frame_ = duration;
        showFrame(frame_);
        switchDisplaysUpTo(frame_);
        if (!fireEventsUpTo(duration, serial)) {
            return false;
        }
        if (!loop_) {
            // Set first, so that isComplete() holds inside the callback and a play() made there
            // keeps its own state.
            state_ = State::Complete;
            return emitMovementEvent(MovementEventType::Complete, serial);
        }
        // The next pass begins before anyone hears of the last one, so a callback sees a
        // consistent movement whatever it does.
        target = std::max(target - duration, 0.0f);
        // Reached after the 64th pass of one update. Only the position within the pass is kept:
        // with a duration of 10, a target of 1003 becomes 3, and the events of the skipped passes
        // do not fire.
        if (pass + 1 >= kMostPassesPerUpdate) {
            target = std::fmod(target, duration);
        }
        frame_ = 0.0f;
        nextEvent_ = 0;
        // Where every track has one display keyframe at most, the first pass has switched all.
        nextDisplayFrame_ = displaysRepeatEachPass_ ? 0 : displayFrames_.size();
        // Even with nothing left of the step, the loop goes round again, so frame 0 of the new
        // pass is shown and its events fire in this same update.
        if (!emitMovementEvent(MovementEventType::LoopComplete, serial)) {
            return false;
        }
    }
}

bool ArmatureAnimation::fireEventsUpTo(float frame, unsigned serial) {
    const std::vector<FrameEventData>& events = movement_->events;
    while (nextEvent_ < events.size() &&
           static_cast<float>(events[nextEvent_].frame) <= frame + kFrameTolerance) {
        // The cursor moves on before the call: a play() in the callback resets it to 0, and an
        // increment afterwards would skip the new movement's first event. Events also count as
        // passed when no callback is set, so one set later does not receive them.
        const FrameEventData& event = events[nextEvent_++];
        if (!frameCallback_) {
            continue;
        }
        FrameEventCallback callback = frameCallback_; // the callback may replace itself
        std::string name = event.name;
        RefPtr<Bone> bone(bones()[static_cast<std::size_t>(event.bone)]);
        callback(bone.get(), name, event.frame, getCurrentFrameIndex());
        // events still refers to the old movement's list while nextEvent_ may belong to a new one,
        // so the loop must end here.
        if (serial != serial_) {
            return false;
        }
    }
    return true;
}

bool ArmatureAnimation::emitMovementEvent(MovementEventType type, unsigned serial) {
    if (movementCallback_) {
        MovementEventCallback callback = movementCallback_; // the callback may replace itself
        std::string name = movementName_;
        RefPtr<Armature> keep(&armature_);
        callback(&armature_, type, name);
    }
    return serial == serial_;
}

// Works out one bone's pose without touching the bone. A bone without a track rests; before the
// first keyframe and after the last, that keyframe's pose holds.
BonePose ArmatureAnimation::poseAt(std::size_t bone, float frame) const {
    int trackIndex = movement_->trackOfBone[bone];
    if (trackIndex < 0) {
        return armature_.getArmatureData().bones[bone].rest;
    }
    const BoneTrack& track = movement_->tracks[static_cast<std::size_t>(trackIndex)];
    int k = keyframeAtOrBefore(track, frame);
    if (k < 0) {
        return track.keyframes.front().pose;
    }
    const BoneKeyframe& from = track.keyframes[static_cast<std::size_t>(k)];
    if (static_cast<std::size_t>(k) + 1 >= track.keyframes.size()) {
        return from.pose;
    }
    const BoneKeyframe& to = track.keyframes[static_cast<std::size_t>(k) + 1];
    // Between keyframes at 10 and 20, frame 14 gives 0.4, which the earlier keyframe's curve then
    // bends. The reader accepts only increasing frames, so the divisor is at least 1.
    float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
    return mix(from.pose, to.pose, easeProgress(from.tween, t));
}

void ArmatureAnimation::showFrame(float frame) {
    // After start() or a blend the source is None or Blend, so a constant movement still gets its
    // pose noted once.
    if (poseIsConstant_ && poseSource_ == PoseSource::Frame) {
        return; // every frame of the movement has the pose asked for already
    }
    poseSource_ = PoseSource::Frame;
    poseAmount_ = frame;
    poseStale_ = true;
}

void ArmatureAnimation::showBlend(float progress) {
    poseSource_ = PoseSource::Blend;
    poseAmount_ = progress;
    poseStale_ = true;
}

void ArmatureAnimation::poseBones() {
    if (!poseStale_) {
        return;
    }
    // Cleared first: posing writes the bones, and a bone's writes ask for the pose again.
    poseStale_ = false;
    if (poseSource_ == PoseSource::Blend) {
        applyBlend(poseAmount_);
    } else if (poseSource_ == PoseSource::Frame) {
        applyPoseAt(poseAmount_);
    }
}

void ArmatureAnimation::switchDisplaysUpTo(float frame) {
    // Between display keyframes every bone would keep the display it has: nothing to look at.
    if (nextDisplayFrame_ >= displayFrames_.size() ||
        static_cast<float>(displayFrames_[nextDisplayFrame_]) > frame + kFrameTolerance) {
        return;
    }
    // A step across several display frames applies just the state at its end: going from 4 to 11
    // passes 5 and 10 but switches once.
    while (nextDisplayFrame_ < displayFrames_.size() &&
           static_cast<float>(displayFrames_[nextDisplayFrame_]) <= frame + kFrameTolerance) {
        ++nextDisplayFrame_;
    }
    applyDisplaysAt(frame);
}

// Position i must mean the same bone here, in ArmatureData::bones and in trackOfBone, since poses,
// displays and events are matched by index alone.
const std::vector<Bone*>& ArmatureAnimation::bones() const {
    return armature_.bones_;
}

void ArmatureAnimation::applyPoseAt(float frame) {
    const std::vector<Bone*>& all = bones();
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->applyPose(poseAt(i, frame));
    }
}

// Blends towards the pose of frame 0, where the clock waits during the blend: x from 100 to 20 at
// progress 0.25 is 80.
void ArmatureAnimation::applyBlend(float progress) {
    const std::vector<Bone*>& all = bones();
    for (std::size_t i = 0; i < all.size() && i < blendFrom_.size(); ++i) {
        all[i]->applyPose(mix(blendFrom_[i], poseAt(i, 0.0f), progress));
    }
}

void ArmatureAnimation::applyDisplaysAt(float frame) {
    const std::vector<Bone*>& all = bones();
    for (std::size_t i = 0; i < all.size(); ++i) {
        int trackIndex = movement_->trackOfBone[i];
        if (trackIndex < 0) {
            continue;
        }
        const BoneTrack& track = movement_->tracks[static_cast<std::size_t>(trackIndex)];
        // The display switches once, when the animation reaches the keyframe that names it; in
        // between the game may show whatever it likes.
        int shown = -1;
        // Keyframes may name no display, so the search walks back to the last one that does: with
        // a display at 0 and none at 5, frame 7 tries 5 and then finds 0.
        for (int k = keyframeAtOrBefore(track, frame); k >= 0; --k) {
            if (track.keyframes[static_cast<std::size_t>(k)].displayIndex) {
                shown = k;
                break;
            }
        }
        // Compares keyframes, not slots, so a later keyframe that names the same slot is applied
        // again.
        if (shown >= 0 && shown != displayKeyShown_[i]) {
            displayKeyShown_[i] = shown;
            int slot = *track.keyframes[static_cast<std::size_t>(shown)].displayIndex;
            // A slot the bone does not have is passed over; -1, which hides, gets through.
            if (slot < all[i]->getDisplayCount()) {
                all[i]->changeDisplayByIndex(slot, false);
            }
        }
    }
}

} // namespace stage
