/*
 * Mouse and finger events in window coordinates become touch records in view coordinates. A press
 * counts only inside the picture; from then on the mouse flag or the finger list lets its moves
 * and release through wherever they land, clamped to the view. Mouse events answer with a record
 * at once, while finger points gather in a pending record until the kind changes, a finger repeats
 * or flush is called.
 */
#include "platform/TouchTranslator.h"

#include <algorithm>

namespace platform {

// The right and bottom edges count as outside, so a box of zero size contains no point and no
// press can begin in it.
bool Letterbox::contains(float windowX, float windowY) const {
    return windowX >= x && windowX < x + width && windowY >= y && windowY < y + height;
}

void Letterbox::toView(float windowX, float windowY, bool clamp, float& viewX, float& viewY) const {
    viewX = (windowX - x) / scale;
    viewY = (windowY - y) / scale;
    if (clamp) {
        viewX = std::clamp(viewX, 0.0f, static_cast<float>(viewWidth));
        viewY = std::clamp(viewY, 0.0f, static_cast<float>(viewHeight));
    }
}

// The smaller ratio lets the whole view fit: 320x480 in an 800x480 window gives ratios 2.5 and 1,
// so scale 1, width 320 and x = (800 - 320) / 2 = 240. For a size of zero or less the scale stays
// 1, which keeps toView's division valid.
Letterbox fitLetterbox(int windowWidth, int windowHeight, int viewWidth, int viewHeight) {
    Letterbox box;
    box.viewWidth = viewWidth;
    box.viewHeight = viewHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return box;
    float sx = static_cast<float>(windowWidth) / viewWidth;
    float sy = static_cast<float>(windowHeight) / viewHeight;
    box.scale = std::min(sx, sy);
    box.width = viewWidth * box.scale;
    box.height = viewHeight * box.scale;
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

std::optional<TouchRecord> TouchTranslator::mouseButton(bool pressed, float windowX, float windowY,
                                                        bool fromTouch, const Letterbox& box) {
    if (fromTouch) return std::nullopt;
    TouchRecord record;
    float vx, vy;
    if (pressed) {
        if (mousePressed_ || !box.contains(windowX, windowY)) return std::nullopt;
        mousePressed_ = true;
        box.toView(windowX, windowY, false, vx, vy);
        record.add(kTouchBegan, vx, vy);
    } else {
        if (!mousePressed_) return std::nullopt;
        mousePressed_ = false;
        box.toView(windowX, windowY, true, vx, vy);
        record.add(kTouchEnded, vx, vy);
    }
    return record;
}

std::optional<TouchRecord> TouchTranslator::mouseMotion(float windowX, float windowY, bool fromTouch,
                                                        const Letterbox& box) {
    if (fromTouch || !mousePressed_) return std::nullopt;
    float vx, vy;
    box.toView(windowX, windowY, true, vx, vy);
    TouchRecord record;
    record.add(kTouchMoved, vx, vy);
    return record;
}

bool TouchTranslator::tracked(int64_t fingerId) const {
    return std::find(fingers_.begin(), fingers_.end(), fingerId) != fingers_.end();
}

void TouchTranslator::finger(FingerPhase phase, int64_t fingerId, float windowX, float windowY,
                             bool fromMouse, const Letterbox& box, std::vector<TouchRecord>& out) {
    if (fromMouse) return;
    if (phase == FingerPhase::Down) {
        if (tracked(fingerId) || fingers_.size() >= TouchRecord::kMaxPoints ||
            !box.contains(windowX, windowY))
            return;
        fingers_.push_back(fingerId);
    } else if (!tracked(fingerId)) {
        return;
    }
    bool again = std::find(pendingFingers_.begin(), pendingFingers_.end(), fingerId) != pendingFingers_.end();
    // An empty pendingPhase_ differs from every phase, so a first event also passes here, with
    // nothing to send. The phase is set after flush, which resets it. Moves of fingers 7, 8 and 7
    // give one record of two points; the third move starts another.
    if (pendingPhase_ != phase || again) {
        flush(out);
        pendingPhase_ = phase;
    }
    pendingFingers_.push_back(fingerId);
    if (phase == FingerPhase::Up) std::erase(fingers_, fingerId);
    float vx, vy;
    box.toView(windowX, windowY, phase != FingerPhase::Down, vx, vy);
    int action = phase == FingerPhase::Down ? kTouchBegan
                 : phase == FingerPhase::Up ? kTouchEnded
                                            : kTouchMoved;
    pending_.add(action, vx, vy);
}

void TouchTranslator::flush(std::vector<TouchRecord>& out) {
    if (pendingPhase_ && pending_.count > 0) out.push_back(pending_);
    pendingPhase_.reset();
    pendingFingers_.clear();
    pending_ = TouchRecord{};
}

std::optional<TouchRecord> TouchTranslator::focusLost() {
    // Points still pending are dropped. One cancel at 0, 0 stands for the mouse and all fingers,
    // and their later releases find no state and yield nothing.
    pendingPhase_.reset();
    pendingFingers_.clear();
    pending_ = TouchRecord{};
    if (!mousePressed_ && fingers_.empty()) return std::nullopt;
    mousePressed_ = false;
    fingers_.clear();
    TouchRecord record;
    record.add(kTouchCancelled, 0, 0);
    return record;
}

} // namespace platform
