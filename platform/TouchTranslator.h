#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Touch.h"

namespace platform {

// Where the logical frame sits in a window: scaled to fit, centred, black bars on the
// two other sides.
struct Letterbox {
    float scale = 1;
    float x = 0, y = 0;          // top-left corner of the picture in the window
    float width = 0, height = 0; // size of the picture in the window
    int viewWidth = 0, viewHeight = 0;

    bool contains(float windowX, float windowY) const;
    // Window position to view point; clamped to the view when `clamp` is set.
    void toView(float windowX, float windowY, bool clamp, float& viewX, float& viewY) const;
};

Letterbox fitLetterbox(int windowWidth, int windowHeight, int viewWidth, int viewHeight);

// Turns mouse and finger events into touch records. The mouse presses the left button:
// down 0 (only inside the picture), drag 3, up 1; losing the focus while pressed gives
// a cancel (2). Fingers are tracked up to five at a time; finger events of one kind that
// arrive together are gathered into one record, a sixth finger is dropped. Mouse events
// that the system makes from touches, and touch events made from the mouse, are ignored,
// so no press counts twice.
class TouchTranslator {
  public:
    enum class FingerPhase { Down, Motion, Up };

    std::optional<TouchRecord> mouseButton(bool pressed, float windowX, float windowY, bool fromTouch,
                                           const Letterbox& box);
    std::optional<TouchRecord> mouseMotion(float windowX, float windowY, bool fromTouch,
                                           const Letterbox& box);

    // A finger event; a finished record goes to `out` when the kind changes or the same
    // finger comes again.
    void finger(FingerPhase phase, int64_t fingerId, float windowX, float windowY, bool fromMouse,
                const Letterbox& box, std::vector<TouchRecord>& out);
    // Ends the current gathering (call after each batch of events and before any other event).
    void flush(std::vector<TouchRecord>& out);

    // Focus lost: a cancel record when anything was pressed.
    std::optional<TouchRecord> focusLost();

    bool mousePressed() const { return mousePressed_; }
    size_t fingersDown() const { return fingers_.size(); }

  private:
    bool tracked(int64_t fingerId) const;

    bool mousePressed_ = false;
    std::vector<int64_t> fingers_;
    std::optional<FingerPhase> pendingPhase_;
    std::vector<int64_t> pendingFingers_; // one point per finger in a record
    TouchRecord pending_;
};

} // namespace platform
