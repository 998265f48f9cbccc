#include "engine/gl/GLRender.h"

#include "core/Integer.h"
#include "engine/Console.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/TextureAtlas.h"
#include "platform/GL.h"
#include "platform/Language.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

GLRender::GLRender()
    : commandCount(kLayers, 0), pools(kLayers), textLists(kLayers), textCount(kLayers, 0),
      textCaches(kLayers), retainFlags(Integer(kLayers)) {
    for (int i = 0; i < kLayers; ++i)
        textCaches.set(i, new Vector<GLTexture>());
}

GLRender::~GLRender() {
    for (auto& pool : pools) {
        for (RenderObj* c : pool)
            delete c;
        pool.clear();
    }
}

void GLRender::setRenderMode(int mode, int src, int dst) {
    const int sum = src + dst;
    alpha = mode == 1 && sum >= 255 && sum <= 256 ? static_cast<uint8_t>(src & 0xFF) : 255;
    renderMode = mode;
    renderSrc = src;
    renderDst = dst;
}

void GLRender::setLayer(int value, bool retain) {
    if (value < 0 || value >= kLayers) {
        static bool told = false;
        if (!told) {
            told = true;
            consoleWrite("GLRender: layer " + std::to_string(value) + " is outside 0-9; drawing into layer " +
                         (value < 0 ? "0" : "9"));
        }
        value = value < 0 ? 0 : kLayers - 1;
    }
    layer = value;
    retainFlags.set(value, retain);
}

bool GLRender::isRetained(int value) const {
    return retainFlags.values.at(static_cast<size_t>(value)) != 0;
}

void GLRender::setClip(float x, float y, float w, float h) {
    if (!(w > 0 && h > 0)) return;
    clipOn = true;
    clipX = (translateX + x) * scaleX;
    clipY = (translateY + y) * scaleY;
    clipW = w * scaleX;
    clipH = h * scaleY;
}

void GLRender::clearClip() {
    clipOn = false;
    clipX = clipY = clipW = clipH = 0;
}

void GLRender::clear() {
    // A recording that waited for the frame and was not shown goes where it belongs first;
    // a retained one is only replaced.
    flushDeferred();
    deferred = retained = false;
    for (int i = 0; i < kLayers; ++i) {
        commandCount[static_cast<size_t>(i)] = 0;
        textCount[static_cast<size_t>(i)] = 0;
    }
    layer = 0;
    unmade.clear();
    runs.clear();
    runLayer = -1;
}

void GLRender::beginRun() {
    runLayer = layer;
    runFirst = commandCount[static_cast<size_t>(layer)];
}

void GLRender::endRun(const std::string& text) {
    // A run that changed layers on the way is none.
    if (runLayer == layer && commandCount[static_cast<size_t>(layer)] > runFirst)
        runs.push_back({layer, runFirst, commandCount[static_cast<size_t>(layer)], text});
    runLayer = -1;
}

RenderObj* GLRender::getCommand(int l, int index) const {
    return pools.at(static_cast<size_t>(l)).at(static_cast<size_t>(index));
}

Vector<GLTexture>* GLRender::getTextCache(int l) const {
    return textCaches.data.at(static_cast<size_t>(l));
}

namespace {

// How many pooled commands ahead recording and batching ask for the memory they will touch.
// A frame's commands are hundreds of kilobytes that GL's own work has pushed out of the
// cache by the next frame; asking early lets the reads overlap instead of waiting one by one.
constexpr size_t kCommandsAhead = 6;

// How many commands a render target's recording hands to GL before it lets GL start on them.
// The software renderer's threads draw nothing of a framebuffer's drawing before a flush; a
// long recording (the race's world, some two hundred commands) handed over in parts is drawn
// part by part while the next part is still being set up, instead of all of it after the last
// command. A flush onto the screen is the frame's last drawing, which nothing waits to follow,
// and goes whole: each part is a scene of its own for the renderer to set up. With a course's
// chips and surroundings on one page, the race's ground is a few draws: a race frame measured
// best with its world in two parts (64 commands a part made it 7 % slower).
constexpr size_t kCommandsPerPart = 128;

// The lines of a pooled command that recording and batching use: from its start to its
// filter (kForWriting 1 when they are about to be written).
template <int kForWriting>
void prefetchCommand(const RenderObj* c) {
    const char* last = reinterpret_cast<const char*>(&c->filter);
    for (const char* at = reinterpret_cast<const char*>(c); at < last; at += 64)
        __builtin_prefetch(at, kForWriting);
    __builtin_prefetch(last, kForWriting);
}

} // namespace

