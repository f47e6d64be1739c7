#include "stage/Scheduler.h"

#include <algorithm>

namespace stage {

// A timer's clock runs in double precision with a small tolerance, so that a 0.1 s timer driven
// by 1/60 s frames fires on frame 6 and not on frame 7 because of rounding.
namespace {
constexpr double kTimeTolerance = 1e-6;
}

// Kept while the target has live entries. Forgetting it with the last one matters: a node that
// dies mid-frame can be followed by a new node at the same address, which must not inherit the
// dead node's pause.
struct Scheduler::TargetState {
    bool paused = false;
    unsigned live = 0; // update entries and timers of the target that are not dead
};

// Each live entry points at its target's state: the map keeps its elements in place and forgets a
// state only with the target's last live entry, so the frame asks no map whether a target is paused.
struct Scheduler::UpdateEntry {
    Node* target;
    TargetState* state;
    int priority;
    unsigned sequence;
    bool dead = false;
};

struct Scheduler::Timer {
    const void* target;
    TargetState* state;
    std::string key;
    TimerCallback callback;
    double interval;
    double delay;
    unsigned repeat; // runs left after the next one; kRepeatForever never counts down
    double elapsed = 0.0;
    bool waitingForDelay;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::addLiveEntry(const void* target, bool paused) {
    TargetState& state = targets_[target];
    if (state.live == 0) {
        state.paused = paused;
    }
    ++state.live;
    return &state;
}

void Scheduler::dropLiveEntry(const void* target) {
    dirty_ = true;
    auto it = targets_.find(target);
    if (it != targets_.end() && --it->second.live == 0) {
        targets_.erase(it);
    }
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    for (auto& e : updates_) {
        if (e->target == target && !e->dead) {
            e->priority = priority;
            updatesNeedSort_ = true;
            return;
        }
    }
    static unsigned sequence = 0;
    TargetState* state = addLiveEntry(target, paused);
    updates_.push_back(std::make_unique<UpdateEntry>(UpdateEntry{target, state, priority, ++sequence}));
    updatesNeedSort_ = true;
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto& e : updates_) {
        if (e->target == target && !e->dead) {
            e->dead = true;
            dropLiveEntry(target);
        }
    }
}

void Scheduler::schedule(TimerCallback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key && !t->dead) {
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    TargetState* state = addLiveEntry(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->state = state;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0.0f;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key && !t->dead) {
            t->dead = true;
            dropLiveEntry(target);
        }
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->target == target && t->key == key && !t->dead; });
}

void Scheduler::unscheduleAll(const void* target) {
    if (targets_.find(target) == targets_.end()) {
        return;
    }
    for (auto& e : updates_) {
        if (e->target == target && !e->dead) {
            e->dead = true;
            dropLiveEntry(target);
        }
    }
    for (auto& t : timers_) {
        if (t->target == target && !t->dead) {
            t->dead = true;
            dropLiveEntry(target);
        }
    }
}

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::update(float frameDt) {
    const float dt = frameDt * timeScale_;
    if (updatesNeedSort_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
        });
        updatesNeedSort_ = false;
    }
    // Entries added during this frame are appended and wait for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* e = updates_[i].get();
        if (!e->dead && !e->state->paused) {
            e->target->update(dt);
        }
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->state->paused) {
            continue;
        }
        t->elapsed += dt;
        double due = t->waitingForDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeTolerance < due) {
            continue;
        }
        float sinceLast = static_cast<float>(t->elapsed);
        // Keep the remainder so that intervals do not drift; one run per frame at most.
        t->elapsed = std::min(t->elapsed - due, t->interval);
        if (t->elapsed < kTimeTolerance) {
            t->elapsed = 0.0;
        }
        t->waitingForDelay = false;
        bool last = t->repeat == 0;
        if (!last && t->repeat != kRepeatForever) {
            --t->repeat;
        }
        if (last) {
            t->dead = true;
            dropLiveEntry(t->target);
        }
        // The callback may unschedule or reschedule anything, this timer included; copy it first.
        TimerCallback callback = t->callback;
        callback(sinceLast);
    }
    collectGarbage();
}

void Scheduler::collectGarbage() {
    if (!dirty_) {
        return;
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& e) { return e->dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
    dirty_ = false;
}

} // namespace stage
