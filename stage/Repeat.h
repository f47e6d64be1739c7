#pragma once
// Running an action again and again: a given number of times, or until it is stopped. Each run
// restarts the action from where the previous run left the node, and time left over at the end
// of one run counts towards the next, so repeats do not drift against the clock.

#include "stage/Action.h"
#include "stage/RefPtr.h"

namespace stage {

/// Runs an action a given number of times; lasts that many times the action's duration.
class Repeat : public ActionInterval {
public:
    /// Runs action (retained) times times; null when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    /// Sets the repeat up; false when action is null.
    bool init(FiniteTimeAction* action, unsigned times);
    /// A new autoreleased copy with a copy of the action, not started.
    [[nodiscard]] Repeat* clone() const override;
    /// Starts the first run.
    void startWithTarget(Node* target) override;
    /// Stops the run in progress.
    void stop() override;
    /// Finishes every run whose end has been reached, restarting the action for the next.
    void update(float t) override;
    /// The action being repeated.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// How many runs there are in all.
    unsigned getTimes() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned finishedRuns_ = 0;
    bool runStarted_ = false;
};

/// Runs an action until it is stopped; never done.
class RepeatForever : public Action {
public:
    /// Runs action (retained) over and over; null when action is null.
    static RepeatForever* create(FiniteTimeAction* action);
    /// Sets the repeat up; false when action is null.
    bool init(FiniteTimeAction* action);
    /// A new autoreleased copy with a copy of the action, not started.
    [[nodiscard]] RepeatForever* clone() const override;
    /// Starts the first run.
    void startWithTarget(Node* target) override;
    /// Stops the run in progress.
    void stop() override;
    /// Advances the run by dt, restarting the action each time it ends. An action of no duration
    /// runs once per step.
    void step(float dt) override;
    /// Always false.
    [[nodiscard]] bool isDone() const override { return false; }
    /// The action being repeated.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    double runElapsed_ = 0.0; // seconds into the current run
};

} // namespace stage
