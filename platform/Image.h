#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// 8-bit RGBA pixels, rows from the top of the picture down, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {}

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // 0xRRGGBBAA of one pixel.
    uint32_t rgba(int x, int y) const {
        const uint8_t* p = pixel(x, y);
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
};

} // namespace platform
