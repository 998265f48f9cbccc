#pragma once

#include <cstdint>
#include <string>

#include "platform/Keys.h"
#include "platform/Touch.h"

namespace platform {

// What a host tells the application. Everything arrives on the one main thread, between
// frames: a touch or key never arrives while a tick runs.
class HostListener {
  public:
    virtual ~HostListener() = default;

    // One tick of the 20-frames-a-second timer; frames count from 1.
    virtual void onTick(int64_t /*frame*/) {}

    virtual void onTouch(const TouchRecord& /*record*/) {}
    virtual void onKey(const KeyEvent& /*event*/) {}
    // Text typed while text input is on (UTF-8): a key's character, or what the input
    // method committed.
    virtual void onText(const std::string& /*text*/) {}
    // The input method's text being composed while text input is on (UTF-8), with its
    // cursor counted in characters; an empty text ends the composition.
    virtual void onTextEditing(const std::string& /*text*/, int /*cursor*/) {}

    // The application lost or regained the focus; only changes are told, and the frame
    // loop sends one become-active right after launch.
    virtual void onResignActive() {}
    virtual void onBecomeActive() {}
    // The last call: the window was closed or the run is over.
    virtual void onTerminate() {}

    // The device turned to orientation index 0..3. When the answer is yes the host calls
    // willRotate, resizes the frame (480x320 for 1 and 3, 320x480 for 0 and 2), then didRotate.
    virtual bool shouldAutorotate(int /*orientation*/) { return true; }
    virtual void willRotate(int /*orientation*/) {}
    virtual void didRotate(int /*orientation*/) {}

    // The logical frame has a new size (after a rotation or Host::setSize).
    virtual void onResize(int /*width*/, int /*height*/) {}

    // Answers the screen that waits for the player (a message, a result page, a race
    // day's waiting screen) as a player would, with the key that moves it on; false when
    // nothing waits for an answer. An input script's answer command calls it.
    virtual bool answer() { return false; }
};

} // namespace platform
