#pragma once
// One-step actions that change a node's state: show it, hide it, take it out of the scene.

#include "stage/Action.h"

namespace stage {

/// Makes the node visible.
class Show : public ActionInstant {
public:
    /// A new show action.
    static Show* create();
    /// Sets the action up; always succeeds.
    bool init() { return true; }
    /// A new autoreleased copy, not started.
    [[nodiscard]] Show* clone() const override;
    /// Makes the target visible.
    void update(float t) override;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
public:
    /// A new hide action.
    static Hide* create();
    /// Sets the action up; always succeeds.
    bool init() { return true; }
    /// A new autoreleased copy, not started.
    [[nodiscard]] Hide* clone() const override;
    /// Makes the target invisible.
    void update(float t) override;
};

/// Removes the node from its parent. The node lives until the frame ends; with clean-up (the
/// default) its actions, this one's sequence included, and its scheduled call-backs stop.
class RemoveSelf : public ActionInstant {
public:
    /// A new removal; cleanup stops the node's actions and call-backs as it leaves.
    static RemoveSelf* create(bool cleanup = true);
    /// Sets the action up; always succeeds.
    bool init(bool cleanup);
    /// A new autoreleased copy, not started.
    [[nodiscard]] RemoveSelf* clone() const override;
    /// Removes the target from its parent (nothing when it has none).
    void update(float t) override;

private:
    bool cleanup_ = true;
};

} // namespace stage
