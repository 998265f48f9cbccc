#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class GLTexture;

// Texture filters as GL numbers (GL_NEAREST, GL_LINEAR), so that this header needs no GL one.
inline constexpr int kFilterNearest = 0x2600;
inline constexpr int kFilterLinear = 0x2601;

// A part of a render target to draw again above a text of the overlay, with the alpha of the
// command that painted it there.
struct TextRegion {
    float x, y, w, h, alpha;
};

// One pooled draw command of GLRender. Fields keep the values of their last use until a
// recording operation overwrites them.
class RenderObj : public virtual Object {
  public:
    enum Kind { kNone = -1, kQuad = 0, kText = 1, kFill = 2, kLine = 3 };

    int kind = kNone;
    GLTexture* texture = nullptr; // not owned
    String text;
    int baseWidth = 0;
    int baseHeight = 0;
    int explicitWidth = 0;
    int explicitHeight = 0;
    // Text: placed by its explicit measurements (the logical ones) rather than its base ones.
    bool placedByExplicit = false;
    // Text: still to be shown. Filled rectangle: false when the clip took it away whole.
    bool visible = true;
    int colour = 0;
    uint8_t alpha = 255;
    // Destination; for a line its start (x, y) and end (w, h).
    float x = 0, y = 0, w = 0, h = 0;
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int flip = 0;
    int filter = kFilterLinear;
    // Text commands of a render target: what later commands painted over them.
    std::vector<TextRegion> regions;
};
