#pragma once

// Input scripts: touches, keys and a few device events by frame number, replayed in
// deterministic runs (--input FILE) by either host.
//
// One event per line, "FRAME COMMAND ARGUMENTS"; blank lines and everything after a
// "#" outside a quoted text are ignored. FRAME is the number of the frame (from 1)
// before whose tick the event is delivered; frame numbers never decrease from one line
// to the next. Positions are view points (320x480, or 480x320 when turned) and may have
// decimals.
//
//   12 down 160 240            touch began at one point
//   13 move 170 250            touch moved
//   14 up 170 250              touch ended
//   15 cancel                  touch cancelled (one point at 0, 0)
//   20 touch began 10 10 50 50 one record of one phase with up to five points
//                              (phases: began, moved, ended, cancelled)
//   30 tap 100 100             down at this frame, up at the same place the frame after
//   40 key down left           key pressed (names: see platform/Keys.h)
//   41 key up left             key released
//   42 key press return        pressed at this frame, released the frame after
//   43 text "Team 7"           text typed, as a key's character or what an input method
//                              commits (UTF-8; inside the quotes \" is a quote and \\ a
//                              backslash, and a # is part of the text)
//   50 rotate 1                the device turned to orientation 1 (0 to 3)
//   60 suspend                 the application lost the focus
//   70 resume                  and got it back
//   80 answer 20               from this frame on, every 20 frames, the
//                              application answers the screen that waits for
//                              the player (HostListener::answer), as its
//                              select key would; answer 0 stops it

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keys.h"
#include "platform/Touch.h"

namespace platform {

class Host;
class HostListener;

struct ScriptEvent {
    enum class Type { Touch, Key, Text, Rotate, Suspend, Resume, Answer };

    int64_t frame = 0;
    Type type = Type::Touch;
    TouchRecord touch;
    KeyEvent key;
    std::string text; // what a Text event types
    int orientation = 0;
    int answerEvery = 0; // an Answer event's period in frames, 0 stops answering
    int line = 0;        // where it was written
};

struct InputScript {
    std::vector<ScriptEvent> events; // in delivery order
};

// Parses the text; errors read "NAME:LINE: what is wrong".
bool parseInputScript(std::string_view text, std::string_view name, InputScript& script, std::string& error);
bool loadInputScript(const std::string& path, InputScript& script, std::string& error);

// Plays a script frame by frame.
class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(const InputScript& script) : script_(script) {}

    // Delivers every event of the frames up to `frame` not delivered yet: touches, keys
    // and typed text to the listener, rotations and focus changes through the host.
    // Then the answering, when one is due: the listener's answer.
    void play(int64_t frame, Host& host, HostListener& listener);
    bool finished() const { return next_ >= script_.events.size(); }
    // Whether a touch of the script is delivered before that frame (one not
    // delivered yet).
    bool touchesBefore(int64_t frame) const;

  private:
    const InputScript& script_;
    size_t next_ = 0;
    int answerEvery_ = 0;
    int64_t answerFrom_ = 0;
};

} // namespace platform