RenderObj* GLRender::allocCommand() {
    std::vector<RenderObj*>& pool = pools[static_cast<size_t>(layer)];
    int& n = commandCount[static_cast<size_t>(layer)];
    RenderObj* c;
    if (static_cast<size_t>(n) < pool.size()) {
        c = pool[static_cast<size_t>(n)];
        if (static_cast<size_t>(n) + kCommandsAhead < pool.size())
            prefetchCommand<1>(pool[static_cast<size_t>(n) + kCommandsAhead]);
    } else {
        c = new RenderObj();
        pool.push_back(c);
    }
    ++n;
    return c;
}

void GLRender::clipToRect(RenderObj* c, float left, float top, float w, float h, float cx, float cy, float cw,
                          float ch, bool withSource) {
    if (left < cx) {
        const float d = cx - left;
        c->x = left + d;
        c->w = w - d;
        if (withSource) {
            c->srcX += d;
            c->srcW -= d;
        }
    }
    if (cx + cw < left + w) {
        const float over = (left + w) - (cx + cw);
        c->w -= over;
        if (withSource) c->srcW -= over;
    }
    if (top < cy) {
        const float d = cy - top;
        c->y = top + d;
        c->h = h - d;
        if (withSource) {
            c->srcY += d;
            c->srcH -= d;
        }
    }
    if (cy + ch < top + h) {
        const float over = (top + h) - (cy + ch);
        c->h -= over;
        if (withSource) c->srcH -= over;
    }
}

void GLRender::fillRect(float x, float y, float w, float h) {
    RenderObj* c = allocCommand();
    c->kind = RenderObj::kFill;
    c->colour = colour;
    c->alpha = alpha;
    const float left = translateX + x;
    const float top = translateY + y;
    c->x = left;
    c->y = top;
    c->w = w;
    c->h = h;
    c->visible = true;
    if (clipOn) {
        clipToRect(c, left, top, w, h, clipX, clipY, clipW, clipH, false);
        // A rectangle that had a size and lies wholly outside the clip draws nothing; one given
        // with a zero or negative size is drawn as it comes out.
        if (w > 0 && h > 0 && (c->w <= 0 || c->h <= 0)) c->visible = false;
    }
    c->x *= scaleX;
    c->w *= scaleX;
    c->y *= scaleY;
    c->h *= scaleY;
}

void GLRender::drawRect(float x, float y, float w, float h) {
    fillRect(x, y, w, 1);
    fillRect(x, y, 1, h);
    fillRect(x, y + h, w, 1);
    fillRect(x + w, y, 1, h);
}

void GLRender::drawLine(float x1, float y1, float x2, float y2) {
    RenderObj* c = allocCommand();
    c->kind = RenderObj::kLine;
    c->colour = colour;
    c->alpha = alpha;
    // The end moves one pixel away from zero by the sign of the end coordinate itself, so that
    // the end pixel is drawn (the direction of the line does not matter).
    const float ex = x2 < 0 ? -1.0f : 1.0f;
    const float ey = y2 < 0 ? -1.0f : 1.0f;
    c->x = static_cast<float>(static_cast<int>((translateX + x1) * scaleX));
    c->y = static_cast<float>(static_cast<int>((translateY + y1) * scaleY));
    c->w = static_cast<float>(static_cast<int>((translateX + x2 + ex) * scaleX));
    c->h = static_cast<float>(static_cast<int>((translateY + y2 + ey) * scaleY));
}

