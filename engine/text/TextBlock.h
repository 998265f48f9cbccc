#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "engine/graphics/Font.h"

class Graphics;

// One run of a marked-up text: characters drawn in one font and colour, placed relative to
// the layout's draw position.
class TextBlock : public virtual Object {
  public:
    Font font;
    int color = 0;
    String text;
    float x = 0;
    float y = 0;
    // Half-period in updates; 0 = always visible.
    int blink = 0;
    int blinkPhase = 0;
    int width = 0;

    TextBlock() = default;
    TextBlock(const Font& runFont, int rgb, int blinkPeriod);

    int charCount() const;
    // Draws at most maxChars characters at (x + run x, y + run y) unless blinking hides the
    // run or it lies outside the clip rows (clipH < 0: no clip); returns how many of maxChars
    // the run takes.
    int draw(Graphics* g, float px, float py, float clipTop, float clipH, int maxChars);
};
