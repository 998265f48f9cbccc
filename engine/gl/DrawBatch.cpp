#include "engine/gl/DrawBatch.h"

#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "platform/GL.h"

#include <algorithm>
#include <utility>

bool DrawBatch::quadCorners(GLTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                            float sh, int flip, float xy[8], float uv[8]) {
    if (w <= 0 || h <= 0 || tex == nullptr) return false;
    // A render target not made yet is clear: drawing it leaves every pixel as it was.
    if (!tex->isMade() && tex->getRenderer() != nullptr) return false;
    // A picture without a texture (a failed load) draws nothing.
    if (tex->getTextureId() == 0 || tex->getWidth() <= 0 || tex->getHeight() <= 0) return false;
    const float W = static_cast<float>(tex->getWidth());
    const float H = static_cast<float>(tex->getHeight());
    if (sw == 0) sw = W;
    if (sh == 0) sh = H;
    const float u0 = sx / W;
    const float u1 = u0 + sw / W;
    // Texture rows run bottom-up: the picture's top is at t = 1.
    const float vTop = (H - sy) / H;
    const float vBottom = (H - sy - sh) / H;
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

void DrawBatch::changeState(const State& state) {
    draw();
    state_ = state;
}

void DrawBatch::grow() {
    const std::size_t size = std::max<std::size_t>(quads_ * 24, 12 * 64);
    xy_.resize(size);
    uv_.resize(size);
}

void DrawBatch::draw() {
    if (quads_ == 0) return;
    if (state_.textured) {
        glStateEnableTexture();
        glStateBindTexture(state_.texture, state_.filter);
    } else {
        glStateDisableTexture();
    }
    if (state_.opaque) {
        glStateDisableBlend();
    } else {
        glStateEnableBlend();
    }
    glStateSetColor(state_.colour);
    glVertexPointer(2, GL_FLOAT, 0, xy_.data());
    if (state_.textured) glTexCoordPointer(2, GL_FLOAT, 0, uv_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_ * 6));
    quads_ = 0;
}
