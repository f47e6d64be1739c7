/*
 * Runs actions side by side by giving each the same elapsed seconds, measured against its own
 * duration. A finished flag per action links the methods: startWithTarget() clears it, and
 * update() or stop() sets it as the action is stopped, so each run stops an action once.
 */
#include "stage/Spawn.h"

#include <algorithm>
#include <cassert>

namespace stage {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    actions_.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        assert(action && "a spawn cannot hold a null action");
        if (!action) {
            return false;
        }
        actions_.emplace_back(action);
        // Actions of 1 s and 3 s make a 3 s spawn.
        longest = std::max(longest, action->getDuration());
    }
    // All count as finished until started, so stop() before a start leaves the actions alone.
    finished_.assign(actions_.size(), true);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    return create(cloneActions(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            // Set before the call, so a nested stop() skips this action.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = secondsAt(t);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        // At 1.5 s a 1 s action is complete while a 3 s one is half way.
        const float progress = progressWithin(time, actions_[i]->getDuration());
        actions_[i]->update(progress);
        if (!target_) {
            return; // the action stopped this spawn
        }
        if (progress >= 1.0f) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

} // namespace stage
