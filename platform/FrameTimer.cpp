/*
 * Steps a repeating deadline by arithmetic rather than a loop, and reads the monotonic clock.
 */
#include "platform/FrameTimer.h"

namespace platform {

int64_t nextDeadline(int64_t deadline, int64_t firedAt, int64_t interval) {
    if (interval <= 0) return firedAt;
    if (firedAt < deadline) return deadline + interval;
    // Deadline 100, interval 10, fired at 125: 100 + 10 * 3 = 130.
    return deadline + interval * ((firedAt - deadline) / interval + 1);
}

int64_t FrameTimer::nowMicros() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

} // namespace platform
