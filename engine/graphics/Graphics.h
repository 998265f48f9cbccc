#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "engine/graphics/Font.h"

#include <cstdint>
#include <vector>

class GLRender;
class Image;
class TextFormat;

// The drawing context of one target (the screen, or an off-screen Image): origin, scale
// percent, viewport, a stack of clip rectangles, render mode with a small stack, flip mode,
// colour and font. Drawing records commands into a GLRender; nothing touches GL until the
// renderer is flushed. Every string goes through the localised-text lookup first.
//
// Anchors: 1 left, 2 horizontal centre, 4 right, 16 top, 32 vertical centre, 64 bottom;
// 17 by default.
class Graphics : public virtual Object {
  public:
    static constexpr int kStackDepth = 32;

    // A screen context over the renderer, as large as the application window.
    explicit Graphics(GLRender* renderer);
    // A context drawing into target's texture (it draws only when that is a render target).
    explicit Graphics(Image* target);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void reset();
    // Detaches the renderer for good: afterwards nothing draws.
    void dispose() { renderer = nullptr; }
    GLRender* getRenderer() const { return renderer; }
    bool isDisposed() const { return renderer == nullptr; }
    Image* getTarget() const { return target; }
    void setLayer(int layer, bool retain);
    void clearCommands();
    void flush(bool keepTarget);
    void reservedHook(bool) {}

    void setOrigin(int x, int y);
    int getOriginX() const { return originX; }
    int getOriginY() const { return originY; }
    void setScale(int percent);
    int getScale() const { return scalePercent; }
    void resetViewport();
    void setViewport(int x, int y, int w, int h);
    const int* getViewport() const { return viewport; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }

    void clipRect(float x, float y, float w, float h);
    void setClip(float x, float y, float w, float h);
    void popClip();
    void clearClip();
    // Entries pushed and not popped (the base entry included), pushes past the stack counted.
    int getClipDepth() const { return clipDepth + clipOverflow; }
    // The top stored entry (x, y, w, h), or null with none.
    const float* getTopClip() const { return clipDepth > 0 ? clipStack[clipDepth - 1] : nullptr; }

    void setColor(int rgb);
    void setColor(int r, int g, int b) { setColor(getColorOfRGB(r, g, b)); }
    int getColor() const;
    static int getColorOfRGB(int r, int g, int b) { return r << 16 | g << 8 | b; }
    void setRenderMode(int mode, int src, int dst);
    void setRenderMode(int mode, int alpha);
    void resetRenderMode() { setRenderMode(0, 255, 0); }
    int getRenderMode() const { return renderMode; }
    int getRenderSrc() const { return renderSrc; }
    int getRenderDst() const { return renderDst; }
    void pushRenderMode(int mode, int src, int dst);
    void popRenderMode();
    int getRenderModeDepth() const { return renderModeDepth; }
    void setFlipMode(int flip);
    int getFlipMode() const { return flipMode; }
    Font* getFont() { return renderer != nullptr ? &font : nullptr; }
    void setFont(const Font& f) { font = f; }
    // The top-left corner of a w x h box anchored at (x, y), in a shared pair that the next
    // call overwrites.
    static const int* anchorPoint(int x, int y, int w, int h, int anchor);

    void drawImage(Image* img, float x, float y);
    void drawScaledRegion(Image* img, float dx, float dy, float dw, float dh, int sx, int sy, int sw, int sh);
    // Chip-aware: raises the plain text "null img" for a null image.
    void drawRegion(Image* img, float x, float y, int sx, int sy, int w, int h);
    void drawString(const String& text, float x, float y, int anchor);
    void drawString(const String& text, float x, float y) { drawString(text, x, y, 17); }
    void drawStringCore(int, const String& text, float x, float y, int anchor) {
        drawString(text, x, y, anchor);
    }
    void drawStringCore(int, const String& text, float x, float y) { drawString(text, x, y, 17); }
    void drawNumber(long long value, float x, float y, int anchor);
    void drawOutlinedString(const String& text, float x, float y, int outlineRgb, int anchor);
    void drawOutlinedString(const String& text, float x, float y, int outlineRgb) {
        drawOutlinedString(text, x, y, outlineRgb, 17);
    }
    void drawText(const String& text, float x, float y, int anchor);
    void drawTextCore(TextFormat* fmt, const String& text, float x, float y, int anchor);
    void fillRect(float x, float y, float w, float h);
    void drawRect(float x, float y, float w, float h);
    void drawLine(float x1, float y1, float x2, float y2);
    void fillBackground(float x, float y, float w, float h);

  private:
    void init();
    void pushClip(float x, float y, float w, float h);
    void applyRenderMode(int mode, int src, int dst);
    void drawImageRegionDirect(Image* img, float dx, float dy, float dw, float dh, int sx, int sy, int sw,
                               int sh);
    void drawPieces(Image* img, const std::vector<int16_t>& cell, float x, float y, int offX, int offY,
                    int mirrorW, int mirrorH, bool withinRegion);

    GLRender* renderer = nullptr;
    Image* target = nullptr;
    int viewport[4] = {0, 0, 0, 0};
    Font font;
    float clipStack[kStackDepth][4] = {};
    int clipDepth = 0;
    int clipOverflow = 0;
    int renderModeStack[kStackDepth][3] = {};
    int renderModeDepth = 0;
    int originX = 0;
    int originY = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int renderMode = 0;
    int renderSrc = 255;
    int renderDst = 0;
    int flipMode = 0;
    int scalePercent = 100;
};
