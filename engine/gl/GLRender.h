#pragma once

#include "core/Ary.h"
#include "core/BoolArray.h"
#include "core/Object.h"
#include "core/String.h"
#include "core/Vector.h"
#include "engine/gl/DrawBatch.h"
#include "engine/gl/RenderObj.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GLFont;
class GLTexture;

// The retained renderer: drawing calls record pooled commands into the current of ten layers;
// flush draws them in layer order, into the current framebuffer or, for the renderer of a
// render-target texture, into that texture (whose texts reach the screen through
// drawTextOverlay). Texts are rasterised into textures cached per layer and position.
// Commands that share their GL state reach GL as one draw (DrawBatch), giving the picture of
// the order they were recorded in.
class GLRender : public virtual Object {
  public:
    static constexpr int kLayers = 10;

    GLRender();
    GLRender(const GLRender&) = delete;
    GLRender& operator=(const GLRender&) = delete;
    ~GLRender() override;

    static int packRGB(int r, int g, int b) { return r << 16 | g << 8 | b; }

    void setColor(int rgb) { colour = rgb; }
    int getColor() const { return colour; }
    void setScale(float sx, float sy) {
        scaleX = sx;
        scaleY = sy;
    }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setTranslate(float x, float y) {
        translateX = x;
        translateY = y;
    }
    float getTranslateX() const { return translateX; }
    float getTranslateY() const { return translateY; }
    void setFlip(int value) { flip = value; }
    int getFlip() const { return flip; }
    // Alpha = src when mode is 1 and src + dst is 255 or 256, else 255.
    void setRenderMode(int mode, int src, int dst);
    int getRenderMode() const { return renderMode; }
    uint8_t getAlpha() const { return alpha; }
    void setAlpha(uint8_t value) { alpha = value; }
    // Layers outside 0-9 are clamped into it (written once to the console).
    void setLayer(int layer, bool retain);
    int getLayer() const { return layer; }
    bool isRetained(int layer) const;
    // Ignored unless w > 0 and h > 0; stored translated and multiplied by the scale.
    void setClip(float x, float y, float w, float h);
    void clearClip();
    bool isClipOn() const { return clipOn; }
    float getClipX() const { return clipX; }
    float getClipY() const { return clipY; }
    float getClipW() const { return clipW; }
    float getClipH() const { return clipH; }

    // Forgets the recorded commands (counts and layer); nothing else changes.
    void clear();

    void fillRect(float x, float y, float w, float h);
    // Four one-pixel fills: (x, y, w, 1), (x, y, 1, h), (x, y + h, w, 1), (x + w, y, 1, h).
    void drawRect(float x, float y, float w, float h);
    void drawLine(float x1, float y1, float x2, float y2);
    void drawTexture(GLTexture* tex, float dx, float dy, float dw, float dh, float sx, float sy, float sw,
                     float sh);
    // Anchor bits: 2 horizontal centre, 4 right, 32 vertical centre, 64 bottom.
    void drawString(GLFont* font, const String& text, float x, float y, int anchor);

    void flush(bool keepTarget);
    void flushToTarget(bool clearFirst);
    // A render target's recording may wait for whoever shows the target in this frame
    // (deferFlush): it is drawn straight into the frame (drawDeferred, and the target keeps
    // what it held) or into the target (flushDeferred, as flush(true) draws it). A recording
    // still waiting when it is cleared goes into the target first.
    void deferFlush() {
        deferred = target != nullptr;
        retained = false;
    }
    // The recording stands for the target's picture until the next one: it is drawn straight
    // into every frame that shows the target (drawDeferred, as often as frames show it) and
    // never goes into the target, which is not made for it. A target whose picture a frame
    // may show without painting it again (the race under its menu) then takes no memory.
    void retainFlush() {
        deferred = target != nullptr;
        retained = deferred;
    }
    bool isFlushDeferred() const { return deferred; }
    bool isFlushRetained() const { return retained; }
    void flushDeferred();
    // The waiting recording straight into the current framebuffer, as the target's region
    // (0, 0, sourceW, sourceH) drawn over (x, y, w, h) would show it, texts left to the
    // overlay as in the target; blackBeneath: the frame is opaque black there, so that the
    // opaque black fills before anything else are left out.
    void drawDeferred(float x, float y, float w, float h, float sourceW, float sourceH, bool blackBeneath);
    // What the recording paints into the target (quads, fills and lines; texts never reach
    // it), for a target cleared before the recording is drawn: the cells of a grid of `cell`
    // pixels that a command widened by `margin` pixels reaches, as runs along each row of
    // cells, {x, y, w, h} in target pixels, cut at width and height.
    std::vector<std::array<int, 4>> paintedCells(int cell, int margin, int width, int height) const;
    // Whether a recorded command (a quad, fill, line or text, where a flush onto the screen
    // draws it) meets the rectangle (x, y, w, h).
    bool drawsInto(float x, float y, float w, float h) const;
    // Whether every text that drawTextOverlay draws of source, with the same arguments, lies
    // within the rectangle (x, y, w, h) of the frame, the parts of pictures over it included.
    static bool overlayWithin(const GLRender* source, float scaleXPercent, float scaleYPercent, float offsetX,
                              float offsetY, float x, float y, float w, float h);
    // Draws source's text lists onto the current framebuffer, where source's target texture
    // is shown at logical position p * percent / 100 + offset.
    static void drawTextOverlay(GLRender* source, float scaleXPercent, float scaleYPercent, float offsetX,
                                float offsetY);

