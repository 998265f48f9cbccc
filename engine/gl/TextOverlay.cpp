// The render-target half of GLRender: texts are kept out of the target texture, trimmed
// against what was painted over them, and drawn sharply on the screen afterwards; and what a
// recording paints into its target.
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/RectIntersects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void GLRender::trimText(RenderObj* t, RenderObj* o) {
    if (t->kind != RenderObj::kText || o->kind == RenderObj::kText || !t->visible) return;
    if (o->kind != RenderObj::kQuad && o->kind != RenderObj::kFill) return;
    const float ax = t->x, ay = t->y;
    const float aw = static_cast<float>(t->explicitWidth), ah = static_cast<float>(t->explicitHeight);
    if (!rectIntersects(ax, ay, aw, ah, o->x, o->y, o->w, o->h)) return;
    float ix = ax, iw = aw;
    if (ix < o->x) {
        const float d = o->x - ix;
        ix += d;
        iw -= d;
    }
    if (o->x + o->w < ix + iw) iw -= (ix + iw) - (o->x + o->w);
    float iy = ay, ih = ah;
    if (iy < o->y) {
        const float d = o->y - iy;
        iy += d;
        ih -= d;
    }
    if (o->y + o->h < iy + ih) ih -= (iy + ih) - (o->y + o->h);
    if (o->alpha == 255 && aw <= iw && ah <= ih) {
        t->visible = false;
        t->regions.clear();
        return;
    }
    if (t->visible && (o->kind == RenderObj::kFill || o->alpha == 255)) {
        // Kept as it is: the region's size grows by the base-to-explicit ratio while its
        // position stays logical. A text never measured at an explicit size counts as 1.
        const float k = t->explicitHeight != 0
                            ? static_cast<float>(t->baseHeight) / static_cast<float>(t->explicitHeight)
                            : 1.0f;
        t->regions.push_back({ix, iy, iw * k, ih * k, static_cast<float>(o->alpha)});
    }
}

void GLRender::trimTargetTexts() {
    for (int l = 0; l < kLayers; ++l) {
        const int n = commandCount[static_cast<size_t>(l)];
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        for (int i = 0; i < n; ++i) {
            RenderObj* t = pool[static_cast<size_t>(i)];
            if (t->kind != RenderObj::kText) continue;
            t->regions.clear();
            for (int j = i + 1; j < n; ++j)
                trimText(t, pool[static_cast<size_t>(j)]);
            for (int later = l + 1; later < kLayers; ++later) {
                const int m = commandCount[static_cast<size_t>(later)];
                const std::vector<RenderObj*>& other = pools[static_cast<size_t>(later)];
                for (int j = 0; j < m; ++j)
                    trimText(t, other[static_cast<size_t>(j)]);
            }
        }
    }
}

void GLRender::settleIdleTextLists() {
    for (int l = 0; l < kLayers; ++l) {
        // A layer that recorded something listed its texts while it was drawn.
        if (commandCount[static_cast<size_t>(l)] > 0) continue;
        std::vector<RenderObj*>& list = textLists[static_cast<size_t>(l)];
        bool laterPaints = false;
        for (int later = l + 1; later < kLayers && !laterPaints; ++later)
            laterPaints = commandCount[static_cast<size_t>(later)] > 0;
        // A retained layer that paints nothing under a layer that does keeps the texts of the
        // frame in which it last painted.
        if (!(laterPaints && isRetained(l))) list.clear();
    }
}

void GLRender::drawTextOverlay(GLRender* source, float sxp, float syp, float ox, float oy) {
    if (source == nullptr || source->target == nullptr) return;
    // The overlay's own screen renderer, kept for the whole run.
    static GLRender* own = new GLRender();
    own->clear();
    for (int l = 0; l < kLayers; ++l) {
        for (RenderObj* t : source->textLists[static_cast<size_t>(l)]) {
            if (!t->visible) continue;
            const float x = t->x, y = t->y;
            t->x = x * sxp / 100 + ox;
            t->y = y * syp / 100 + oy;
            own->drawCommand(t);
            t->x = x;
            t->y = y;
            own->clear();
            for (const TextRegion& r : t->regions) {
                own->setAlpha(static_cast<uint8_t>(static_cast<int>(r.alpha)));
                own->drawTexture(source->target, r.x * sxp / 100 + ox, r.y * syp / 100 + oy, r.w * sxp / 100,
                                 r.h * syp / 100, r.x, r.y, r.w, r.h);
            }
            own->flush(true);
        }
    }
}

