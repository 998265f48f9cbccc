/*
 * Turns the system clock's reading into whole milliseconds, rounding down even before 1970.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

int64_t SystemClock::currentTimeMillis() {
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return now.time_since_epoch().count();
}

} // namespace platform
