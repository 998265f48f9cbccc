#pragma once

#include "core/String.h"

class Font;

// A name drawn in a place about 80 pixels wide: the font size that makes a
// longer name fit and how many pixels it moves (right and down) to stay
// centred in the line. Widths are in the current font: up to 80 keeps the
// size, 81-90 size 11 and 1, 91-100 size 10 and 2, 101-150 size 9 and 3,
// 151 or more size 8 and 4.
struct NameFit {
    int size = 0;
    int shift = 0;

    // The fit of text in font (null: the size 0, no shift).
    static NameFit of(Font* font, const String& text);
    // The fit of a name width pixels wide in a font of size.
    static NameFit ofWidth(int width, int size);
    // The font size at which text (localised) is at most room pixels wide:
    // the font's own when it fits, else the largest pixel size down to 9
    // (the smallest that reads well) that does, 9 when none does.
    static int sizeWithin(Font* font, const String& text, int room);
};
