#pragma once
// The base classes of actions: an action changes its target node over time and is run by the
// director's action manager (Node::runAction). Concrete actions live in their own headers.

#include "stage/Ref.h"

namespace stage {

class Node;

/// Tag of an action that has not been given one.
constexpr int kInvalidActionTag = -1;

/// Something that changes a node over time.
class Action : public Ref {
public:
    /// A new action with the same settings, not started.
    [[nodiscard]] virtual Action* clone() const = 0;
    /// Called once when the action starts on target.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is removed; the target is forgotten.
    virtual void stop();
    /// Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies the action at progress t in [0, 1].
    virtual void update(float t);
    /// True once the action has nothing left to do.
    [[nodiscard]] virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    /// The node the action was started on (a nested action's target can differ).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidActionTag;
};

/// An action that lasts a known time.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.0f;
};

/// An action spread over its duration: step() turns elapsed time into progress for update().
/// The first step already counts its dt, so an action of d seconds ends on the step where d has passed.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    float getElapsed() const { return elapsed_; }
    [[nodiscard]] ActionInterval* clone() const override = 0;

protected:
    /// Sets the duration (0 is stored as a tiny positive time so progress is defined).
    bool initWithDuration(float duration);

private:
    float elapsed_ = 0.0f;
};

/// An action that happens at once, in the first step after it starts.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    [[nodiscard]] ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

} // namespace stage
