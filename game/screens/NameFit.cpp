#include "game/screens/NameFit.h"

#include "engine/graphics/Font.h"

NameFit NameFit::of(Font* font, const String& text) {
    if (font == nullptr) return {};
    return ofWidth(font->stringWidth(text), font->getSize());
}

NameFit NameFit::ofWidth(int width, int size) {
    if (width > 150) return {8, 4};
    if (width > 100) return {9, 3};
    if (width > 90) return {10, 2};
    if (width > 80) return {11, 1};
    return {size, 0};
}
