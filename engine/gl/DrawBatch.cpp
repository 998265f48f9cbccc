#include "engine/gl/DrawBatch.h"

#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "platform/GL.h"

#include <algorithm>
#include <utility>

bool DrawBatch::quadCorners(GLTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                            float sh, int flip, float xy[8], float uv[8]) {
    if (w <= 0 || h <= 0 || tex == nullptr) return false;
    // A render target not made yet is clear unless it keeps fills: drawing it leaves every
    // pixel as it was.
    if (!tex->isMade() && tex->getRenderer() != nullptr && !tex->keepsFills()) return false;
    // A picture without a texture (a failed load) draws nothing.
    if (tex->getTextureId() == 0 || tex->getWidth() <= 0 || tex->getHeight() <= 0) return false;
    const float W = static_cast<float>(tex->getWidth());
    const float H = static_cast<float>(tex->getHeight());
    if (sw == 0) sw = W;
    if (sh == 0) sh = H;
    if (tex->inAtlas() && (sx < 0 || sy < 0 || sx + sw > W || sy + sh > H)) tex->leaveAtlas();
    // In the GL texture's own texels, where the picture may lie inside a larger page.
    const float SW = static_cast<float>(tex->getStorageWidth());
    const float SH = static_cast<float>(tex->getStorageHeight());
    const float ox = static_cast<float>(tex->getTexelX()), oy = static_cast<float>(tex->getTexelY());
    const float u0 = (ox + sx) / SW;
    const float u1 = u0 + sw / SW;
    // Texture rows run bottom-up: the picture's top is at its last row.
    const float vTop = (oy + H - sy) / SH;
    const float vBottom = (oy + H - sy - sh) / SH;
    float xl = x;
    float xr = x + w;
    if (flip == 1) std::swap(xl, xr);
    const float v[] = {xl, y, xr, y, xl, y + h, xr, y + h};
    const float t[] = {u0, vTop, u1, vTop, u0, vBottom, u1, vBottom};
    for (int i = 0; i < 8; ++i) {
        xy[i] = v[i];
        uv[i] = t[i];
    }
    return true;
}

DrawBatch::Run& DrawBatch::runFor(const State& state, const float xy[8]) {
    const float left = std::min(std::min(xy[0], xy[2]), std::min(xy[4], xy[6]));
    const float right = std::max(std::max(xy[0], xy[2]), std::max(xy[4], xy[6]));
    const float top = std::min(std::min(xy[1], xy[3]), std::min(xy[5], xy[7]));
    const float bottom = std::max(std::max(xy[1], xy[3]), std::max(xy[5], xy[7]));
    // A corner that is not a number cannot be placed: the quad goes after everything.
    const bool placed = left <= right && top <= bottom;
    std::size_t found = open_;
    if (placed) {
        for (std::size_t i = open_; i-- > 0;) {
            const Run& run = runs_[i];
            if (run.state == state) {
                found = i;
                break;
            }
            if (left <= run.right && run.left <= right && top <= run.bottom && run.top <= bottom) break;
        }
    } else {
        draw();
    }
    if (found == open_) {
        if (open_ == kOpenRuns) draw();
        if (open_ == runs_.size()) runs_.emplace_back();
        Run& fresh = runs_[open_++];
        fresh.state = state;
        fresh.quads = 0;
        fresh.left = left;
        fresh.top = top;
        fresh.right = right;
        fresh.bottom = bottom;
        return fresh;
    }
    Run& run = runs_[found];
    run.left = std::min(run.left, left);
    run.top = std::min(run.top, top);
    run.right = std::max(run.right, right);
    run.bottom = std::max(run.bottom, bottom);
    return run;
}

void DrawBatch::grow(Run& run) {
    // Twice the quads it holds, from room for eight: most lists hold a few quads.
    const std::size_t size = std::max<std::size_t>(run.quads * 24, 12 * 8);
    run.xy.resize(size);
    run.uv.resize(size);
}

void DrawBatch::draw() {
    for (std::size_t i = 0; i < open_; ++i) {
        Run& run = runs_[i];
        if (run.quads == 0) continue;
        const State& state = run.state;
        if (state.textured) {
            glStateEnableTexture();
            glStateBindTexture(state.texture, state.filter);
        } else {
            glStateDisableTexture();
        }
        if (state.opaque) {
            glStateDisableBlend();
        } else {
            glStateEnableBlend();
        }
        glStateSetColor(state.colour);
        glVertexPointer(2, GL_FLOAT, 0, run.xy.data());
        if (state.textured) glTexCoordPointer(2, GL_FLOAT, 0, run.uv.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(run.quads * 6));
        run.quads = 0;
    }
    open_ = 0;
}
