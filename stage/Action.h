#pragma once
// The base classes of actions: an action changes its target node over time and is run by the
// director's action manager (Node::runAction). Concrete actions live in their own headers.
//
// Only the outermost action is stepped with the frame's dt; actions inside a sequence, spawn,
// repeat or easing are driven by their parent through update(progress). Composite actions measure
// time in seconds with kActionTimeTolerance, so that a boundary reached by float frame steps is
// seen on the step where it is due and not one frame late.

#include "stage/Ref.h"
#include "stage/RefPtr.h"

#include <vector>

namespace stage {

class Node;

/// Tag of an action that has not been given one.
constexpr int kInvalidActionTag = -1;

/// Seconds by which accumulated frame time may fall short of a boundary and still count as there.
constexpr double kActionTimeTolerance = 1e-5;

/// Something that changes a node over time.
class Action : public Ref {
public:
    /// A new autoreleased action with the same settings, not started and untagged.
    [[nodiscard]] virtual Action* clone() const = 0;
    /// Called once when the action starts on target (again each time a repeat restarts it).
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is removed; the target is forgotten.
    virtual void stop();
    /// Advances the action by dt seconds (the outermost action only).
    virtual void step(float dt) = 0;
    /// Applies the action at progress t in [0, 1].
    virtual void update(float t);
    /// True once the action has nothing left to do.
    [[nodiscard]] virtual bool isDone() const;

    /// The node the action is running on, or null when it is not running.
    Node* getTarget() const { return target_; }
    /// The node the action was started on (kept after stop, for removal by the action manager).
    Node* getOriginalTarget() const { return originalTarget_; }
    /// The tag used by Node::getActionByTag and Node::stopActionByTag.
    int getTag() const { return tag_; }
    /// Sets the tag.
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidActionTag;
};

/// An action that lasts a known time (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    /// The time the action takes, in seconds.
    float getDuration() const { return duration_; }
    /// A new autoreleased action with the same settings, not started.
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.0f;
};

/// An action spread over its duration: step() turns elapsed time into progress for update().
/// The first step already counts its dt, so an action of d seconds ends on the step where d has passed.
class ActionInterval : public FiniteTimeAction {
public:
    /// Resets the elapsed time.
    void startWithTarget(Node* target) override;
    /// Adds dt to the elapsed time and applies the progress (1 once the duration has passed).
    void step(float dt) override;
    /// True once the duration has passed.
    [[nodiscard]] bool isDone() const override;
    /// Seconds since the action started (stepped actions only).
    double getElapsed() const { return elapsed_; }
    /// A new autoreleased action with the same settings, not started.
    [[nodiscard]] ActionInterval* clone() const override = 0;

protected:
    /// Sets the duration; a negative or NaN duration counts as zero. Always succeeds.
    bool initWithDuration(float duration);
    /// Seconds into the action at progress t, for composites that place inner actions in time:
    /// infinite once t reaches 1, so that every inner action ends whatever the rounding of its start.
    double secondsAt(float t) const;

private:
    double elapsed_ = 0.0;
};

/// An action that happens at once, in the first step after it starts.
class ActionInstant : public FiniteTimeAction {
public:
    /// Applies the action and is done.
    void step(float dt) override;
    /// True after the first step.
    [[nodiscard]] bool isDone() const override { return done_; }
    /// Makes the action pending again.
    void startWithTarget(Node* target) override;
    /// A new autoreleased action with the same settings, not started.
    [[nodiscard]] ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

/// The progress within a span of span seconds after elapsed seconds: 1 once the span has passed
/// (within kActionTimeTolerance), 0 before it starts, a zero-length span is complete at once.
float progressWithin(double elapsed, double span);

/// Seconds into a composite of duration seconds at its progress t, as it places its inner actions
/// in time: infinite once t reaches 1, so that every inner action ends whatever the rounding.
double secondsInto(float t, float duration);

/// Copies of actions, not started, in the same order (for the clone() of composite actions).
std::vector<FiniteTimeAction*> cloneActions(const std::vector<RefPtr<FiniteTimeAction>>& actions);

/// The value a fraction t of the way from `from` to `to`; exactly `to` once t reaches 1.
float interpolate(float from, float to, float t);

} // namespace stage
