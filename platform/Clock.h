#pragma once

#include <cstdint>

namespace platform {

// The source of "now" in milliseconds since 1970 that the game's clock reads.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t currentTimeMillis() = 0;
    // Called once per step of the cooperative scheduler; only the virtual clock moves.
    virtual void onSchedulerStep() {}
};

// The wall clock, floored to milliseconds.
class SystemClock final : public Clock {
  public:
    int64_t currentTimeMillis() override;
};

// The clock of deterministic runs: a fixed start, 50 ms per frame, and 1 ms per
// scheduler step within the frame, so that a step budget measured against it ends
// after the same number of steps on every run.
class VirtualClock final : public Clock {
  public:
    static constexpr int64_t kFrameMillis = 50;
    // 2010-01-01 00:00:00 UTC.
    static constexpr int64_t kDefaultStartMillis = 1262304000000;

    explicit VirtualClock(int64_t startMillis = kDefaultStartMillis) : start_(startMillis) {}

    // Frame indexes count from 0: frame i starts at start + 50 * i with no steps taken.
    void beginFrame(int64_t frameIndex) {
        frameIndex_ = frameIndex;
        steps_ = 0;
    }
    void onSchedulerStep() override { ++steps_; }
    int64_t currentTimeMillis() override { return start_ + kFrameMillis * frameIndex_ + steps_; }

    int64_t startMillis() const { return start_; }
    int64_t frameIndex() const { return frameIndex_; }

  private:
    int64_t start_;
    int64_t frameIndex_ = 0;
    int64_t steps_ = 0;
};

} // namespace platform
