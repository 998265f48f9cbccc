/*
 * Turns drawing calls for one target into commands on a GLRender, and keeps the origin, scale
 * percent, viewport, clip entries, render mode and flip that those commands depend on. Pictures
 * end in drawImageRegionDirect, which converts source rectangles to texture pixels; drawRegion
 * first resolves chip and region tables into pieces. Plain strings go straight to the renderer,
 * while laid-out text goes through TextLayout, which draws back into this context. With a null
 * renderer, as after dispose or for an image without a texture, nothing is drawn.
 */
#include "engine/graphics/Graphics.h"

#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ScreenFacts.h"
#include "engine/text/LocalizedText.h"
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>

Graphics::Graphics(GLRender* r) : renderer(r) {
    screenWidth = getScreenFacts().windowWidth;
    screenHeight = getScreenFacts().windowHeight;
    init();
}

// The renderer comes from the image's texture, so an image without one gives a context that draws
// nothing. The size is the image's logical one, not the texture's pixel size; init applies the
// image's scale percent to bridge the two.
Graphics::Graphics(Image* image) : target(image) {
    if (target != nullptr) {
        GLTexture* t = target->getTexture();
        renderer = t != nullptr ? t->getRenderer() : nullptr;
        screenWidth = target->getWidth();
        screenHeight = target->getHeight();
    }
    init();
}

// Runs after the constructor has set renderer, target and size, since it reads all three. No clip
// entry is stored here: the stack stays empty until a clip or viewport call or a reset.
void Graphics::init() {
    viewport[0] = viewport[1] = 0;
    viewport[2] = screenWidth;
    viewport[3] = screenHeight;
    scalePercent = 100;
    setScale(target != nullptr ? target->getScale() : 100);
}

void Graphics::reset() {
    resetViewport();
    setRenderMode(0, 255, 0);
    setFlipMode(0);
    setColor(0);
    clearClip();
    // The origin is zeroed before the scale changes, so that setScale has no old offset to
    // convert. The font is the one setting a reset leaves alone.
    originX = originY = 0;
    scalePercent = 100;
    setScale(target != nullptr ? target->getScale() : 100);
}

void Graphics::setLayer(int layer, bool retain) {
    if (renderer != nullptr) renderer->setLayer(layer, retain);
}

void Graphics::clearCommands() {
    if (renderer != nullptr) renderer->clear();
}

void Graphics::flush(bool keepTarget) {
    if (renderer != nullptr) renderer->flush(keepTarget);
}

void Graphics::setOrigin(int x, int y) {
    if (renderer == nullptr) return;
    originX = x * scalePercent / 100;
    originY = y * scalePercent / 100;
    renderer->setTranslate(static_cast<float>(originX), static_cast<float>(originY));
}

void Graphics::setScale(int percent) {
    // A scale of 0 or less has no meaning (and would divide by zero).
    if (renderer == nullptr || percent <= 0) return;
    // The origin is rewritten so that origin times percent stays the same, apart from truncation:
    // 30 at 100 percent becomes 30 * 100 / 200 = 15 at 200. These two lines need the old percent,
    // so scalePercent may change only after them.
    originX = originX * scalePercent / 100;
    originY = originY * scalePercent / 100;
    renderer->setScale(static_cast<float>(percent) / 100.0f, static_cast<float>(percent) / 100.0f);
    scalePercent = percent;
    originX = originX * 100 / percent;
    originY = originY * 100 / percent;
}

void Graphics::resetViewport() {
    viewport[0] = viewport[1] = 0;
    viewport[2] = screenWidth;
    viewport[3] = screenHeight;
    setOrigin(0, 0);
    clearClip();
}

// The rectangle is stored multiplied by the scale percent: a width of 50 at 200 percent is kept as
// 100. clearClip has to run again at the end, because the base entry made inside resetViewport was
// the whole screen.
void Graphics::setViewport(int x, int y, int w, int h) {
    resetViewport();
    viewport[0] = x * scalePercent / 100;
    viewport[1] = y * scalePercent / 100;
    viewport[2] = w * scalePercent / 100;
    viewport[3] = h * scalePercent / 100;
    setOrigin(0, 0);
    clearClip();
}

