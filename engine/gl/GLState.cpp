/*
 * Keeps a shadow copy of part of GL's fixed-function state so that asking for a state already in
 * force costs no GL call. The enable, disable, bind and colour functions compare with the one
 * shared cache and update it together with GL. glStateInit brings cache and GL to the same
 * starting point and has to run before the others can be relied on. Code that changes texture
 * state directly leaves the cache behind until glStateResyncTexture, and deleted textures are
 * reported through glStateTextureDeleted.
 */
#include "engine/gl/GLState.h"

#include "engine/gl/TextureAtlas.h"
#include "platform/GL.h"

#include <type_traits>

static_assert(std::is_same_v<GLuint, unsigned>);
static_assert(std::is_same_v<GLint, int>);

namespace {

// The filter value that no bind ever asks for: the next bind is issued.
constexpr GLint kUnknownFilter = -1;

// The defaults describe GL as glStateInit leaves it. A boundFilter of 0 equals no GL filter
// constant, so even a first bind of texture 0 is issued.
struct Cache {
    bool vertexArrayOn = false;
    bool textureOn = false;
    bool blendOn = false;
    // The alpha test and the blend function, set once with the first blend.
    bool blendSetUp = false;
    GLuint boundTexture = 0;
    GLint boundFilter = 0;
    uint32_t colour = 0;
};

Cache cache;

} // namespace

void glStateEnableVertexArray() {
    if (!cache.vertexArrayOn) {
        glEnableClientState(GL_VERTEX_ARRAY);
        cache.vertexArrayOn = true;
    }
}

void glStateEnableTexture() {
    if (!cache.textureOn) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        cache.textureOn = true;
    }
}

void glStateDisableTexture() {
    if (cache.textureOn) {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        cache.textureOn = false;
    }
}

void glStateEnableBlend() {
    if (cache.blendOn) return;
    // Disabling blending leaves both settings in place, so this runs again only after glStateInit
    // has reset the cache.
    if (!cache.blendSetUp) {
        glEnable(GL_ALPHA_TEST);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        cache.blendSetUp = true;
    }
    glEnable(GL_BLEND);
    cache.blendOn = true;
}

void glStateDisableBlend() {
    if (!cache.blendOn) return;
    glDisable(GL_BLEND);
    cache.blendOn = false;
}

// Only the last pair is remembered. GL stores the filter in the texture object, so a new filter on
// the same texture must also get through.
void glStateBindTexture(unsigned texture, int filter) {
    if (texture == cache.boundTexture && filter == cache.boundFilter) return;
    cache.boundTexture = texture;
    cache.boundFilter = filter;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void glStateSetColor(uint32_t argb) {
    if (argb == cache.colour) return;
    cache.colour = argb;
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    // Colours are premultiplied to suit the GL_ONE source factor: 0x80FF0000 has a = 128 and is
    // sent as (128, 0, 0, 128).
    glColor4ub(static_cast<GLubyte>(r * a / 255), static_cast<GLubyte>(g * a / 255),
               static_cast<GLubyte>(b * a / 255), static_cast<GLubyte>(a));
}

void glStateInit() {
    cache = Cache{};
    TextureAtlas::instance().forgetRetired();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    // Texture 0 becomes a single white texel, so a fill can be drawn as a textured quad that takes
    // its colour from glColor4ub.
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLubyte white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Clamped like every other texture, so that the fills share the pictures' sampler state:
    // Mesa's software renderer builds a fragment shader for each sampler state it meets.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glColor4ub(0, 0, 0, 0);
}

void glStateResyncTexture() {
    if (cache.textureOn) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Makes the next glStateBindTexture reach GL even for the texture the cache still names.
    cache.boundFilter = kUnknownFilter;
}

void glStateTextureDeleted(unsigned texture) {
    // GL falls back to texture 0 when the bound one is deleted, and may hand the same name out
    // again; a stale entry would then skip a needed bind.
    if (texture != 0 && texture == cache.boundTexture) {
        cache.boundTexture = 0;
        cache.boundFilter = kUnknownFilter;
    }
}

unsigned glBoundTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<unsigned>(bound);
}

void glSetTextureParameters(int filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

// Copies a region of source into the currently bound texture, at its origin, through a temporary
// framebuffer. With allocate the texture's storage is redefined as w by h; without it, the storage
// must already exist and be large enough.
void glCopyFromTexture(unsigned source, int x, int y, int w, int h, bool allocate) {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
    GLuint reading = 0;
    platform::gl::glGenFramebuffersOES(1, &reading);
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, reading);
    platform::gl::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, source, 0);
    if (allocate) {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, w, h, 0);
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    }
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    platform::gl::glDeleteFramebuffersOES(1, &reading);
}

GLStateSnapshot glStateSnapshot() {
    return {cache.vertexArrayOn, cache.textureOn,   cache.blendOn,
            cache.boundTexture,  cache.boundFilter, cache.colour};
}
