/*
 * Supplies the time in milliseconds and the local calendar fields derived from it. Both go through
 * currentTimeMillis, so an installed clock also governs the calendar. The fields are cached
 * together and refreshed from one reading.
 */
#include "core/SystemTime.h"

#include "core/Calendar.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace {

std::function<long long()>& installedClock()
{
    static std::function<long long()> clock;
    return clock;
}

struct CalendarCache {
    bool filled = false;
    long long lastRefresh = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int marker = 0;
};

CalendarCache& calendarCache()
{
    static CalendarCache cache;
    return cache;
}

// Rounds toward minus infinity, where plain division rounds toward zero: -1500 ms gives -2 s, not
// -1, so times before 1970 fall in the right second.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

long long currentTimeMillis()
{
    const std::function<long long()>& clock = installedClock();
    if (clock) {
        return clock();
    }
    const auto now = std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

void setClock(std::function<long long()> clock)
{
    installedClock() = std::move(clock);
}

int Calendar::get(int field)
{
    CalendarCache& c = calendarCache();
    const long long now = currentTimeMillis();
    const long long since = now - c.lastRefresh;
    // Refreshes on first use, after more than 1000 ms, or when the clock has gone backwards, as it
    // can when setClock swaps it. Otherwise successive calls read fields of the same moment.
    if (!c.filled || since > 1000 || since < 0) {
        c.filled = true;
        c.lastRefresh = currentTimeMillis();
        const std::time_t seconds = static_cast<std::time_t>(floorDiv(c.lastRefresh, 1000));
        std::tm local {};
        if (localtime_r(&seconds, &local) != nullptr) {
            c.year = local.tm_year + 1900;
            c.month = local.tm_mon + 1;
            c.day = local.tm_mday;
            c.hour = local.tm_hour;
            c.minute = local.tm_min;
            c.marker = 0;
        }
    }
    switch (field) {
    case 0:
        return c.day;
    case 1:
        return c.hour;
    case 3:
        return c.minute;
    case 4:
        return c.month;
    case 6:
        return c.year;
    case 7:
        return c.marker;
    default:
        return -1;
    }
}
