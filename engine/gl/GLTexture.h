#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>

class ByteArray;
class GLFont;
class GLRender;

// One GL texture (RGBA, premultiplied alpha, clamped, no mipmaps) with its size and name:
// made from raw pixels, from encoded picture bytes (kept at the picture's own size), from a
// line of text, or as a render target (power-of-two sides) with a framebuffer object and a
// GLRender of its own. The texture's last row is the top row of what it shows.
class GLTexture : public virtual Object {
  public:
    GLTexture() = default;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    ~GLTexture() override;

    // The caller keeps the pixels (w x h RGBA, last row shown on top).
    static GLTexture* create(const String& name, const uint8_t* pixels, int w, int h);
    // Bytes that do not decode give a 0 x 0 texture.
    static GLTexture* createFromBytes(ByteArray* data, const String& name);
    static GLTexture* createRenderTarget(int w, int h, const String& name);
    // White text at the font's base pixel size in a nextPowerOfTwo(width) by
    // nextPowerOfTwo(size + 4) texture.
    static GLTexture* createFromText(GLFont* font, const String& text);

    unsigned getTextureId() const { return textureId; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    unsigned getFramebuffer() const { return framebuffer; }
    GLRender* getRenderer() const { return renderer; }
    const String& getName() const { return name; }
    void setName(const String& value) { name = value; }

    bool upload(const uint8_t* pixels, int w, int h);
    bool decodeBytes(ByteArray* data);
    // Decodes an encoded picture (PNG) into the texture: premultiplied by (c * a + 127) / 255,
    // rows turned so that the top row is last. Always true; a failure leaves 0 x 0.
    bool decode(const uint8_t* bytes, size_t size);
    void createFramebuffer(int w, int h);
    // Deletes the GL texture, the owned renderer and the framebuffer.
    void release();

  private:
    GLRender* renderer = nullptr;
    unsigned textureId = 0;
    int width = 0;
    int height = 0;
    unsigned framebuffer = 0;
    String name;
};

// 0 for n < 1, else the smallest power of two >= n (up to 2^30).
int nextPowerOfTwo(int n);
