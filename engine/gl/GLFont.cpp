/*
 * Resolves font sizes to pixels and measures text, remembering the widths so that repeated layout
 * doesn't measure the same string again. Three parallel lists hold each text with its base and
 * explicit widths, and the sizes and time stored beside them decide when all three are emptied
 * together.
 */
#include "engine/gl/GLFont.h"

#include "core/SystemTime.h"
#include "engine/gl/TextEngine.h"

// The base is built afresh rather than copied, which keeps the owners of the other font out of the
// new one.
GLFont::GLFont(const GLFont& other)
    : Object(), explicitSize(other.explicitSize), sizeClass(other.sizeClass), cachedTexts(other.cachedTexts),
      cachedBaseWidths(other.cachedBaseWidths), cachedExplicitWidths(other.cachedExplicitWidths),
      cacheSize(other.cacheSize), cacheExplicitSize(other.cacheExplicitSize), cacheTime(other.cacheTime) {}

GLFont& GLFont::operator=(const GLFont& other) {
    if (this == &other) return *this;
    explicitSize = other.explicitSize;
    sizeClass = other.sizeClass;
    cachedTexts = other.cachedTexts;
    cachedBaseWidths = other.cachedBaseWidths;
    cachedExplicitWidths = other.cachedExplicitWidths;
    cacheSize = other.cacheSize;
    cacheExplicitSize = other.cacheExplicitSize;
    cacheTime = other.cacheTime;
    return *this;
}

int GLFont::pixelSizeOf(int size) {
    switch (size) {
    case 0:
        return 12;
    case 1:
        return 14;
    case 2:
        return 16;
    default:
        return size;
    }
}

int GLFont::getPixelSize(bool useExplicit) const {
    // -1 means no explicit size, so the base size is used even when the explicit one is asked for.
    const int s = useExplicit && explicitSize != -1 ? explicitSize : sizeClass;
    return pixelSizeOf(s);
}

float GLFont::stringWidth(const String& text, bool useExplicit) {
    const int64_t now = currentTimeMillis();
    // Age counts from the last clearing, not the last use: a text first measured 900 ms after it
    // is measured again once another 101 ms have passed.
    if (now - cacheTime > 1000 || sizeClass != cacheSize || explicitSize != cacheExplicitSize) {
        cacheSize = sizeClass;
        cacheExplicitSize = explicitSize;
        cacheTime = currentTimeMillis();
        cachedTexts.clear();
        cachedBaseWidths.clear();
        cachedExplicitWidths.clear();
    }
    for (size_t i = 0; i < cachedTexts.size(); ++i) {
        if (cachedTexts[i] == text.text) return useExplicit ? cachedExplicitWidths[i] : cachedBaseWidths[i];
    }
    TextEngine& engine = textEngine();
    const float baseWidth = engine.measure(text.text, getPixelSize(false));
    // Both widths are measured whichever was asked for, so one entry answers either kind of
    // request; without an explicit size one measurement serves for both.
    const float explicitWidth =
        explicitSize == -1 ? baseWidth : engine.measure(text.text, getPixelSize(true));
    cachedTexts.push_back(text.text);
    cachedBaseWidths.push_back(baseWidth);
    cachedExplicitWidths.push_back(explicitWidth);
    return useExplicit ? explicitWidth : baseWidth;
}