std::vector<std::array<int, 4>> GLRender::paintedCells(int cell, int margin, int width, int height) const {
    std::vector<std::array<int, 4>> runs;
    if (cell <= 0 || width <= 0 || height <= 0) return runs;
    const int columns = (width + cell - 1) / cell;
    const int rows = (height + cell - 1) / cell;
    std::vector<uint8_t> painted(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    const auto mark = [&](float ax, float ay, float bx, float by) {
        const float m = static_cast<float>(margin);
        const float left = std::max(std::min(ax, bx) - m, 0.0f);
        const float top = std::max(std::min(ay, by) - m, 0.0f);
        const float right = std::min(std::max(ax, bx) + m, static_cast<float>(width));
        const float bottom = std::min(std::max(ay, by) + m, static_cast<float>(height));
        // NaN and empty rectangles fail these.
        if (!(left < right && top < bottom)) return;
        const int c0 = static_cast<int>(left) / cell;
        const int c1 = (static_cast<int>(std::ceil(right)) - 1) / cell;
        const int r0 = static_cast<int>(top) / cell;
        const int r1 = (static_cast<int>(std::ceil(bottom)) - 1) / cell;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                painted[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] = 1;
    };
    for (int l = 0; l < kLayers; ++l) {
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        for (int i = 0; i < commandCount[static_cast<size_t>(l)]; ++i) {
            const RenderObj* c = pool[static_cast<size_t>(i)];
            switch (c->kind) {
            case RenderObj::kQuad:
                if (c->w > 0 && c->h > 0) mark(c->x, c->y, c->x + c->w, c->y + c->h);
                break;
            case RenderObj::kFill:
                // A fill of a negative size is drawn across its corners all the same.
                if (c->visible) mark(c->x, c->y, c->x + c->w, c->y + c->h);
                break;
            case RenderObj::kLine:
                mark(c->x, c->y, c->w, c->h);
                break;
            default:
                break;
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            if (painted[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] == 0) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns &&
                   painted[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] != 0)
                ++c;
            const int x = start * cell, y = r * cell;
            runs.push_back({x, y, std::min(c * cell, width) - x, std::min(y + cell, height) - y});
        }
    }
    return runs;
}

bool GLRender::drawsInto(float x, float y, float w, float h) const {
    for (int l = 0; l < kLayers; ++l) {
        const std::vector<RenderObj*>& pool = pools[static_cast<size_t>(l)];
        for (int i = 0; i < commandCount[static_cast<size_t>(l)]; ++i) {
            const RenderObj* c = pool[static_cast<size_t>(i)];
            float ax = c->x, ay = c->y, bx = c->x + c->w, by = c->y + c->h;
            // A pixel is drawn when its centre lies inside; a line reaches a pixel further.
            float margin = 0;
            switch (c->kind) {
            case RenderObj::kQuad:
                if (!(c->w > 0 && c->h > 0)) continue;
                break;
            case RenderObj::kText:
                if (!c->visible || !(c->w > 0 && c->h > 0)) continue;
                break;
            case RenderObj::kFill:
                if (!c->visible) continue;
                break;
            case RenderObj::kLine:
                bx = c->w;
                by = c->h;
                margin = 1;
                break;
            default:
                continue;
            }
            const float left = std::min(ax, bx) - margin, right = std::max(ax, bx) + margin;
            const float top = std::min(ay, by) - margin, bottom = std::max(ay, by) + margin;
            // A corner that is not a number could be drawn anywhere.
            if (!(left <= right && top <= bottom)) return true;
            // Rectangles that only share an edge share no pixel.
            if (left < x + w && x < right && top < y + h && y < bottom) return true;
        }
    }
    return false;
}

bool GLRender::overlayWithin(const GLRender* source, float sxp, float syp, float ox, float oy, float x, float y,
                             float w, float h) {
    if (source == nullptr || source->target == nullptr) return true;
    const float kx = sxp / 100, ky = syp / 100;
    for (int l = 0; l < kLayers; ++l) {
        const std::vector<RenderObj*>& pool = source->pools[static_cast<size_t>(l)];
        for (int i = 0; i < source->commandCount[static_cast<size_t>(l)]; ++i) {
            const RenderObj* t = pool[static_cast<size_t>(i)];
            if (t->kind != RenderObj::kText || !t->visible) continue;
            // The text at its own size where the overlay puts it, and the parts of pictures
            // drawn again over it (trimText: within its explicit box, grown by at most the
            // base-to-explicit ratio, at the scale of the frame).
            const float grow =
                t->explicitHeight != 0
                    ? std::max(static_cast<float>(t->baseHeight) / static_cast<float>(t->explicitHeight), 1.0f)
                    : 1.0f;
            const float left = t->x * kx + ox, top = t->y * ky + oy;
            const float right = std::max(left + std::max(t->w, 0.0f),
                                         (t->x + static_cast<float>(t->explicitWidth) * grow) * kx + ox);
            const float bottom = std::max(top + std::max(t->h, 0.0f),
                                          (t->y + static_cast<float>(t->explicitHeight) * grow) * ky + oy);
            if (!(left >= x && top >= y && right <= x + w && bottom <= y + h)) return false;
        }
    }
    return true;
}