void GLRender::drawTexture(GLTexture* tex, float dx, float dy, float dw, float dh, float sx, float sy,
                           float sw, float sh) {
    RenderObj* c = allocCommand();
    c->kind = RenderObj::kQuad;
    c->colour = packRGB(255, 255, 255);
    c->alpha = alpha;
    c->texture = tex;
    if (tex != nullptr && !tex->isMade()) unmade.push_back(tex);
    c->flip = flip;
    c->filter = kFilterLinear;
    const float left = translateX + dx;
    const float top = translateY + dy;
    c->x = left;
    c->y = top;
    c->w = dw;
    c->h = dh;
    c->srcX = sx;
    c->srcY = sy;
    c->srcW = sw;
    c->srcH = sh;
    if (clipOn) clipToRect(c, left, top, dw, dh, clipX, clipY, clipW, clipH, true);
    c->x *= scaleX;
    c->w *= scaleX;
    c->y *= scaleY;
    c->h *= scaleY;
}

void GLRender::drawString(GLFont* font, const String& text, float x, float y, int anchor) {
    if (text.text.empty() || font == nullptr) return;
    RenderObj* c = allocCommand();
    c->kind = RenderObj::kText;
    c->colour = colour;
    c->alpha = alpha;
    c->filter = kFilterNearest;
    c->flip = flip;
    c->visible = true;
    c->regions.clear();
    const bool hasExplicit = font->getExplicitSize() != -1;
    // A pooled command that showed the same text keeps its measurements (also the stale
    // explicit ones: the cache of a slot keeps the first size it was made at).
    if (!(c->text.text == text.text)) {
        c->text = text;
        c->baseWidth = static_cast<int>(font->stringWidth(text, false));
        c->baseHeight = font->getPixelSize(false);
        if (hasExplicit) {
            c->explicitWidth = static_cast<int>(font->stringWidth(text, true));
            c->explicitHeight = font->getPixelSize(true);
        }
    }
    c->placedByExplicit = hasExplicit;
    const int width = hasExplicit ? c->explicitWidth : c->baseWidth;
    const int height = hasExplicit ? c->explicitHeight : c->baseHeight;
    if (anchor & 2) {
        x -= static_cast<float>(width / 2);
    } else if (anchor & 4) {
        x -= static_cast<float>(width);
    }
    if (anchor & 32) {
        y -= static_cast<float>(height / 2);
    } else if (anchor & 64) {
        y -= static_cast<float>(height);
    }
    c->srcX = 0;
    c->srcY = 0;
    c->srcW = static_cast<float>(c->baseWidth);
    c->srcH = static_cast<float>(c->baseHeight + 4);
    c->x = translateX + x;
    c->y = translateY + y;
    c->w = static_cast<float>(c->baseWidth);
    c->h = static_cast<float>(c->baseHeight + 4);
    if (platform::isEnglish()) c->y -= 1.5f;
    if (clipOn) {
        if (clipY + clipH < c->y) {
            c->visible = false;
        } else {
            float cw = clipW;
            float ch = clipH;
            if (hasExplicit && c->explicitHeight != 0) {
                const float k = static_cast<float>(c->baseHeight) / static_cast<float>(c->explicitHeight);
                cw *= k;
                ch *= k;
            }
            clipToRect(c, c->x, c->y, c->w, c->h, clipX, clipY, cw, ch, true);
        }
    }
    // Text positions and sizes are not multiplied by the scale.

    const size_t l = static_cast<size_t>(layer);
    const int i = textCount[l];
    Vector<GLTexture>* cache = textCaches.data[l];
    if (i < cache->size()) {
        GLTexture* t = cache->elementAt(i);
        if (t != nullptr && t->getName().text == text.text) {
            c->texture = t;
        } else {
            GLTexture* fresh = GLTexture::createFromText(font, text);
            cache->setElementAt(fresh, i);
            c->texture = fresh;
        }
    } else {
        GLTexture* fresh = GLTexture::createFromText(font, text);
        cache->addElement(fresh);
        c->texture = fresh;
    }
    textCount[l] = i + 1;
}

void GLRender::flush(bool keepTarget) {
    deferred = retained = false;
    if (target == nullptr) {
        batchLayers(true, false, false);
        // The frame's last batch has gone to GL: pages that went or grew may go now.
        TextureAtlas::instance().dropRetired();
    } else {
        flushToTarget(!keepTarget);
    }
    settleTexts();
}

