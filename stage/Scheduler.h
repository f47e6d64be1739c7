#pragma once
// Runs per-frame updates (by priority, then by order of scheduling) and timers (interval, repeat,
// delay) once per frame with the frame's dt. Targets may be scheduled and unscheduled from inside
// any callback; a target unscheduled during a frame is not called again in that frame.

#include "stage/Node.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

/// The director's scheduler. Nodes use it through Node::schedule() and Node::scheduleUpdate().
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls target->update(dt) every frame; lower priorities first. Scheduling again changes the priority.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(const Node* target);

    /// Runs callback every interval seconds (0: every frame), 1 + repeat times, the first time after
    /// delay (or after interval when delay is 0). The same (target, key) again updates the interval.
    void schedule(TimerCallback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    [[nodiscard]] bool isScheduled(const void* target, const std::string& key) const;
    /// Removes the target's update and all its timers.
    void unscheduleAll(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// Multiplies every dt the callbacks see (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Runs one frame: updates first, then timers.
    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;
    struct TargetState;

    TargetState* addLiveEntry(const void* target, bool paused);
    void dropLiveEntry(const void* target);
    void collectGarbage();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_map<const void*, TargetState> targets_;
    bool updatesNeedSort_ = false;
    bool dirty_ = false;
    float timeScale_ = 1.0f;
};

} // namespace stage
