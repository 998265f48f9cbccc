#pragma once

#include <cstdint>

namespace platform {

class Host;
class HostListener;
class VirtualClock;
struct InputScript;

struct FrameLoopSettings {
    int64_t frameLimit = 0; // stop after this many frames; 0 runs until the host quits
    bool paced = true;      // wait for the 50 ms timer (a window); false runs flat out
    int64_t intervalMicros = 50000;
};

// The main loop: one thread that waits for the frame timer while it delivers the host's
// events, then runs one tick. At the start it turns the screen saver off and sends
// become-active; it moves the virtual clock (when one is given) to each frame, plays the
// input script (when one is given) before each frame's tick, collects finished URL
// helpers, tells the host whether the frame is drawn (Host::frameDrawn), and at the
// end sends terminate and turns the screen saver back on.
class FrameLoop {
  public:
    FrameLoop(Host& host, HostListener& listener, FrameLoopSettings settings, VirtualClock* clock = nullptr,
              const InputScript* script = nullptr);

    // Runs until the frame limit, a quit of the host or stop(); returns the frames run.
    int64_t run();
    // Ends the loop after the tick that calls it.
    void stop() { stopped_ = true; }
    int64_t frame() const { return frame_; }

  private:
    Host& host_;
    HostListener& listener_;
    FrameLoopSettings settings_;
    VirtualClock* clock_;
    const InputScript* script_;
    int64_t frame_ = 0;
    bool stopped_ = false;
};

} // namespace platform
