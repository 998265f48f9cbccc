#pragma once

#include <array>
#include <vector>

#include "core/Object.h"

class TouchComponent;

// One touch occurrence of a kind on a component. Kinds: 0 press, 1 release,
// 2 enter, 3 leave, 4 slide over, 5 click, 6 press ended, 7 drag, 8 step,
// 9 grid cell, 10 dropped, 11 pinch start, 12 pinch, 13 hold. Positions are
// in the surface's units, the two-finger lists in screen pixels.
class TouchEvent : public virtual Object {
  public:
    enum Kind {
        kPress = 0,
        kRelease = 1,
        kEnter = 2,
        kLeave = 3,
        kSlideOver = 4,
        kClick = 5,
        kPressEnded = 6,
        kDrag = 7,
        kStep = 8,
        kGridCell = 9,
        kDropped = 10,
        kPinchStart = 11,
        kPinch = 12,
        kHold = 13
    };
    using Position = std::array<int, 2>;

    TouchEvent(int kind, TouchComponent* component) : kind(kind), component(component) {}
    // A private copy for a handler: every field, the lists by value, the same
    // component; no owners of the original.
    TouchEvent(const TouchEvent& other);
    TouchEvent& operator=(const TouchEvent&) = delete;

    // Kinds 0, 2, 4, 7, 8 and 9: the touch is on the component now.
    bool isActive() const { return isActiveKind(kind); }
    static bool isActiveKind(int kind) {
        return kind == kPress || kind == kEnter || kind == kSlideOver || kind == kDrag || kind == kStep ||
               kind == kGridCell;
    }

    int kind = 0;
    int x = 0;
    int y = 0;
    int valueX = 0;
    int valueY = 0;
    int amount = 0;
    std::vector<Position> startPositions;
    std::vector<Position> currentPositions;
    TouchComponent* component = nullptr;
};
