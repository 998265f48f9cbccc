#include "engine/gl/GLTexture.h"

#include "core/ByteArray.h"
#include "engine/Console.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/gl/TextEngine.h"
#include "platform/GL.h"
#include "platform/Png.h"

#include <cstdio>
#include <vector>

using namespace platform::gl;

namespace {

GLuint currentTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}

void setParameters(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

} // namespace

int nextPowerOfTwo(int n) {
    if (n < 1) return 0;
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

GLTexture::~GLTexture() {
    release();
}

GLTexture* GLTexture::create(const String& name, const uint8_t* pixels, int w, int h) {
    auto* t = new GLTexture();
    t->width = w;
    t->height = h;
    t->name = name;
    t->upload(pixels, w, h);
    return t;
}

GLTexture* GLTexture::createFromBytes(ByteArray* data, const String& name) {
    auto* t = new GLTexture();
    t->decodeBytes(data);
    t->name = name;
    return t;
}

GLTexture* GLTexture::createRenderTarget(int w, int h, const String& name) {
    auto* t = new GLTexture();
    t->renderer = new GLRender();
    t->renderer->target = t;
    t->width = nextPowerOfTwo(w);
    t->height = nextPowerOfTwo(h);
    t->name = name;
    t->createFramebuffer(t->width, t->height);
    return t;
}

GLTexture* GLTexture::createFromText(GLFont* font, const String& text) {
    const int w = static_cast<int>(font->stringWidth(text, false));
    const int ph = font->getPixelSize(false);
    const int tw = nextPowerOfTwo(w);
    const int th = nextPowerOfTwo(ph + 4);
    std::vector<uint8_t> pixels(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4, 0);
    if (!pixels.empty()) textEngine().rasterise(text.text, ph, pixels.data(), tw, th);
    return create(text, pixels.empty() ? nullptr : pixels.data(), tw, th);
}

bool GLTexture::upload(const uint8_t* pixels, int w, int h) {
    glGenTextures(1, &textureId);
    const GLuint previous = currentTexture();
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    setParameters(GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, previous);
    return true;
}

bool GLTexture::decodeBytes(ByteArray* data) {
    if (data == nullptr || data->data == nullptr || data->length <= 0) return decode(nullptr, 0);
    return decode(reinterpret_cast<const uint8_t*>(data->data), static_cast<size_t>(data->length));
}

bool GLTexture::decode(const uint8_t* bytes, size_t size) {
    const GLuint previous = currentTexture();
    platform::RgbaImage picture;
    std::string error;
    std::vector<uint8_t> pixels;
    width = height = 0;
    if (platform::decodePng(bytes, size, picture, error)) {
        width = picture.width;
        height = picture.height;
        const size_t row = static_cast<size_t>(width) * 4;
        pixels.resize(row * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = picture.pixel(0, y);
            uint8_t* dst = pixels.data() + row * static_cast<size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                const unsigned a = src[3];
                dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
                dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
                dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
                dst[3] = static_cast<uint8_t>(a);
            }
        }
    }
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.empty() ? nullptr : pixels.data());
    setParameters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, previous);
    return true;
}

void GLTexture::createFramebuffer(int w, int h) {
    glEnable(GL_TEXTURE_2D);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setParameters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, textureId, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        char line[96];
        std::snprintf(line, sizeof line, "FBOの作成に失敗しました : %x",
                      static_cast<unsigned>(status)); // untranslated: a console line
        consoleWrite(line);
    }
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    // Texture 0 is bound now and GL_TEXTURE_2D is on: the state cache is told.
    glStateResyncTexture();
}

void GLTexture::release() {
    if (textureId != 0) {
        glStateTextureDeleted(textureId);
        glDeleteTextures(1, &textureId);
        textureId = 0;
    }
    if (renderer != nullptr) {
        GLRender* r = renderer;
        renderer = nullptr;
        r->target = nullptr;
        delete r;
    }
    if (framebuffer != 0) {
        glDeleteFramebuffersOES(1, &framebuffer);
        framebuffer = 0;
    }
}
