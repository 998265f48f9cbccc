#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "engine/gl/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteArray;
class GLFont;
class GLRender;

// One GL texture (RGBA, premultiplied alpha, clamped, no mipmaps) with its size and name:
// made from raw pixels, from encoded picture bytes (kept at the picture's own size), from a
// line of text, or as a render target (power-of-two sides) with a framebuffer object and a
// GLRender of its own. The texture's last row is the top row of what it shows.
//
// A picture and a render target have their size from the start but their GL objects only
// from their first use (getTextureId, getFramebuffer): a picture keeps its encoded bytes
// until then and is decoded when first drawn; a render target is made when it is first drawn
// into or drawn. Until then nothing is decoded and no GL memory is taken. A picture whose
// bytes turn out not to decode then becomes 0 x 0 and draws nothing.
class GLTexture : public virtual Object {
  public:
    GLTexture() = default;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    ~GLTexture() override;

    // The caller keeps the pixels (w x h RGBA, last row shown on top).
    static GLTexture* create(const String& name, const uint8_t* pixels, int w, int h);
    // Bytes without a PNG header give a 0 x 0 texture; the rest is decoded on first use.
    static GLTexture* createFromBytes(ByteArray* data, const String& name);
    static GLTexture* createRenderTarget(int w, int h, const String& name);
    // White text at the font's base pixel size in a nextPowerOfTwo(width) by
    // nextPowerOfTwo(size + 4) texture.
    static GLTexture* createFromText(GLFont* font, const String& text);

    // Both make the GL objects first when they are still to be made.
    unsigned getTextureId() {
        if (pending != Pending::None) make();
        return place.page >= 0 ? TextureAtlas::instance().textureOf(place) : textureId;
    }
    unsigned getFramebuffer() {
        if (pending != Pending::None) make();
        return framebuffer;
    }
    // False while the GL objects are still to be made.
    bool isMade() const { return pending == Pending::None; }
    // A render target not made yet keeps the opaque rectangles filled into it (whole pixels,
    // colour 0xRRGGBB) rather than being made for them, and fills them when it is made: an
    // image that is only ever blacked out takes no memory. False (and nothing kept) for a
    // target already made or a rectangle that is not a whole-pixel one.
    bool keepFill(float x, float y, float w, float h, uint32_t colour);
    bool keepsFills() const { return !fills.empty(); }
    // A rectangle of a size whose sides lie on whole pixels.
    static bool wholePixels(float x, float y, float w, float h);
    // What the target was to be filled with goes (it is to be clear).
    void dropFills() { fills.clear(); }
    // A decoded picture none of whose pixels lets anything through (known once it is made);
    // false for every other texture.
    bool isOpaque() const { return opaque; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // Where the texels lie in the GL texture (getTextureId): the first texel's column and row
    // (rows in GL's order) and the GL texture's size. A decoded picture may share a page of
    // the atlas with others (TextureAtlas); every other texture is a GL texture of its own.
    int getTexelX() const { return place.x; }
    int getTexelY() const { return place.y; }
    int getStorageWidth() const;
    int getStorageHeight() const;
    // A picture on a page of the atlas moves to a GL texture of its own (copied from the page),
    // for draws that reach outside it: those take the edge texels a clamped texture repeats,
    // where a page has its neighbours.
    void leaveAtlas();
    bool inAtlas() const { return place.page >= 0; }
    GLRender* getRenderer() const { return renderer; }
    const String& getName() const { return name; }
    void setName(const String& value) { name = value; }

    bool upload(const uint8_t* pixels, int w, int h);
    // Decodes an encoded picture (PNG) into the texture: premultiplied by (c * a + 127) / 255,
    // rows turned so that the top row is last, opaque when every alpha is 255. Always true; a
    // failure leaves 0 x 0.
    bool decode(const uint8_t* bytes, size_t size);
    // Makes the pictures still to be decoded among these, in their order: their bytes are
    // decoded on threads of their own, two at a time, and handed to GL here as each is
    // done. A flush makes the pictures its draws need this way (a screen's first frame needs
    // many), so that the decoding does not hold the program's own thread one picture after
    // another. The same textures, in the same order, as making each when first drawn.
    static void makePictures(const std::vector<GLTexture*>& textures);
    void createFramebuffer(int w, int h);
    // Deletes the GL texture, the owned renderer and the framebuffer (and what was still to
    // be made).
    void release();

  private:
    enum class Pending { None, Picture, Target };
    // A picture decoded (premultiplied, rows in GL's order), not yet handed to GL.
    struct Decoded {
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        bool ok = false;
        bool opaque = false;
    };
    // Any thread.
    static Decoded decodePixels(const uint8_t* bytes, size_t size);
    // The decoded picture into the texture (its place on a page or a texture of its own).
    void take(const Decoded& decoded);

    void make();

    struct Fill {
        int x, y, w, h;
        uint32_t colour;
    };
    void fillKept();

    Pending pending = Pending::None;
    std::vector<Fill> fills; // kept while a target is still to be made
    TextureAtlas::Place place; // page -1: a GL texture of its own
    std::vector<uint8_t> encoded; // a picture still to decode
    GLRender* renderer = nullptr;
    unsigned textureId = 0;
    int width = 0;
    int height = 0;
    unsigned framebuffer = 0;
    bool opaque = false;
    String name;
};

// 0 for n < 1, else the smallest power of two >= n (up to 2^30).
int nextPowerOfTwo(int n);
