#pragma once
// Actions at the same time. The spawn lasts as long as its longest action; shorter ones finish on
// the step where their own duration has passed.

#include "stage/Action.h"
#include "stage/RefPtr.h"

#include <cstddef>
#include <vector>

namespace stage {

/// Runs its actions together, all started at once.
class Spawn : public ActionInterval {
public:
    /// The actions to run together (retained); null when one of them is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// first and second together; null when either is null.
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);
    /// Sets the spawn up; false when one of the actions is null.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    /// A new autoreleased copy with copies of the actions, not started.
    [[nodiscard]] Spawn* clone() const override;
    /// Starts every action.
    void startWithTarget(Node* target) override;
    /// Stops the actions that have not finished.
    void stop() override;
    /// Applies every unfinished action at its own progress.
    void update(float t) override;
    /// The number of actions.
    std::size_t size() const { return actions_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

} // namespace stage
