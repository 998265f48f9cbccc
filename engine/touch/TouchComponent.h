#pragma once

#include <cstdint>

#include "core/Object.h"

class SurfaceBase;
class TouchOption;

// A touchable rectangle that a screen registers on a surface while it paints
// (the surface's pool owns it and reuses it every frame). Rectangles are in
// the surface's units; (px, py) is inside when x <= px < x + width and
// y <= py < y + height. Components, points and events are matched by the key
// (id << 32) | (unsigned) sub.
class TouchComponent : public virtual Object {
  public:
    static constexpr int kNoPosition = 0x7fffffff;

    TouchComponent();
    TouchComponent(const TouchComponent&) = delete;
    TouchComponent& operator=(const TouchComponent&) = delete;
    ~TouchComponent() override;

    // Every field 0 or null (the option is not released).
    void clear();
    void setExtra(int a, int b) {
        extra1 = a;
        extra2 = b;
    }
    void setExtra(int a, int b, int c) {
        setExtra(a, b);
        extra3 = c;
    }
    static int64_t makeKey(int high, int low) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 |
                                    static_cast<uint32_t>(low));
    }
    int64_t getKey() const { return makeKey(id, sub); }
    bool hasOption(int mask) const;
    // The precedence class: 1 without an option, else 3 for flag 8, 2 for
    // flag 4, 0 for flag 2, 1 otherwise.
    int getTouchMode() const;
    bool contains(int px, int py) const { return x <= px && px < x + width && y <= py && py < y + height; }

    // Makes option (null allowed) this component's option, the component
    // taking an owner link on it; the previous option is emptied and let go.
    void takeOption(TouchOption* option);

    SurfaceBase* surface = nullptr;
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int sub = 0;
    TouchOption* option = nullptr;
    int extra1 = kNoPosition;
    int extra2 = kNoPosition;
    int extra3 = 0;
};