    GLTexture* getTarget() const { return target; }

    // What was recorded, for the overlay and the tests.
    int getCommandCount(int layer) const { return commandCount[static_cast<size_t>(layer)]; }
    RenderObj* getCommand(int layer, int index) const;
    int getTextCount(int layer) const { return textCount[static_cast<size_t>(layer)]; }
    Vector<GLTexture>* getTextCache(int layer) const;
    const std::vector<RenderObj*>& getTextList(int layer) const {
        return textLists[static_cast<size_t>(layer)];
    }

    // A run of commands that reads as one text though drawn as pictures (a number from a
    // digit bank): the commands [first, end) of its layer and what it reads. Runs are kept
    // only while keepRuns is on (the tests that read what a screen shows); clear forgets them.
    struct Run {
        int layer = 0;
        int first = 0;
        int end = 0;
        std::string text;
    };
    static void keepRuns(bool on) { runsKept = on; }
    static bool keepsRuns() { return runsKept; }
    // The run starts with the next command of the current layer.
    void beginRun();
    // ... and ends after the last one recorded, reading text.
    void endRun(const std::string& text);
    const std::vector<Run>& getRuns() const { return runs; }

    // Internal steps, public for the overlay and the tests.
    RenderObj* allocCommand();
    // Draws the command at once.
    void drawCommand(RenderObj* c);
    static void drawQuad(GLTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                         float sh, int filter, int flip);
    void beginTarget();
    void endTarget();
    static void trimText(RenderObj* text, RenderObj* other);

  private:
    friend class GLTexture;

    // Adds the command to the batch of draws (a line draws at once, after the batch).
    void batchCommand(RenderObj* c);
    // For a target not made yet: when the recording paints only whole-pixel opaque fills, the
    // target keeps them (true) and is not made.
    bool keepFillsOnly();
    // Every recorded command to the batch in layer order (the texts only when withTexts),
    // then the batch to GL; each layer that recorded something lists its texts on the way.
    // blackBeneath leaves out the opaque black fills that come first; inParts hands the
    // commands to GL in parts (kCommandsPerPart).
    void batchLayers(bool withTexts, bool blackBeneath = false, bool inParts = true);
    // The end of a flush: the text caches cut back, the idle layers' text lists settled.
    void settleTexts();

    // The clip of a quad or text: cuts dest (and the source with it) at the clip edges.
    void clipToRect(RenderObj* c, float left, float top, float w, float h, float cx, float cy, float cw,
                    float ch, bool withSource);
    void trimTargetTexts();
    // The text lists of the layers that recorded nothing this frame.
    void settleIdleTextLists();

    std::vector<int> commandCount;
    // The pictures drawn since the last batch that were still to be decoded: made together
    // when the commands are batched (GLTexture::makePictures).
    std::vector<GLTexture*> unmade;
    std::vector<std::vector<RenderObj*>> pools;
    std::vector<std::vector<RenderObj*>> textLists;
    int layer = 0;
    std::vector<int> textCount;
    Ary<Vector<GLTexture>> textCaches;
    BoolArray retainFlags;
    int colour = 0;
    uint8_t alpha = 255;
    int renderMode = 0;
    int renderSrc = 255;
    int renderDst = 0;
    bool clipOn = false;
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    float scaleX = 1, scaleY = 1;
    float translateX = 0, translateY = 0;
    int flip = 0;
    GLTexture* target = nullptr;
    bool deferred = false;
    bool retained = false;
    int savedFramebuffer = 0;
    int savedViewport[4] = {0, 0, 0, 0};
    DrawBatch batch;
    std::vector<Run> runs;
    int runLayer = -1;
    int runFirst = 0;
    static inline bool runsKept = false;
};
