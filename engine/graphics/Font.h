#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "engine/gl/GLFont.h"

class Graphics;
class TextFormat;

// The size and style of text for Graphics and the marked-up layout, wrapping one GLFont.
// Requested sizes 0, 1 and 2 stand for 12, 24 and 30 pixels; 3 and above are pixel sizes.
// While the GLFont has an explicit size, that size is the logical one (what getSize and
// getHeight report and layouts measure with) and the GLFont's base size is it times the
// scale percent, so that text is rasterised at screen resolution.
class Font : public virtual Object {
  public:
    Font();
    // Copies every field, the GLFont included; the copy has owners of its own.
    Font(const Font& other);
    Font& operator=(const Font& other);

    // A negative size raises std::out_of_range (it indexes the small-size table).
    void setSize(int size);
    int getSize() const;
    int getEffectiveSize() const { return effectiveSize; }
    // The line height: the GLFont pixel size, the explicit size preferred.
    int getHeight() const;

    // Width of the localised text; outside Japanese a format with a size measures at that
    // size.
    float stringWidthF(TextFormat* fmt, const String& text);
    float stringWidthF(const String& text) { return stringWidthF(nullptr, text); }
    // 0 for no characters, else the float width plus 0.01, truncated.
    int stringWidth(TextFormat* fmt, const String& text);
    int stringWidth(const String& text) { return stringWidth(nullptr, text); }

    GLFont* getGLFont() { return &glFont; }
    int getStyle() const { return style; }
    void setStyle(int value) { style = value; }
    float getScalePercent() const { return scalePercent; }
    void setScalePercent(float percent) { scalePercent = percent; }

    // Draws text in g with this font, left and top at (x, y); g's font is put back after.
    void drawString(Graphics* g, const String& text, float x, float y);

  private:
    int size = 0;
    int effectiveSize = 12;
    float scalePercent = 100.0f;
    int style = 1;
    GLFont glFont;
};
