#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Touch actions as the game sees them.
inline constexpr int kTouchBegan = 0;
inline constexpr int kTouchEnded = 1;
inline constexpr int kTouchCancelled = 2;
inline constexpr int kTouchMoved = 3;

// One platform touch callback: up to five points in view coordinates (points of the
// 320x480 or 480x320 view). Copied by value; a sixth and later point is dropped.
struct TouchRecord {
    static constexpr int kMaxPoints = 5;

    std::array<int32_t, kMaxPoints> actions{-1, -1, -1, -1, -1};
    std::array<float, kMaxPoints> xPositions{};
    std::array<float, kMaxPoints> yPositions{};
    std::array<int32_t, kMaxPoints> indexes{-1, -1, -1, -1, -1};
    int32_t count = 0;

    void add(int action, float x, float y) {
        if (count >= kMaxPoints) return;
        actions[count] = action;
        xPositions[count] = x;
        yPositions[count] = y;
        indexes[count] = count;
        ++count;
    }

    bool operator==(const TouchRecord&) const = default;
};

} // namespace platform
