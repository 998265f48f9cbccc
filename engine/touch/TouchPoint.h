#pragma once

#include <cstdint>

#include "core/Object.h"

class TouchComponent;

// A component that is pressed or held between frames, by its key, with the
// position where it was recorded (for pressed points the press position) and
// the anchor that stepped dragging advances.
class TouchPoint : public virtual Object {
  public:
    TouchPoint(int64_t key, float x, float y, TouchComponent* component)
        : key(key), id(static_cast<int>(key >> 32)), sub(static_cast<int>(static_cast<uint32_t>(key))), x(x),
          y(y), anchorX(x), anchorY(y), component(component) {}
    TouchPoint(const TouchPoint&) = delete;
    TouchPoint& operator=(const TouchPoint&) = delete;

    int64_t key;
    int id;
    int sub;
    float x;
    float y;
    float anchorX;
    float anchorY;
    TouchComponent* component;
};
