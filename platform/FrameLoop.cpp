/*
 * Drives the game frame by frame: events first, then clock and scripted input, then the listener's
 * tick. Whatever ends the loop, the listener gets its terminate call before the host lets go of
 * it.
 */
#include "platform/FrameLoop.h"

#include <optional>

#include "platform/Clock.h"
#include "platform/FrameTimer.h"
#include "platform/Host.h"
#include "platform/InputScript.h"

namespace platform {

FrameLoop::FrameLoop(Host& host, HostListener& listener, FrameLoopSettings settings, VirtualClock* clock,
                     const InputScript* script)
    : host_(host), listener_(listener), settings_(settings), clock_(clock), script_(script) {}

int64_t FrameLoop::run() {
    host_.setListener(&listener_);
    std::optional<InputScriptPlayer> player;
    if (script_) player.emplace(*script_);
    FrameTimer timer{std::chrono::microseconds(settings_.intervalMicros)};
    timer.start(FrameTimer::nowMicros());
    host_.setScreenSaverEnabled(false);
    host_.setActive(true);
    while (!stopped_ && !host_.quitRequested()) {
        if (settings_.paced) {
            for (int64_t now = FrameTimer::nowMicros(); !timer.due(now) && !host_.quitRequested();
                 now = FrameTimer::nowMicros()) {
                // The wait may end early for an event, so the time is read again and the loop goes
                // on until the frame is due.
                host_.waitEvents(timer.microsUntilDue(now));
            }
        } else {
            host_.pollEvents();
        }
        // A quit that came in with the events ends the loop before the frame is counted or ticked.
        if (host_.quitRequested()) break;
        int64_t firedAt = FrameTimer::nowMicros();
        ++frame_;
        // Frames count from 1 here but from 0 in the virtual clock, so frame 1 begins index 0.
        if (clock_) clock_->beginFrame(frame_ - 1);
        if (player) player->play(frame_, host_, listener_);
        host_.urlOpener().reap();
        host_.setFrameNumber(frame_);
        // Headless, nobody sees a frame that no screenshot takes; it is drawn only
        // when the next frame's touch meets the touch areas its drawing places.
        host_.setFrameDrawn(!host_.isHeadless() || host_.screenshotWanted(frame_) ||
                            (player && player->touchesBefore(frame_ + 1)));
        listener_.onTick(frame_);
        // The timer is given the time taken before the tick, not the time after its work.
        if (settings_.paced) timer.fired(firedAt);
        if (settings_.frameLimit > 0 && frame_ >= settings_.frameLimit) break;
    }
    listener_.onTerminate();
    host_.setScreenSaverEnabled(true);
    host_.setListener(nullptr);
    return frame_;
}

} // namespace platform
