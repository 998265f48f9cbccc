#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/FrameTimer.h"

namespace platform {
namespace {

TEST(FrameTimer, NextDeadlineKeepsThePhaseAndMergesMissedTicks) {
    struct Case {
        int64_t deadline, firedAt, next;
    };
    const Case cases[] = {
        {100, 100, 150}, // on time
        {100, 149, 150}, // late within the interval
        {100, 150, 200}, // exactly one interval late: that tick is merged
        {100, 275, 300}, // three ticks merged into the late one
        {100, 90, 150},  // early (never happens in the loop, still one interval on)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextDeadline(c.deadline, c.firedAt, 50), c.next) << c.deadline << " fired " << c.firedAt;
    }
}

TEST(FrameTimer, FiresOnceLateAfterALongFrame) {
    FrameTimer timer{std::chrono::microseconds(50)};
    timer.start(0);
    EXPECT_FALSE(timer.due(49));
    EXPECT_EQ(timer.microsUntilDue(20), 30);
    ASSERT_TRUE(timer.due(50));
    timer.fired(50); // this frame then runs until 170
    EXPECT_TRUE(timer.due(170));
    EXPECT_EQ(timer.microsUntilDue(170), 0);
    timer.fired(170);
    EXPECT_EQ(timer.deadline(), 200);
    EXPECT_FALSE(timer.due(199));
}

TEST(VirtualClock, FiftyMillisecondsAFrameAndOneAStep) {
    VirtualClock clock(1000);
    EXPECT_EQ(clock.currentTimeMillis(), 1000);
    clock.onSchedulerStep();
    clock.onSchedulerStep();
    EXPECT_EQ(clock.currentTimeMillis(), 1002);
    clock.beginFrame(3); // the steps belong to their frame
    EXPECT_EQ(clock.currentTimeMillis(), 1150);
    Clock& asClock = clock;
    for (int i = 0; i < 49; ++i)
        asClock.onSchedulerStep();
    EXPECT_EQ(asClock.currentTimeMillis(), 1199);
    clock.beginFrame(4);
    EXPECT_EQ(clock.currentTimeMillis(), 1200);
}

TEST(SystemClock, IsTheWallClockAndStepsDoNotMoveIt) {
    SystemClock clock;
    int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    clock.onSchedulerStep();
    int64_t now = clock.currentTimeMillis();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 60000);
}

} // namespace
} // namespace platform
