#pragma once

#include <cstdint>

// The GL state cache: the few GL states the renderer switches, each changed only when the
// cached value differs. The cache trusts that nobody else changes these states; code that
// does (texture deletion, render-target creation) tells it through the last three functions.
// Textures are GLuint names and filters GLint values (GL_LINEAR, GL_NEAREST).

void glStateEnableVertexArray();
// GL_TEXTURE_2D and the texture-coordinate array together.
void glStateEnableTexture();
void glStateDisableTexture();
// GL_ALPHA_TEST and GL_BLEND with glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
void glStateEnableBlend();
// GL_BLEND off (the alpha test stays as it is), for draws whose every pixel is opaque: blending
// them would give the same pixels, and the software renderer reads what lies beneath for it.
void glStateDisableBlend();
// Binds the texture and sets both of its filters, unless (texture, filter) is the pair last
// bound through the cache.
void glStateBindTexture(unsigned texture, int filter);
// 0xAARRGGBB; the GL colour is premultiplied: (r*a/255, g*a/255, b*a/255, a), truncating.
void glStateSetColor(uint32_t argb);

// A fresh GL context: the cache goes back to its start values (flags off, texture 0,
// filter 0, colour 0) and GL is put into the same states, so that the two agree. The GL view
// calls it once after making its context current. The context's default texture (0) gets
// one white texel, clamped at its edges like every texture: a draw with it bound shows its
// colour alone, as with texturing off, so that untextured fills share the GL state of
// pictures (on Mesa's software renderer every other state costs a shader compiled on its
// first use).
void glStateInit();
// Something outside the cache bound a texture and switched GL_TEXTURE_2D on: GL_TEXTURE_2D
// and the coordinate array are put back to what the cache says, and the next bind is issued
// whatever it binds.
void glStateResyncTexture();
// The texture is about to be deleted: when it is the cached binding, GL falls back to
// texture 0 and the cache forgets the binding.
void glStateTextureDeleted(unsigned texture);

// Outside the cache: the texture GL has bound now, and the clamped edges and filter that
// every texture of the renderer has, set on the texture bound now.
unsigned glBoundTexture();
void glSetTextureParameters(int filter);
// Copies the w x h texels at (x, y) of texture `source` to the origin of the texture bound
// now, or (allocate) as that texture's whole new storage. The framebuffer binding is kept.
void glCopyFromTexture(unsigned source, int x, int y, int w, int h, bool allocate);

// The cached values, for tests and diagnostics.
struct GLStateSnapshot {
    bool vertexArrayOn;
    bool textureOn;
    bool blendOn;
    unsigned boundTexture;
    int boundFilter;
    uint32_t colour;
};
GLStateSnapshot glStateSnapshot();
