/*
 * Picks a font size for a name, by a fixed width table or by trying smaller sizes.
 */
#include "game/screens/NameFit.h"

#include "engine/graphics/Font.h"

NameFit NameFit::of(Font* font, const String& text) {
    if (font == nullptr) return {};
    return ofWidth(font->stringWidth(text), font->getSize());
}

// Widest limit first, so 95 gives size 10 and shift 2.
NameFit NameFit::ofWidth(int width, int size) {
    if (width > 150) return {8, 4};
    if (width > 100) return {9, 3};
    if (width > 90) return {10, 2};
    if (width > 80) return {11, 1};
    return {size, 0};
}

int NameFit::sizeWithin(Font* font, const String& text, int room) {
    constexpr int kSmallest = 9;
    if (font == nullptr) return kSmallest;
    const int size = font->getSize();
    if (font->stringWidth(text) <= room) return size;
    int pixels = font->getEffectiveSize();
    // Measuring resizes the font itself, hence the reset after the loop.
    while (pixels > kSmallest && font->stringWidth(text) > room)
        font->setSize(--pixels);
    font->setSize(size);
    return pixels;
}
