/*
 * Plays actions back to back by turning the sequence's overall progress into seconds and walking a
 * cursor over the list. init() fixes the start times, startWithTarget() rewinds the cursor, and
 * update() moves it forward only, so one large step can finish several actions.
 */
#include "stage/Sequence.h"

#include <cassert>

namespace stage {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    actions_.reserve(actions.size());
    starts_.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        assert(action && "a sequence cannot hold a null action");
        if (!action) {
            return false;
        }
        actions_.emplace_back(action);
        // Durations of 1, 2 and 0.5 s give starts 0, 1 and 3 and a total of 3.5.
        starts_.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    return create(cloneActions(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double time = secondsAt(t);
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With two 1 s actions at 1.5 s, the first completes and the second gets 0.5 s.
        const float progress = progressWithin(time - starts_[current_], action->getDuration());
        action->update(progress);
        // stop() has already stopped the current action here; going on would stop it twice.
        if (!target_) {
            return; // the action stopped this sequence (a call-back removing the node, say)
        }
        if (progress < 1.0f) {
            return;
        }
        action->stop();
        // Cleared so that the next pass starts the following action.
        currentStarted_ = false;
        ++current_;
    }
}

} // namespace stage