// Intersects the rectangle with the top entry, so a nested clip can shrink the drawable area but
// not widen it. Under a top entry of 0, 0, 100, 100, pushing 80, 90, 50, 50 stores 80, 90, 20, 10;
// rectangles that do not meet get a width or height of 0. The renderer is used unchecked, so
// callers test it first.
void Graphics::pushClip(float x, float y, float w, float h) {
    float left = x, top = y;
    if (clipDepth > 0) {
        const float* t = clipStack[clipDepth - 1];
        left = std::max(x, t[0]);
        top = std::max(y, t[1]);
        const float right = std::min(x + w, t[0] + t[2]);
        const float bottom = std::min(y + h, t[1] + t[3]);
        w = std::max(0.0f, right - left);
        h = std::max(0.0f, bottom - top);
    }
    if (clipDepth < kStackDepth) {
        float* e = clipStack[clipDepth];
        e[0] = left;
        e[1] = top;
        e[2] = w;
        e[3] = h;
        ++clipDepth;
    } else {
        // Past the stack: counted, so that its pop is taken back, but not stored.
        ++clipOverflow;
    }
    // A push that found no room is applied as well, cut by the last stored entry.
    renderer->setClip(left - static_cast<float>(originX), top - static_cast<float>(originY), w, h);
}

void Graphics::clipRect(float x, float y, float w, float h) {
    if (renderer == nullptr) return;
    const float s = static_cast<float>(scalePercent) / 100.0f;
    // With the origin field at 10, 200 percent and a viewport starting at 0, an x of 5 becomes (10
    // + 5) * 2 = 30.
    pushClip(static_cast<float>(viewport[0]) + (static_cast<float>(originX) + x) * s,
             static_cast<float>(viewport[1]) + (static_cast<float>(originY) + y) * s, w * s, h * s);
}

void Graphics::setClip(float x, float y, float w, float h) {
    if (renderer == nullptr) return;
    // Emptying the stack makes this rectangle the base entry: earlier clips do not cut it, and
    // popClip will not remove it.
    clipDepth = 0;
    clipOverflow = 0;
    pushClip(static_cast<float>(originX) + x, static_cast<float>(originY) + y, w, h);
}

void Graphics::popClip() {
    if (renderer == nullptr) return;
    if (clipOverflow > 0) {
        --clipOverflow;
    } else {
        // The base entry stays, so a surplus pop is ignored and the index below cannot fall under
        // 0. A non-zero overflow implies a full stack, so that branch needs no such test.
        if (clipDepth <= 1) return;
        --clipDepth;
    }
    // Entries are kept in the view's units; the renderer adds the origin, as
    // for a push.
    const float* t = clipStack[clipDepth - 1];
    renderer->setClip(t[0] - static_cast<float>(originX), t[1] - static_cast<float>(originY), t[2], t[3]);
}

void Graphics::clearClip() {
    if (renderer == nullptr) return;
    clipDepth = 0;
    clipOverflow = 0;
    // The base entry is the whole view where the stack keeps its entries, in
    // the view's own units whatever the origin: taking the origin off it
    // would cut a nested clip by the origin at the far edge.
    pushClip(static_cast<float>(viewport[0]), static_cast<float>(viewport[1]), static_cast<float>(viewport[2]),
             static_cast<float>(viewport[3]));
    // Comes after pushClip, which has just sent the base rectangle to the renderer. The stored
    // entry remains to bound later nested clips.
    renderer->clearClip();
}

void Graphics::setColor(int rgb) {
    if (renderer != nullptr) renderer->setColor(rgb);
}

int Graphics::getColor() const {
    return renderer != nullptr ? renderer->getColor() : 0;
}

// Changes the mode without touching the saved modes, which is why pushRenderMode uses it;
// setRenderMode empties that stack as well. Callers check the renderer.
void Graphics::applyRenderMode(int mode, int src, int dst) {
    renderMode = mode;
    renderSrc = src;
    renderDst = dst;
    renderer->setRenderMode(mode, src, dst);
}

void Graphics::setRenderMode(int mode, int src, int dst) {
    if (renderer == nullptr) return;
    applyRenderMode(mode, src, dst);
    renderModeDepth = 0;
}

void Graphics::setRenderMode(int mode, int alpha) {
    // In mode 1 the two factors add up to 255, so an alpha of 200 gives 200 and 55.
    if (mode == 1) {
        setRenderMode(1, alpha, 255 - alpha);
    } else {
        setRenderMode(mode, alpha, 255);
    }
}

void Graphics::pushRenderMode(int mode, int src, int dst) {
    // A push past the stack is left out whole.
    if (renderer == nullptr || renderModeDepth >= kStackDepth) return;
    int* e = renderModeStack[renderModeDepth];
    e[0] = renderMode;
    e[1] = renderSrc;
    e[2] = renderDst;
    ++renderModeDepth;
    applyRenderMode(mode, src, dst);
}

