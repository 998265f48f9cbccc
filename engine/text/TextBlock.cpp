/*
 * Draws one run of text within a character budget, a clip range and a blink cycle.
 */
#include "engine/text/TextBlock.h"

#include "core/Multibyte.h"
#include "engine/graphics/Graphics.h"

#include <algorithm>

TextBlock::TextBlock(const Font& runFont, int rgb, int blinkPeriod)
    : font(runFont), color(rgb), blink(blinkPeriod) {}

int TextBlock::charCount() const {
    return mbLength(1, text.text);
}

int TextBlock::draw(Graphics* g, float px, float py, float clipTop, float clipH, int maxChars) {
    const int chars = charCount();
    const int count = std::min(chars, maxChars);
    // With blink 10, phases 0 to 9 show the run and later ones hide it. A hidden or clipped run
    // returns the same count as a drawn one, so the budget left for later runs does not jump.
    if ((blink > 0 && blinkPhase >= blink) || maxChars == 0) return count;
    const float height = static_cast<float>(font.getHeight());
    if (clipH >= 0 && (py + y + height < clipTop || clipTop + clipH < py + y)) return count;
    g->setColor(color);
    if (maxChars >= chars) {
        font.drawString(g, text, px + x, py + y);
    } else {
        // The cut is made at a character boundary, never inside a multibyte character; a negative
        // index draws the whole text.
        const int bytes = mbByteIndex(1, text.text, maxChars);
        font.drawString(
            g, String(text.text.substr(0, bytes < 0 ? text.text.size() : static_cast<size_t>(bytes))), px + x,
            py + y);
    }
    return count;
}
