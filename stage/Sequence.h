#pragma once
// Actions one after another. The sequence lasts the sum of its actions' durations and hands each
// action's leftover time to the next, so two 1 s moves end together at 2 s; an instant action at a
// boundary runs on the step where that boundary is reached.

#include "stage/Action.h"
#include "stage/RefPtr.h"

#include <cstddef>
#include <vector>

namespace stage {

/// Runs its actions in order, each from where the previous one left the node.
class Sequence : public ActionInterval {
public:
    /// The actions in order (retained); null when one of them is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// first, then second; null when either is null.
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);
    /// Sets the sequence up; false when one of the actions is null.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    /// A new autoreleased copy with copies of the actions, not started.
    [[nodiscard]] Sequence* clone() const override;
    /// Starts from the first action.
    void startWithTarget(Node* target) override;
    /// Stops the action that is running.
    void stop() override;
    /// Finishes every action whose end has been reached and applies the one the time falls in.
    void update(float t) override;
    /// The number of actions.
    std::size_t size() const { return actions_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_; // start time of each action, seconds into the sequence
    std::size_t current_ = 0;    // the first action not finished yet
    bool currentStarted_ = false;
};

} // namespace stage
