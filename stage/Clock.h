#pragma once
// Real time for game code that throttles by it (sounds). Tests install a clock they drive.

#include <cstdint>

namespace stage {

/// A source of time.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since some fixed point.
    virtual std::int64_t nowMilliseconds() const = 0;
};

/// The system's monotonic clock: never jumps back when the user changes the date.
class SystemClock final : public Clock {
public:
    std::int64_t nowMilliseconds() const override;
};

/// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t nowMilliseconds() const override { return now_; }
    /// Moves the clock forward (or back, for a negative amount).
    void advance(std::int64_t milliseconds) { now_ += milliseconds; }
    /// Puts the clock at milliseconds.
    void set(std::int64_t milliseconds) { now_ = milliseconds; }

private:
    std::int64_t now_;
};

/// The clock game code reads (the system clock unless one is installed).
Clock& currentClock();
/// Installs clock (not owned; null restores the system clock).
void setCurrentClock(Clock* clock);

} // namespace stage
