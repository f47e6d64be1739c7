#pragma once
// Wall-clock time for game code that throttles by real time (sounds). Tests install a clock they drive.

#include <cstdint>

namespace stage {

/// A source of time.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since some fixed point.
    virtual std::int64_t nowMilliseconds() const = 0;
};

/// The system's wall clock.
class SystemClock final : public Clock {
public:
    std::int64_t nowMilliseconds() const override;
};

/// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t nowMilliseconds() const override { return now_; }
    void advance(std::int64_t milliseconds) { now_ += milliseconds; }
    void set(std::int64_t milliseconds) { now_ = milliseconds; }

private:
    std::int64_t now_;
};

/// The clock game code reads (the system clock unless one is installed).
Clock& currentClock();
/// Installs clock (not owned; null restores the system clock).
void setCurrentClock(Clock* clock);

} // namespace stage
