#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <vector>

// A per-call adjustment of marked-up text drawing outside Japanese: a font size, x and y
// adjustments and anchor bits, parsed from "size,x,y,anchor" (empty fields keep the value;
// an adjustment is an optional operator "+", "-", "*" or "/" and a number, none meaning
// replace). A field that is not a number is left out.
class TextFormat : public virtual Object {
  public:
    // The one shared format, created on first use (kept in the instance pool) and parsed again
    // from format on every call; made anew once the pool has let go of it.
    static TextFormat* get(const String& format);
    TextFormat() = default;
    ~TextFormat() override;

    void parse(const String& format);
    int getSize() const { return size; }
    int getAnchorFlags() const { return anchorFlags; }
    float applyX(float x) const { return apply(xAdjust, x); }
    float applyY(float y) const { return apply(yAdjust, y); }
    // With anchor flags: the horizontal (bits 0-2) and vertical (bits 4-6) groups the flags
    // name are cleared, then the flags are added.
    int mergeAnchor(int anchor) const;

  private:
    enum Op { kReplace = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };
    static float apply(const std::vector<int>& adjust, float value);
    static bool parseAdjust(const std::string& field, std::vector<int>& adjust);

    int size = -1;
    std::vector<int> xAdjust; // empty, or {operation, operand * 10}
    std::vector<int> yAdjust;
    int anchorFlags = -1;
    static TextFormat* shared;
};
