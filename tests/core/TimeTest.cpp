/*
 * Checks the millisecond clock and the calendar fields read from it. Apart from the wall clock
 * test, each test sets now, which the fixture's injected clock returns, and then reads Calendar.
 * Calendar keeps its last reading, so the order of the assignments to now matters.
 */
#include "core/Calendar.h"
#include "core/SystemTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

long long now = 0;

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setClock([] { return now; });
    }
    void TearDown() override { setClock({}); }
};

// 2009-03-15 13:45:30 UTC (the tests run with TZ=UTC).
constexpr long long kMarch15 = 1237124730000LL;

} // namespace

TEST(SystemTime, WallClockInMilliseconds)
{
    const long long before = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const long long t = currentTimeMillis();
    const long long after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The reading is bracketed by two system clock readings, so the check needs no tolerance.
    EXPECT_LE(before, t);
    EXPECT_LE(t, after);
}

TEST_F(TimeTest, InjectedClock)
{
    now = 42;
    EXPECT_EQ(currentTimeMillis(), 42);
}

TEST_F(TimeTest, CalendarFieldsAndRefresh)
{
    now = kMarch15;
    EXPECT_EQ(Calendar::get(6), 2009);
    EXPECT_EQ(Calendar::get(4), 3);
    EXPECT_EQ(Calendar::get(0), 15);
    EXPECT_EQ(Calendar::get(1), 13);
    EXPECT_EQ(Calendar::get(3), 45);
    EXPECT_EQ(Calendar::get(7), 0);
    for (int field : {2, 5, 8, -1}) {
        EXPECT_EQ(Calendar::get(field), -1) << field;
    }


    // A refresh at 13:45:59.5 holds for 1000 ms, across the minute.
    const long long t0 = kMarch15 + 29500;
    now = t0;
    EXPECT_EQ(Calendar::get(3), 45);
    // The clock now says 13:46:00.5, but exactly 1000 ms is still within the hold; one more
    // millisecond ends it.
    now = t0 + 1000;
    EXPECT_EQ(Calendar::get(3), 45);
    now = t0 + 1001;
    EXPECT_EQ(Calendar::get(3), 46);
}

TEST_F(TimeTest, CalendarRefreshesWhenTheClockGoesBack)
{
    now = kMarch15 + 3600000; // 14:45:30
    EXPECT_EQ(Calendar::get(1), 14);
    // The elapsed time is negative here, so a check for more than 1000 ms alone would keep hour
    // 14.
    now = kMarch15;
    EXPECT_EQ(Calendar::get(1), 13);
}

TEST_F(TimeTest, FirstReadingAlwaysRefreshes)
{
    // 500 ms lies within the hold counted from time zero, so a zero start value must not pass for
    // an earlier reading.
    now = 500; // 1970-01-01 00:00:00.5
    EXPECT_EQ(Calendar::get(6), 1970);
    EXPECT_EQ(Calendar::get(0), 1);
}
