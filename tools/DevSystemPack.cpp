#include "tools/DevSystemPack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/Png.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

class Sheet {
  public:
    Sheet(int w, int h) : image(w, h) {}

    void fill(int x, int y, int w, int h, Rgba c) {
        for (int j = std::max(y, 0); j < std::min(y + h, image.height); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, image.width); ++i) {
                uint8_t* p = image.pixel(i, j);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
    }

    // A filled box with a one-pixel darker edge.
    void key(int x, int y, int w, int h, Rgba face) {
        fill(x, y, w, h,
             {static_cast<uint8_t>(face.r / 2), static_cast<uint8_t>(face.g / 2),
              static_cast<uint8_t>(face.b / 2), face.a});
        fill(x + 1, y + 1, w - 2, h - 2, face);
    }

    // A soft round glow, strongest in the middle.
    void glow(int x, int y, int w, int h, Rgba c) {
        const double cx = x + w / 2.0, cy = y + h / 2.0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const double dx = (i + 0.5 - cx) / (w / 2.0), dy = (j + 0.5 - cy) / (h / 2.0);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d >= 1) continue;
                fill(i, j, 1, 1, {c.r, c.g, c.b, static_cast<uint8_t>(c.a * (1 - d))});
            }
    }

    // A digit of a 3 x 5 dot font, each dot 2 x 2 pixels.
    void digit(int x, int y, int d, Rgba c) {
        static const char* const glyphs[10] = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyphs[d][row * 3 + col] == '1') fill(x + 1 + col * 2, y + row * 2, 2, 2, c);
    }

    std::vector<char> png() const {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!platform::encodePng(image, bytes, error)) throw std::runtime_error(error);
        return {bytes.begin(), bytes.end()};
    }

    platform::RgbaImage image;
};

constexpr Rgba kPanel{0x9a, 0xa4, 0xb0, 255};
constexpr Rgba kKey{0xe8, 0xe8, 0xe0, 255};
constexpr Rgba kPressed{0xf0, 0xa0, 0x30, 255};
constexpr Rgba kDisabled{0x70, 0x74, 0x78, 255};
constexpr Rgba kStrip{0x60, 0x68, 0x78, 255};
constexpr Rgba kInk{0x1e, 0x1e, 0x1e, 255};

// The keypad and its keys: the background with the direction pad and the
// select key, the soft keys and small keys in their three looks, the pressed
// direction keys, the link icon and labels and the mode keys' icons.
std::vector<char> keypad01() {
    Sheet s(512, 256);
    s.fill(0, 0, 320, 160, kPanel);
    s.key(104, 0, 110, 57, kKey);
    s.key(106, 107, 110, 57, kKey);
    s.key(79, 27, 57, 109, kKey);
    s.key(186, 25, 57, 109, kKey);
    s.key(121, 41, 78, 78, kKey);
    s.key(1, 161, 73, 37, kKey);
    s.key(75, 161, 81, 47, kPressed);
    s.key(237, 161, 73, 34, kDisabled);
    s.key(0, 198, 75, 20, kKey);
    s.key(320, 230, 82, 22, kPressed);
    s.key(237, 196, 73, 17, kDisabled);
    s.key(321, 1, 110, 57, kPressed);
    s.key(321, 59, 110, 57, kPressed);
    s.key(321, 117, 57, 109, kPressed);
    s.key(379, 117, 57, 109, kPressed);
    s.key(157, 161, 78, 78, kPressed);
    s.glow(432, 13, 21, 19, {0x30, 0x80, 0xf0, 255});
    s.glow(454, 13, 20, 19, {0x30, 0x80, 0xf0, 160});
    s.fill(432, 0, 52, 12, kInk);
    s.fill(432, 53, 52, 12, kInk);
    s.fill(436, 68, 12, 6, kInk);
    s.fill(456, 67, 12, 8, kInk);
    return s.png();
}

// The filler strip, the compact strip and the two corner keys of the side
// layout.
std::vector<char> keypad02() {
    Sheet s(512, 256);
    s.fill(0, 0, 320, 65, kStrip);
    s.fill(0, 67, 320, 50, kStrip);
    s.fill(0, 118, 320, 90, kStrip);
    s.key(320, 0, 85, 46, kPanel);
    s.key(320, 46, 85, 46, kPanel);
    return s.png();
}

// The clock's marks, digits and colon, and fifteen battery levels.
std::vector<char> battery() {
    Sheet s(128, 64);
    const Rgba white{0xf0, 0xf0, 0xf0, 255};
    for (int d = 0; d < 10; ++d)
        s.digit(2 + 10 * d, 1, d, white);
    s.fill(106, 1, 10, 5, white);
    s.fill(106, 7, 10, 5, white);
    s.fill(103, 3, 1, 2, white);
    s.fill(103, 7, 1, 2, white);
    for (int i = 0; i < 15; ++i) {
        const int x = 21 * (i % 5), y = 15 + 12 * (i / 5);
        s.fill(x, y, 19, 11, white);
        s.fill(x + 1, y + 1, 17, 9, {0, 0, 0, 255});
        s.fill(x + 19, y + 3, 2, 5, white);
        s.fill(x + 2, y + 2, 15 * i / 14, 7,
               i < 3 ? Rgba{0xe0, 0x30, 0x30, 255} : Rgba{0x40, 0xd0, 0x40, 255});
    }
    return s.png();
}

// The glows of the sprite-bank keys, the list markers and the slider knob.
std::vector<char> buttonEffect() {
    Sheet s(128, 128);
    const Rgba glow{0xff, 0xd0, 0x60, 220};
    s.glow(0, 57, 15, 20, glow);
    s.glow(15, 57, 15, 20, glow);
    s.glow(31, 57, 20, 26, kPressed);
    s.glow(52, 57, 20, 26, kPressed);
    s.glow(1, 85, 22, 21, glow);
    s.glow(24, 85, 22, 21, glow);
    s.glow(47, 85, 28, 28, kPressed);
    s.glow(76, 85, 28, 28, kPressed);
    s.key(70, 1, 7, 26, kKey);
    s.key(78, 1, 8, 26, kKey);
    s.key(87, 1, 7, 26, kKey);
    s.key(73, 57, 9, 23, kPressed);
    return s.png();
}

} // namespace

std::vector<std::pair<std::string, std::vector<char>>> devSystemPictures() {
    return {{"keypad01.png", keypad01()},
            {"keypad02.png", keypad02()},
            {"battery.png", battery()},
            {"buttoneffect.png", buttonEffect()}};
}
