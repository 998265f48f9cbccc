#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The tick after one that was due at `deadline` and fired at `firedAt`: the first
// deadline + k * interval (k >= 1) later than firedAt. Ticks missed while a frame ran
// long merge into the one that fires late; the schedule keeps its phase.
int64_t nextDeadline(int64_t deadline, int64_t firedAt, int64_t interval);

// A repeating deadline on the monotonic clock, in microseconds.
class FrameTimer {
  public:
    explicit FrameTimer(std::chrono::microseconds interval) : interval_(interval.count()) {}

    static int64_t nowMicros();

    // The first tick comes one interval after the start.
    void start(int64_t now) { deadline_ = now + interval_; }
    bool due(int64_t now) const { return now >= deadline_; }
    int64_t microsUntilDue(int64_t now) const { return due(now) ? 0 : deadline_ - now; }
    void fired(int64_t now) { deadline_ = nextDeadline(deadline_, now, interval_); }
    int64_t deadline() const { return deadline_; }

  private:
    int64_t interval_;
    int64_t deadline_ = 0;
};

} // namespace platform