void GLRender::flushDeferred() {
    if (deferred && !retained) flush(true);
}

void GLRender::drawDeferred(float x, float y, float w, float h, float sourceW, float sourceH, bool blackBeneath) {
    if (!deferred) return;
    deferred = retained;
    if (target == nullptr || !(w > 0 && h > 0 && sourceW > 0 && sourceH > 0)) {
        settleTexts();
        return;
    }
    // The pixels the target's picture would cover: those whose centres lie in the rectangle,
    // in the framebuffer's own pixels (the projection maps the frame's units onto them).
    GLfloat projection[16];
    GLint viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto windowX = [&](float fx) {
        return static_cast<float>(viewport[0]) + (projection[0] * fx + projection[12] + 1) * 0.5f *
                                                     static_cast<float>(viewport[2]);
    };
    auto windowY = [&](float fy) {
        return static_cast<float>(viewport[1]) + (projection[5] * fy + projection[13] + 1) * 0.5f *
                                                     static_cast<float>(viewport[3]);
    };
    const float x0 = std::min(windowX(x), windowX(x + w)), x1 = std::max(windowX(x), windowX(x + w));
    const float y0 = std::min(windowY(y), windowY(y + h)), y1 = std::max(windowY(y), windowY(y + h));
    const auto first = [](float edge) { return static_cast<GLint>(std::ceil(edge - 0.5f)); };
    glScissor(first(x0), first(y0), first(x1) - first(x0), first(y1) - first(y0));
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(w / sourceW, h / sourceH, 1);
    // As in the target, texts are left to the overlay.
    batchLayers(false, blackBeneath);
    glPopMatrix();
    glDisable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    trimTargetTexts();
    settleTexts();
}

void GLRender::settleTexts() {
    // Each layer that drew texts keeps the textures it used and one more.
    for (int l = 0; l < kLayers; ++l) {
        const int used = textCount[static_cast<size_t>(l)];
        if (used <= 0) continue;
        Vector<GLTexture>* cache = textCaches.data[static_cast<size_t>(l)];
        while (cache->size() > used + 1)
            cache->removeElementAt(cache->size() - 1);
    }
    settleIdleTextLists();
}

void GLRender::flushToTarget(bool clearFirst) {
    // A target not made yet is clear (with the fills it keeps), and is made when something
    // other than opaque fills is drawn into it.
    if (clearFirst && (target == nullptr || target->isMade())) {
        beginTarget();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        endTarget();
    } else if (clearFirst) {
        target->dropFills();
    }
    bool any = false;
    for (int l = 0; l < kLayers && !any; ++l)
        any = commandCount[static_cast<size_t>(l)] > 0;
    if (any && target != nullptr && !target->isMade() && keepFillsOnly()) any = false;
    if (any) {
        beginTarget();
        batchLayers(false);
        endTarget();
    }
    trimTargetTexts();
}

bool GLRender::keepFillsOnly() {
    // Texts never reach the target; fills the clip took away whole paint nothing.
    for (int l = 0; l < kLayers; ++l) {
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        for (int i = 0; i < commandCount[static_cast<size_t>(l)]; ++i) {
            const RenderObj* c = pool[static_cast<size_t>(i)];
            if (c->kind == RenderObj::kText || (c->kind == RenderObj::kFill && !c->visible)) continue;
            if (c->kind != RenderObj::kFill || c->alpha != 255 || !GLTexture::wholePixels(c->x, c->y, c->w, c->h))
                return false;
        }
    }
    // The fills are kept, and each layer lists its texts as a flush lists them.
    for (int l = 0; l < kLayers; ++l) {
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        const int n = commandCount[static_cast<size_t>(l)];
        if (n == 0) continue;
        std::vector<RenderObj*>& texts = textLists[static_cast<size_t>(l)];
        texts.clear();
        for (int i = 0; i < n; ++i) {
            RenderObj* c = pool[static_cast<size_t>(i)];
            if (c->kind == RenderObj::kText) texts.push_back(c);
            if (c->kind == RenderObj::kFill && c->visible)
                target->keepFill(c->x, c->y, c->w, c->h, static_cast<uint32_t>(c->colour));
        }
    }
    return true;
}

