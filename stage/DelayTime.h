#pragma once
// Waiting: an action that does nothing for a while, used inside sequences.

#include "stage/Action.h"

namespace stage {

/// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    /// Waits duration seconds.
    static DelayTime* create(float duration);
    /// Sets the action up; always succeeds.
    bool init(float duration) { return initWithDuration(duration); }
    /// A new autoreleased copy, not started.
    [[nodiscard]] DelayTime* clone() const override;
};

} // namespace stage
