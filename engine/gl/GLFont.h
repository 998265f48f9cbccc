#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>
#include <string>
#include <vector>

// The text face of the renderer: the bold system face at a base size (what text is rasterised
// and drawn at) and an optional explicit size (what text is laid out at), with a cache of
// measured widths that lives at most about a second and is dropped when either size changes.
// Size values 0, 1 and 2 stand for 12, 14 and 16 pixels; any other value is a pixel size.
class GLFont : public virtual Object {
  public:
    GLFont() = default;
    // Copies every field, the cache included; the copy has owners of its own.
    GLFont(const GLFont& other);
    GLFont& operator=(const GLFont& other);

    // The pixel size of the explicit size when useExplicit and one is set, else of sizeClass.
    int getPixelSize(bool useExplicit) const;
    int getPixelSize() const { return getPixelSize(true); }
    void setSizeClass(int size) { sizeClass = size; }
    int getSizeClass() const { return sizeClass; }
    int getExplicitSize() const { return explicitSize; }
    void setExplicitSize(int size) { explicitSize = size; }

    // Width in pixels at the base size, or at the explicit size when useExplicit.
    float stringWidth(const String& text, bool useExplicit);
    float stringWidth(const String& text) { return stringWidth(text, true); }

    static int pixelSizeOf(int size);

  private:
    int explicitSize = -1;
    int sizeClass = 2;
    std::vector<std::string> cachedTexts;
    std::vector<float> cachedBaseWidths;
    std::vector<float> cachedExplicitWidths;
    int cacheSize = -1;
    int cacheExplicitSize = -1;
    int64_t cacheTime = 0;
};