void Graphics::popRenderMode() {
    if (renderer == nullptr || renderModeDepth <= 0) return;
    --renderModeDepth;
    const int* e = renderModeStack[renderModeDepth];
    setRenderMode(e[0], e[1], e[2]);
}

// Bit 1 mirrors horizontally and bit 2 vertically. The value is also kept here because drawPieces
// has to mirror the positions of the pieces.
void Graphics::setFlipMode(int flip) {
    if (renderer == nullptr) return;
    flipMode = flip;
    renderer->setFlip(flip);
}

// Centre is tested before right and bottom, so it wins when both bits are set; left and top need
// no change. Halves truncate: a 25 x 10 box at (100, 50) with anchor 2 | 32 starts at (88, 45).
const int* Graphics::anchorPoint(int x, int y, int w, int h, int anchor) {
    static int point[2];
    if (anchor & 2) {
        x -= w / 2;
    } else if (anchor & 4) {
        x -= w;
    }
    if (anchor & 32) {
        y -= h / 2;
    } else if (anchor & 64) {
        y -= h;
    }
    point[0] = x;
    point[1] = y;
    return point;
}

void Graphics::drawImageRegionDirect(Image* img, float dx, float dy, float dw, float dh, int sx, int sy,
                                     int sw, int sh) {
    // A picture without a texture (its load failed, or it is known by name only) draws nothing.
    if (renderer == nullptr || img == nullptr || img->getTexture() == nullptr) return;
    // Only the source rectangle is converted to texture pixels; the destination stays in logical
    // units. At scale 133 a source x of 30 becomes 39.
    const int p = img->getScale();
    if (p != 100) {
        sx = sx * p / 100;
        sy = sy * p / 100;
        sw = sw * p / 100;
        sh = sh * p / 100;
    }
    renderer->drawTexture(img->getTexture(), dx, dy, dw, dh, static_cast<float>(sx), static_cast<float>(sy),
                          static_cast<float>(sw), static_cast<float>(sh));
}

void Graphics::drawImage(Image* img, float x, float y) {
    if (img == nullptr) return;
    const float w = static_cast<float>(img->getWidth());
    const float h = static_cast<float>(img->getHeight());
    drawImageRegionDirect(img, x, y, w, h, 0, 0, img->getWidth(), img->getHeight());
}

void Graphics::drawScaledRegion(Image* img, float dx, float dy, float dw, float dh, int sx, int sy, int sw,
                                int sh) {
    drawImageRegionDirect(img, dx, dy, dw, dh, sx, sy, sw, sh);
}

// Draws the pieces of one cell in list order. offX and offY shift the cell back, so that a request
// starting inside it begins at (x, y). Values left over after the last full seven are ignored.
void Graphics::drawPieces(Image* img, const std::vector<int16_t>& cell, float x, float y, int offX, int offY,
                          int mirrorW, int mirrorH, bool withinRegion) {
    const size_t pieces = cell.size() / 7;
    for (size_t k = 0; k < pieces; ++k) {
        const int16_t* p = cell.data() + k * 7;
        const int index = p[0];
        Image* src = img;
        if (index != -1) {
            Ary<Image>* list = img->getPieceImages();
            if (list == nullptr) continue; // a piece naming another image, and no list to find it in
            src = list->get(index);
            if (src == nullptr) continue; // that image failed to load
        }
        const int pdx = p[1], pdy = p[2], psx = p[3], psy = p[4], pw = p[5], ph = p[6];
        // Mirroring reflects a piece's position within this span: in a span of 40, a piece 10 wide
        // at 5 moves to 40 - 10 - 5 = 25. A region mirrors inside its own size, a grid cell inside
        // the chip size of the image the piece is cut from.
        const int spanW = withinRegion ? mirrorW : src->getChipWidth();
        const int spanH = withinRegion ? mirrorH : src->getChipHeight();
        const int px = (flipMode & 1) ? spanW - pw - pdx : pdx;
        const int py = (flipMode & 2) ? spanH - ph - pdy : pdy;
        drawImageRegionDirect(src, x + static_cast<float>(px - offX), y + static_cast<float>(py - offY),
                              static_cast<float>(pw), static_cast<float>(ph), psx, psy, pw, ph);
    }
}

