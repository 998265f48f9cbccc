/*
 * Turns a requested size into the pixel sizes of a GLFont, and measures and draws text through it.
 * Every size change goes through setSize, which keeps the raw request beside the size derived from
 * it. Measuring may switch the size for a moment, while drawing lends this font to the Graphics
 * and then puts the former one back.
 */
#include "engine/graphics/Font.h"

#include "core/Multibyte.h"
#include "core/NumArray.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/LocalizedText.h"
#include "engine/text/TextFormat.h"

namespace {

const NumArray<int>& smallSizes() {
    static const NumArray<int>* table = new NumArray<int>(3, 12, 24, 30);
    return *table;
}

} // namespace

Font::Font() {
    setSize(0);
    style = isJapaneseLanguage() ? 0 : 1;
}

Font::Font(const Font& other)
    : Object(), size(other.size), effectiveSize(other.effectiveSize), scalePercent(other.scalePercent),
      style(other.style), glFont(other.glFont) {}

Font& Font::operator=(const Font& other) {
    if (this == &other) return *this;
    size = other.size;
    effectiveSize = other.effectiveSize;
    scalePercent = other.scalePercent;
    style = other.style;
    glFont = other.glFont;
    return *this;
}

void Font::setSize(int value) {
    size = value;
    effectiveSize = value;
    // A value below the table's length is an index into it, not a size.
    if (value < smallSizes().length) effectiveSize = smallSizes().values.at(static_cast<size_t>(value));
    if (glFont.getExplicitSize() != -1) {
        glFont.setExplicitSize(effectiveSize);
        // The half is added before scaling: 25 at 150 percent gives 38.25, so 38.
        glFont.setSizeClass(
            static_cast<int>((static_cast<float>(effectiveSize) + 0.5f) * scalePercent / 100.0f));
    } else {
        glFont.setSizeClass(effectiveSize);
    }
}

int Font::getSize() const {
    return glFont.getExplicitSize() == -1 ? size : glFont.getExplicitSize();
}

int Font::getHeight() const {
    return glFont.getPixelSize(true);
}

float Font::stringWidthF(TextFormat* fmt, const String& text) {
    if (mbLength(1, text.text) == 0) return 0;
    bool changed = false;
    // The raw request is kept, since setSize does the table lookup again when restoring.
    const int remembered = size;
    if (!isJapaneseLanguage() && fmt != nullptr && fmt->getSize() != -1 && fmt->getSize() != getSize()) {
        setSize(fmt->getSize());
        changed = true;
    }
    const String shown(getLocalizedText(text));
    const float width = glFont.stringWidth(shown);
    if (changed) setSize(remembered);
    return width;
}

int Font::stringWidth(TextFormat* fmt, const String& text) {
    if (mbLength(1, text.text) == 0) return 0;
    // The small addition keeps a sum such as 11.995 from being cut to 11.
    return static_cast<int>(stringWidthF(fmt, text) + 0.01f);
}

void Font::drawString(Graphics* g, const String& text, float x, float y) {
    if (g == nullptr || g->getFont() == nullptr) return;
    // A copy, so that restoring does not depend on the object getFont points to.
    const Font previous(*g->getFont());
    g->setFont(*this);
    g->drawString(text, x, y, 17);
    g->setFont(previous);
}
