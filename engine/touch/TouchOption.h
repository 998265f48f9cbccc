#pragma once

#include <vector>

#include "core/Object.h"

// The behaviour options of a touch component. Screens make one per
// registration through the factories, which keep it alive until the end of
// the frame (the static object list); registering it makes the component its
// second owner.
//
// Flags: 0x01 pass-through (matching goes on below the component), 0x02
// precedence class 0, 0x04 class 2, 0x08 class 3 (matched first); for the
// game view's buttons 0x10 confirm-type (focus first), 0x20 not clamped to
// the screen, 0x40 drawn but not registered.
class TouchOption : public virtual Object {
  public:
    static constexpr int kPassThrough = 0x01;
    static constexpr int kBackground = 0x02;
    static constexpr int kRaised = 0x04;
    static constexpr int kTop = 0x08;
    static constexpr int kConfirm = 0x10;
    static constexpr int kUnclamped = 0x20;
    static constexpr int kNotRegistered = 0x40;

    TouchOption() { init(); }
    TouchOption(const TouchOption&) = delete;
    TouchOption& operator=(const TouchOption&) = delete;
    ~TouchOption() override { clearLists(); }

    void init();

    static TouchOption* create();
    static TouchOption* create(int flags);
    static TouchOption* create(int stepX, int stepY);
    static TouchOption* create(int stepX, int stepY, int flags);
    // A grid of columns x rows cells over (x, y, width, height).
    static TouchOption* create(int x, int y, int width, int height, int columns, int rows);
    static TouchOption* create(int x, int y, int width, int height, int columns, int rows, int flags);
    static TouchOption* create(const std::vector<int>& values);

    TouchOption* setFlags(int value);
    TouchOption* setParam(int value);
    TouchOption* setHitMargin(int m1, int m2, int m3, int m4);
    // Empties grid, values and hitMargin; param stays.
    void clearLists();

    // Grid entry i, 0 when the grid is shorter.
    int gridAt(int i) const {
        return i >= 0 && i < static_cast<int>(grid.size()) ? grid[static_cast<size_t>(i)] : 0;
    }

    int flags = 0;
    // Stepped dragging; 0 or less switches the axis off.
    int stepX = 0;
    int stepY = 0;
    // Empty, or x, y, width, height, columns, rows.
    std::vector<int> grid;
    std::vector<int> values;
    std::vector<int> hitMargin;
    // Button ids whose overlap with this button is shared out.
    int mask = 0;
    std::vector<int> param;
};