// Takes one of three paths. Without a chip table the rectangle is cut straight from the image;
// with a grid, (sx, sy) is a position on an imaginary sheet of cells; with a region table, the
// four values must equal a listed region. A cell or region that is not found draws nothing. The
// null test comes first, so it throws on a disposed context too.
void Graphics::drawRegion(Image* img, float x, float y, int sx, int sy, int w, int h) {
    if (img == nullptr) throw std::string("null img");
    if (renderer == nullptr) return;
    const auto& chips = img->getChipTable();
    if (chips.empty()) {
        drawImageRegionDirect(img, x, y, static_cast<float>(w), static_cast<float>(h), sx, sy, w, h);
        return;
    }
    const auto& regions = img->getRegionTable();
    if (regions.empty()) {
        const int cw = img->getChipWidth();
        const int ch = img->getChipHeight();
        if (cw == 0 || ch == 0) return; // a grid without a cell size draws nothing
        // With 16 x 16 chips, (35, 20) falls in row 1, column 2, and the remainders 3 and 4 become
        // the offset inside that cell. Just this one cell is drawn, even for a larger w or h.
        const int row = sy / ch;
        const int col = sx / cw;
        if (row < 0 || static_cast<size_t>(row) >= chips.size()) return;
        const auto& cells = chips[static_cast<size_t>(row)];
        if (col < 0 || static_cast<size_t>(col) >= cells.size()) return;
        const auto& cell = cells[static_cast<size_t>(col)];
        if (cell.size() < 7) return;
        // Pieces are drawn whole, so a request of another size than the cell needs a clip to hold
        // them in.
        const bool clip = cw != w || ch != h;
        if (clip) clipRect(x, y, static_cast<float>(w), static_cast<float>(h));
        drawPieces(img, cell, x, y, sx % cw, sy % ch, 0, 0, false);
        if (clip) popClip();
        return;
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& r = regions[i];
        // regions[i] and chips[0][i] belong together, so the index found here selects the pieces.
        // The first match wins.
        if (r[0] == sx && r[1] == sy && r[2] == w && r[3] == h) {
            if (chips[0].size() > i) drawPieces(img, chips[0][i], x, y, 0, 0, r[2], r[3], true);
            return;
        }
    }
}

void Graphics::drawString(const String& text, float x, float y, int anchor) {
    if (renderer == nullptr) return;
    const String shown(getLocalizedText(text));
    renderer->drawString(font.getGLFont(), shown, x, y, anchor);
}

void Graphics::drawNumber(long long value, float x, float y, int anchor) {
    drawString(String(std::to_string(value)), x, y, anchor);
}

void Graphics::drawOutlinedString(const String& text, float x, float y, int outlineRgb, int anchor) {
    if (renderer == nullptr) return;
    const int c = getColor();
    setColor(outlineRgb);
    static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& o : offsets)
        drawString(text, x + static_cast<float>(o[0]), y + static_cast<float>(o[1]), anchor);
    // The caller's colour returns before the last pass, which draws the text over its eight
    // shifted copies, and so it also remains current afterwards.
    setColor(c);
    drawString(text, x, y, anchor);
}

void Graphics::drawText(const String& text, float x, float y, int anchor) {
    drawTextCore(nullptr, text, x, y, anchor);
}

void Graphics::drawTextCore(TextFormat* fmt, const String& text, float x, float y, int anchor) {
    if (renderer == nullptr) return;
    TextLayout::drawText(fmt, this, text, x, y, getColor(), anchor);
}

void Graphics::fillRect(float x, float y, float w, float h) {
    if (renderer != nullptr) renderer->fillRect(x, y, w, h);
}

void Graphics::drawRect(float x, float y, float w, float h) {
    if (renderer != nullptr) renderer->drawRect(x, y, w, h);
}

void Graphics::drawLine(float x1, float y1, float x2, float y2) {
    if (renderer == nullptr) return;
    const float dx = std::abs(x2 - x1);
    const float dy = std::abs(y2 - y1);
    // A line spanning less than one unit in either direction is filled as a rectangle, with 1
    // added so that both ends are covered: (5, 3) to (5, 10) becomes 1 x 8 at (5, 3), and equal
    // points give 1 x 1.
    if (dx >= 1 && dy >= 1) {
        renderer->drawLine(x1, y1, x2, y2);
    } else {
        fillRect(std::min(x1, x2), std::min(y1, y2), dx + 1, dy + 1);
    }
}

// The background colour stays current afterwards, so a caller has to set its own again before
// drawing more.
void Graphics::fillBackground(float x, float y, float w, float h) {
    if (renderer == nullptr) return;
    setColor(getBackgroundColorFromHost());
    fillRect(x, y, w, h);
}