void GLRender::beginTarget() {
    if (target == nullptr) return;
    const GLuint framebuffer = target->getFramebuffer();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    const int w = target->getWidth();
    const int h = target->getHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, static_cast<GLfloat>(w), static_cast<GLfloat>(h), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLRender::endTarget() {
    if (target == nullptr) return;
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(savedFramebuffer));
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GLRender::drawCommand(RenderObj* c) {
    batchCommand(c);
    batch.draw();
}

void GLRender::batchLayers(bool withTexts, bool blackBeneath, bool inParts) {
    if (!unmade.empty()) {
        GLTexture::makePictures(unmade);
        unmade.clear();
    }
    // Over opaque black, the opaque black fills that come before anything else change nothing.
    bool backdrop = blackBeneath;
    size_t inPart = 0;
    for (int l = 0; l < kLayers; ++l) {
        const size_t n = static_cast<size_t>(commandCount[static_cast<size_t>(l)]);
        if (n == 0) continue;
        std::vector<RenderObj*>& texts = textLists[static_cast<size_t>(l)];
        texts.clear();
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        for (size_t i = 0; i < n; ++i) {
            if (i + kCommandsAhead < n) prefetchCommand<0>(pool[i + kCommandsAhead]);
            RenderObj* c = pool[i];
            if (c->kind == RenderObj::kText) {
                texts.push_back(c);
                if (!withTexts) continue;
            }
            if (backdrop) {
                if (c->kind == RenderObj::kFill && c->alpha == 255 && (c->colour & 0xFFFFFF) == 0) continue;
                backdrop = false;
            }
            batchCommand(c);
            if (inParts && ++inPart == kCommandsPerPart) {
                batch.draw();
                glFlush();
                inPart = 0;
            }
        }
    }
    batch.draw();
}

void GLRender::batchCommand(RenderObj* c) {
    const uint32_t colour =
        static_cast<uint32_t>(c->alpha) << 24 | (static_cast<uint32_t>(c->colour) & 0xFFFFFF);
    switch (c->kind) {
    case RenderObj::kText:
        if (!c->visible) break;
        [[fallthrough]];
    case RenderObj::kQuad: {
        float xy[8], uv[8];
        if (!DrawBatch::quadCorners(c->texture, c->x, c->y, c->w, c->h, c->srcX, c->srcY, c->srcW, c->srcH,
                                    c->flip, xy, uv))
            break;
        const bool opaque = c->kind == RenderObj::kQuad && c->alpha == 255 && c->texture->isOpaque();
        batch.add({true, c->texture->getTextureId(), c->filter, colour, opaque}, xy, uv);
        break;
    }
    case RenderObj::kFill: {
        if (!c->visible) break;
        const float xy[] = {c->x, c->y, c->x + c->w, c->y, c->x, c->y + c->h, c->x + c->w, c->y + c->h};
        // The white texel of texture 0, in the pictures' GL state (glStateInit).
        const float uv[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        batch.add({true, 0, kFilterLinear, colour, c->alpha == 255}, xy, uv);
        break;
    }
    case RenderObj::kLine: {
        batch.draw();
        glStateEnableTexture();
        glStateBindTexture(0, kFilterLinear);
        glStateEnableBlend();
        glStateSetColor(colour);
        const GLfloat v[] = {c->x, c->y, c->w, c->h};
        const GLfloat t[] = {0.5f, 0.5f, 0.5f, 0.5f};
        glVertexPointer(2, GL_FLOAT, 0, v);
        glTexCoordPointer(2, GL_FLOAT, 0, t);
        glDrawArrays(GL_LINES, 0, 2);
        break;
    }
    default:
        break;
    }
}

void GLRender::drawQuad(GLTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                        float sh, int filter, int flip) {
    GLfloat v[8], t[8];
    if (!DrawBatch::quadCorners(tex, x, y, w, h, sx, sy, sw, sh, flip, v, t)) return;
    glStateEnableTexture();
    glStateBindTexture(tex->getTextureId(), filter);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, t);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
