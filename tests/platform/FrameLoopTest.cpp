/*
 * Runs FrameLoop on a headless host and checks what its listener hears, which frames are drawn and
 * what ends a run. Before each tick the loop sets the frame's time and plays that frame's script
 * events; after the last tick it sends terminate. The listeners act from inside onTick, through
 * plain pointers to the host or loop that a test must set before calling run. All runs but the
 * last are unpaced, so they do not wait for real time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "RecordingListener.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Host.h"
#include "platform/InputScript.h"
#include "platform/Screenshots.h"

namespace platform {
namespace {

// Notes the clock's time at each tick and then moves the clock one step on. When a host is set, a
// screen saver found on during a tick adds an entry to calls, which breaks the expected list.
class ClockWatcher : public testing::RecordingListener {
  public:
    explicit ClockWatcher(Clock& clock) : clock_(clock) {}
    Host* host = nullptr;
    void onTick(int64_t frame) override {
        RecordingListener::onTick(frame);
        if (host && host->screenSaverEnabled()) calls.push_back("screen saver on");
        times.push_back(clock_.currentTimeMillis());
        clock_.onSchedulerStep(); // steps within a frame do not leak into the next
    }
    std::vector<int64_t> times;

  private:
    Clock& clock_;
};

// A helper that returns a value cannot use ASSERT, so a failure is recorded here and each caller
// stops on the null itself.
std::unique_ptr<Host> headless() {
    std::string error;
    auto host = createHeadlessHost({}, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

TEST(FrameLoop, RunsTheFramesWithTheScriptBeforeEachTickAndEndsWithTerminate) {
    auto host = headless();
    ASSERT_NE(host, nullptr);
    VirtualClock clock(5000);
    ClockWatcher listener(clock);
    listener.host = host.get();
    InputScript script;
    std::string error;
    ASSERT_TRUE(parseInputScript("2 down 1 1\n3 up 1 1\n3 suspend\n", "s", script, error)) << error;
    FrameLoop loop(*host, listener, FrameLoopSettings{.frameLimit = 3, .paced = false}, &clock, &script);
    EXPECT_EQ(loop.run(), 3);
    // Events of one frame keep their script order: the touch ends before the suspend is heard as
    // resign, and tick 3 still runs after it.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"active", "tick 1", "touch 0 x1", "tick 2",
                                                        "touch 1 x1", "resign", "tick 3", "terminate"}));
    // Frame n starts at 5000 + 50 * (n - 1); a step carried over from tick 1 would make the second
    // time 5051.
    EXPECT_EQ(listener.times, (std::vector<int64_t>{5000, 5050, 5100}));
    EXPECT_EQ(host->frameNumber(), 3);
    EXPECT_TRUE(host->screenSaverEnabled()); // off while the game ran, on again at the end
}

// Asks the host during the tick, so the choice to draw a frame must be made before its tick.
class DrawnFrames : public testing::RecordingListener {
  public:
    Host* host = nullptr;
    std::vector<int64_t> drawn;
    void onTick(int64_t frame) override {
        if (host->frameDrawn()) drawn.push_back(frame);
    }
};

TEST(FrameLoop, AHeadlessRunDrawsOnlyTheFramesScreenshotsTakeAndThoseBeforeATouch) {
    auto host = headless();
    ASSERT_NE(host, nullptr);
    DrawnFrames listener;
    listener.host = host.get();
    InputScript script;
    std::string error;
    // A tap is down before frame 4 and up before frame 5; a drag moves
    // before 9.
    ASSERT_TRUE(parseInputScript("4 tap 10 10\n8 down 1 1\n9 move 2 2\n9 answer 2\n", "s", script, error))
        << error;
    ScreenshotWriter every3(::testing::TempDir() + "/frame%d.png", 3);
    host->setScreenshotWriter(&every3);
    FrameLoop loop(*host, listener, FrameLoopSettings{.frameLimit = 10, .paced = false}, nullptr, &script);
    loop.run();
    // Screenshots take 3, 6 and 9. The touch changes before frames 4, 5, 8 and 9 need frames 3, 4,
    // 7 and 8, which leaves 1, 2, 5 and 10 undrawn.
    EXPECT_EQ(listener.drawn, (std::vector<int64_t>{3, 4, 6, 7, 8, 9}));
    // The same host runs again below, and with this writer still set frame 3 would be drawn there
    // too.
    host->setScreenshotWriter(nullptr);

    // Without screenshots or touches nothing is drawn; with the last frame
    // kept (--screenshot FILE) every frame is.
    DrawnFrames bare;
    bare.host = host.get();
    FrameLoop(*host, bare, FrameLoopSettings{.frameLimit = 4, .paced = false}).run();
    EXPECT_TRUE(bare.drawn.empty());
    ScreenshotWriter last(::testing::TempDir() + "/last.png", 0);
    host->setScreenshotWriter(&last);
    DrawnFrames kept;
    kept.host = host.get();
    FrameLoop(*host, kept, FrameLoopSettings{.frameLimit = 4, .paced = false}).run();
    EXPECT_EQ(kept.drawn, (std::vector<int64_t>{1, 2, 3, 4}));
    host->setScreenshotWriter(nullptr);
}

// Ends a run from inside a tick, either through the loop at stopAt or through the host at frame 5.
// Frames count from 1, so a stopAt of 0 never matches.
class Stopper : public testing::RecordingListener {
  public:
    FrameLoop* loop = nullptr;
    Host* host = nullptr;
    int64_t stopAt = 0;
    void onTick(int64_t frame) override {
        RecordingListener::onTick(frame);
        if (frame == stopAt) loop->stop();
        if (frame == 5) host->requestQuit();
    }
};

TEST(FrameLoop, StopsWhenAskedOrWhenTheHostQuits) {
    auto host = headless();
    ASSERT_NE(host, nullptr);
    Stopper listener;
    listener.host = host.get();
    FrameLoop loop(*host, listener, FrameLoopSettings{.paced = false});
    listener.loop = &loop;
    listener.stopAt = 2;
    EXPECT_EQ(loop.run(), 2);
    FrameLoop again(*host, listener, FrameLoopSettings{.paced = false});
    // The listener must point at the loop about to run, or its stop would go to the finished one.
    listener.loop = &again;
    listener.stopAt = 0;
    // Cleared so that the terminate of the first run cannot pass for that of the second.
    listener.calls.clear();
    EXPECT_EQ(again.run(), 5); // the frame count starts afresh; the host quits after tick 5
    EXPECT_EQ(listener.calls.back(), "terminate");
}

TEST(FrameLoop, PacedTicksFollowTheTimer) {
    auto host = headless();
    ASSERT_NE(host, nullptr);
    testing::RecordingListener listener;
    FrameLoop loop(*host, listener,
                   FrameLoopSettings{.frameLimit = 4, .paced = true, .intervalMicros = 10000});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.run(), 4);
    // four ticks of 10 ms, the first one interval after the start
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

} // namespace
} // namespace platform
