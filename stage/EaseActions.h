#pragma once
// Easing: an interval action whose progress is reshaped by a curve. The eased action takes the
// inner action's duration; only the pace within that time changes.

#include "stage/Action.h"
#include "stage/RefPtr.h"

namespace stage {

/// The sine-out curve EaseSineOut applies: sin(t * pi / 2), exactly 0 at t <= 0 and 1 at t >= 1.
[[nodiscard]] float sineOut(float t);

/// The base of easings: drives the inner action with ease(t) instead of t.
class ActionEase : public ActionInterval {
public:
    /// Starts the inner action too.
    void startWithTarget(Node* target) override;
    /// Stops the inner action too.
    void stop() override;
    /// Applies the inner action at ease(t).
    void update(float t) override;
    /// The eased progress for t in [0, 1]; 0 at 0 and exactly 1 at 1.
    [[nodiscard]] virtual float ease(float t) const = 0;
    /// The action being eased.
    ActionInterval* getInnerAction() const { return inner_.get(); }
    /// A new autoreleased copy, not started.
    [[nodiscard]] ActionEase* clone() const override = 0;

    /// Wraps inner (retained); false when inner is null.
    bool init(ActionInterval* inner);

private:
    RefPtr<ActionInterval> inner_;
};

/// Starts slowly and ends at full speed (a quarter sine wave).
class EaseSineIn : public ActionEase {
public:
    /// Eases inner; null when inner is null.
    static EaseSineIn* create(ActionInterval* inner);
    /// 1 - cos(t * pi / 2).
    [[nodiscard]] float ease(float t) const override;
    /// A new autoreleased copy of this and of the inner action, not started.
    [[nodiscard]] EaseSineIn* clone() const override;
};

/// Starts at full speed and slows down to the end (a quarter sine wave).
class EaseSineOut : public ActionEase {
public:
    /// Eases inner; null when inner is null.
    static EaseSineOut* create(ActionInterval* inner);
    /// sin(t * pi / 2).
    [[nodiscard]] float ease(float t) const override;
    /// A new autoreleased copy of this and of the inner action, not started.
    [[nodiscard]] EaseSineOut* clone() const override;
};

/// Starts and ends slowly, fastest in the middle (half a sine wave).
class EaseSineInOut : public ActionEase {
public:
    /// Eases inner; null when inner is null.
    static EaseSineInOut* create(ActionInterval* inner);
    /// (1 - cos(t * pi)) / 2.
    [[nodiscard]] float ease(float t) const override;
    /// A new autoreleased copy of this and of the inner action, not started.
    [[nodiscard]] EaseSineInOut* clone() const override;
};

} // namespace stage
