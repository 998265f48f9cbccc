#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"
#include "engine/graphics/Font.h"
#include "engine/text/TextBlock.h"

#include <vector>

class Graphics;
class TextFormat;

// Marked-up text laid out into styled runs inside an optional box: colour ("<co=RRGGBB>",
// "<co=R,G,B>", "</co>"), size ("<si=n>", "</si>"), style ("<st=n>", "</st>"), blinking
// ("<bl=n>", "</bl>"), alignment ("<po=lcrtmb>") and line breaks (line feed, "<br>"). Lines
// wrap at the box width, word by word outside Japanese (the breaking space is dropped) and
// between any two characters in Japanese. The text is revealed a character per update.
class TextLayout : public virtual Object {
  public:
    TextLayout() : TextLayout(true) {}
    explicit TextLayout(bool autoShrink);

    void setText(const String& value);
    void setColor(int rgb) { color = rgb; }
    // -1 for either side: unbounded.
    void setClipSize(float w, float h) {
        clipW = w;
        clipH = h;
    }
    void setLineSpacing(int px) { lineSpacing = px; }
    void setFontSize(int value) { fontSize = value; }
    void setRevealSpeed(int speed) { revealSpeed = speed; }
    void setAnchor(int value) { anchor = value; }

    String* getText() { return &text; }
    Font* getFont() { return &font; }
    Ary<TextBlock>* getBlocks() { return &blocks; }
    int getCharCount() const { return charCount; }
    float getClipW() const { return clipW; }
    float getClipH() const { return clipH; }

    void showAll() { reveal = charCount * 1000; }
    bool isAllShown() const { return reveal >= charCount * 1000; }
    void update();
    int getTextHeight() const;
    void draw(Graphics* g, float x, float y) { draw(g, x, y, 0); }
    void draw(Graphics* g, float x, float y, int scrollY);

    // Draws text fully revealed through a cache of eight layouts (w, h -1: no box).
    static void drawText(TextFormat* fmt, Graphics* g, const String& text, float x, float y, float w, float h,
                         int rgb, int lineSpacing, int anchor);
    static void drawText(Graphics* g, const String& text, float x, float y, float w, float h, int rgb,
                         int lineSpacing, int anchor) {
        drawText(nullptr, g, text, x, y, w, h, rgb, lineSpacing, anchor);
    }
    static void drawText(Graphics* g, const String& text, float x, float y, float w, float h, int rgb,
                         int lineSpacing) {
        drawText(nullptr, g, text, x, y, w, h, rgb, lineSpacing, 17);
    }
    static void drawText(TextFormat* fmt, Graphics* g, const String& text, float x, float y, int rgb,
                         int anchor) {
        drawText(fmt, g, text, x, y, -1, -1, rgb, 0, anchor);
    }

    // How many times a layout's text was parsed (the cache's tests count it).
    static long long parseCount();

    // Outside Japanese, while set: a run whose last character is a blank is laid out two more
    // blanks wide, so that a coloured number keeps its room from the words around it. Off by
    // default; a screen that sets it clears it after its text.
    static bool wideBlanks;

  private:
    void parse();
    void autoShrinkToBox();
    bool boxWidthSet() const { return clipW >= 0; }
    bool boxHeightSet() const { return clipH >= 0; }
    int width(const std::string& s);

    Ary<TextBlock> blocks;
    Font font;
    int color = 0;
    String text;
    int textHash = 0;
    int charCount = 0;
    float clipW = -1;
    float clipH = -1;
    int reveal = 0;
    int revealSpeed = 1000;
    int lineSpacing = 0;
    int anchor = 17;
    int fontSize = -1; // -1: the font as it is
    bool autoShrink = true;
    // What the static drawText cache compares.
    int cachedFontSize = -1;
    bool parsedWide = false;     // laid out with wide blanks
    bool parsedJapanese = false; // laid out (and translated) for Japanese
};
