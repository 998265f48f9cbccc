/*
 * Turns raw pixels, PNG bytes, text and blank targets into GL textures, on a shared atlas page
 * when the atlas takes them and as a texture of their own otherwise. A picture or target starts as
 * a pending record, and the first request for its id or framebuffer runs make(), which decodes it
 * or builds the framebuffer. makePictures does the same for several pictures at once, with only
 * decodePixels, which touches no GL and no members, on other threads. Raw binds bypass the state
 * cache, so each function here puts the earlier binding back or tells the cache.
 */
#include "engine/gl/GLTexture.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "engine/Console.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/gl/TextEngine.h"
#include "platform/GL.h"
#include "platform/Png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <vector>

using namespace platform::gl;

// Doubles from 1 until n is reached: 5 gives 8, and 8 stays 8. The bound at 2^30 stops the shift
// before a signed int would overflow, so a larger n gets 2^30, which is less than n.
int nextPowerOfTwo(int n) {
    if (n < 1) return 0;
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// Needs the GL context current once the GL objects exist.
GLTexture::~GLTexture() {
    release();
}

// Nothing is deferred here: upload makes the texture at once, so the GL context must be current.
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
    t->name = name;
    const auto* bytes = data != nullptr ? reinterpret_cast<const uint8_t*>(data->data) : nullptr;
    // Null data or a negative length counts as no bytes.
    const size_t size = data != nullptr && data->length > 0 ? static_cast<size_t>(data->length) : 0;
    if (platform::readPngSize(bytes, size, t->width, t->height)) {
        // The header alone has been read so far. The bytes are copied, so the ByteArray need not
        // outlive this call.
        t->encoded.assign(bytes, bytes + size);
        t->pending = Pending::Picture;
    }
    return t;
}

// The size reported afterwards is the rounded one: 100 x 60 becomes 128 x 64. Texture and renderer
// point at each other, and release() undoes both links.
GLTexture* GLTexture::createRenderTarget(int w, int h, const String& name) {
    auto* t = new GLTexture();
    t->renderer = new GLRender();
    t->renderer->target = t;
    t->width = nextPowerOfTwo(w);
    t->height = nextPowerOfTwo(h);
    t->name = name;
    t->pending = Pending::Target;
    return t;
}

void GLTexture::make() {
    const Pending what = pending;
    // Cleared before the work, so that a getTextureId or getFramebuffer reached during it returns
    // instead of entering make() again.
    pending = Pending::None;
    if (what == Pending::Picture) {
        std::vector<uint8_t> bytes;
        // Takes the encoded bytes out of the member, so their memory goes when this block ends.
        bytes.swap(encoded);
        decode(bytes.data(), bytes.size());
    } else if (what == Pending::Target) {
        createFramebuffer(width, height);
    }
}

// Below 2^24 a float holds each integer exactly, so the casts in keepFill lose nothing. NaN and
// infinity fail the test.
bool GLTexture::wholePixels(float x, float y, float w, float h) {
    const auto whole = [](float v) { return std::floor(v) == v && std::fabs(v) < (1 << 24); };
    return w > 0 && h > 0 && whole(x) && whole(y) && whole(w) && whole(h);
}

// True means the fill is dealt with, even when it lies wholly outside and nothing is stored. On a
// target 128 wide, x -4 with w 10 keeps columns 0 to 5. The mask drops the alpha byte, as kept
// fills are opaque.
bool GLTexture::keepFill(float x, float y, float w, float h, uint32_t colour) {
    if (pending != Pending::Target || !wholePixels(x, y, w, h)) return false;
    // Only the part within the target is filled.
    const int x0 = std::max(0, static_cast<int>(x)), y0 = std::max(0, static_cast<int>(y));
    const int x1 = std::min(width, static_cast<int>(x + w)), y1 = std::min(height, static_cast<int>(y + h));
    if (x0 < x1 && y0 < y1) fills.push_back({x0, y0, x1 - x0, y1 - y0, colour & 0xFFFFFF});
    return true;
}

// Each rectangle is a clear limited by the scissor box, so no drawing state is needed. They run in
// the order kept, so a later one covers an earlier one. The clear colour is left at the last
// fill's, and createFramebuffer puts it back.
void GLTexture::fillKept() {
    if (fills.empty()) return;
    // Into the target's framebuffer, bound; the frame's scissor stays.
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    // On a target 64 high, a fill at y 10 and 20 high gets a box starting at GL row 34 and covers
    // rows 34 to 53.
    for (const Fill& f : fills) {
        // The target's rows are drawn top first (its projection turns y over): row y is GL's
        // height - 1 - y.
        glScissor(f.x, height - f.y - f.h, f.w, f.h);
        glClearColor(static_cast<GLfloat>(f.colour >> 16 & 0xFF) / 255.0f,
                     static_cast<GLfloat>(f.colour >> 8 & 0xFF) / 255.0f, static_cast<GLfloat>(f.colour & 0xFF) / 255.0f,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    fills.clear();
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

// A measured width of 50 at pixel size 20 gives a 64 x 32 texture. A width below 1 gives no
// buffer, and the rasteriser is skipped. The buffer starts transparent because drawing touches
// only the pixels under glyphs.
GLTexture* GLTexture::createFromText(GLFont* font, const String& text) {
    const int w = static_cast<int>(font->stringWidth(text, false));
    const int ph = font->getPixelSize(false);
    const int tw = nextPowerOfTwo(w);
    const int th = nextPowerOfTwo(ph + 4);
    std::vector<uint8_t> pixels(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4, 0);
    if (!pixels.empty()) textEngine().rasterise(text.text, ph, pixels.data(), tw, th);
    return create(text, pixels.empty() ? nullptr : pixels.data(), tw, th);
}

// When the atlas takes the pixels, place says where they are and textureId stays 0. The size
// members are not set here, so create fills them in first. A texture of its own is filtered with
// GL_NEAREST, where take() uses GL_LINEAR.
bool GLTexture::upload(const uint8_t* pixels, int w, int h) {
    if (TextureAtlas::instance().put(pixels, w, h, place)) return true;
    glGenTextures(1, &textureId);
    const GLuint previous = glBoundTexture();
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glSetTextureParameters(GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, previous);
    return true;
}

GLTexture::Decoded GLTexture::decodePixels(const uint8_t* bytes, size_t size) {
    Decoded d;
    std::string error;
    // Picture bytes all come from bundle files, whose checksums cover them when a table is set.
    if (!platform::decodePngBottomUp(bytes, size, d.pixels, d.width, d.height, error, bundleFilesChecked())) {
        d.width = d.height = 0;
        d.pixels.clear();
        return d;
    }
    uint8_t* p = d.pixels.data();
    // The AND of the alphas stays 255 only while each one is 255, since any smaller value has a
    // zero bit.
    unsigned alphas = 255;
    const size_t count = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
    for (size_t n = count; n > 0; --n, p += 4) {
        // (c * a + 127) / 255, as (t + t / 256) / 256 with t = c * a + 128 gives it.
        const unsigned a = p[3];
        alphas &= a;
        for (int k = 0; k < 3; ++k) {
            // For c 200 and a 128, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100. With a 255
            // the colour comes out unchanged.
            const unsigned t = p[k] * a + 128;
            p[k] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
    // Without the count test an empty picture would pass as opaque, as alphas never leaves 255.
    d.opaque = count > 0 && alphas == 255;
    d.ok = true;
    return d;
}

bool GLTexture::decode(const uint8_t* bytes, size_t size) {
    take(decodePixels(bytes, size));
    return true;
}

// Runs on the thread that has the GL context. The decoded size replaces the one read from the
// header, so a failed decode ends at 0 x 0 with null pixels.
void GLTexture::take(const Decoded& d) {
    // GL keeps its own copy once the picture is handed over: the decoded pixels go with the
    // caller (pictures are decoded at a phase's start, and a buffer kept for them would hold
    // the largest one's megabyte through the race).
    width = d.width;
    height = d.height;
    opaque = d.opaque;
    const uint8_t* pixels = d.ok ? d.pixels.data() : nullptr;
    if (TextureAtlas::instance().put(pixels, width, height, place)) return;
    const GLuint previous = glBoundTexture();
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glSetTextureParameters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, previous);
}

void GLTexture::makePictures(const std::vector<GLTexture*>& textures) {
    // Two at a time: each holds its decoded pixels until GL has them (more at once raised a
    // race day's peak, when the race's pictures are made in its first frames).
    constexpr size_t kAtOnce = 2;
    std::vector<GLTexture*> pending;
    // Duplicates are left out because a second turn would find the bytes already taken, fail to
    // decode and overwrite the good picture with 0 x 0.
    for (GLTexture* t : textures)
        if (t != nullptr && t->pending == Pending::Picture &&
            std::find(pending.begin(), pending.end(), t) == pending.end())
            pending.push_back(t);
    if (pending.size() < 2) return; // made when drawn, as ever
    for (size_t first = 0; first < pending.size(); first += kAtOnce) {
        const size_t end = std::min(pending.size(), first + kAtOnce);
        // Declared before the futures and never resized: the tasks hold references into it, and on
        // an early exit the futures are destroyed first, waiting for their threads while the bytes
        // still exist.
        std::vector<std::vector<uint8_t>> bytes(end - first);
        std::vector<std::future<Decoded>> decoding;
        for (size_t i = first; i < end; ++i) {
            pending[i]->pending = Pending::None;
            bytes[i - first].swap(pending[i]->encoded);
            const std::vector<uint8_t>& b = bytes[i - first];
            // Decoded here, at the wait, should no thread be had.
            decoding.push_back(std::async(std::launch::async | std::launch::deferred,
                                          [&b] { return decodePixels(b.data(), b.size()); }));
        }
        // Results are taken in list order, whichever decode ends first, so atlas places and
        // texture names are given out in that order.
        for (size_t i = first; i < end; ++i)
            pending[i]->take(decoding[i - first].get());
    }
}

// Afterwards getTextureId, the texel origin and the storage size all differ, so values read before
// the call must be fetched again.
void GLTexture::leaveAtlas() {
    if (place.page < 0) return;
    const GLuint previous = glBoundTexture();
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Has to come before the place is given up, since the place says which page and texels to
    // copy.
    glCopyFromTexture(TextureAtlas::instance().textureOf(place), place.x, place.y, width, height, true);
    glSetTextureParameters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, previous);
    // Draws of this flush may still use the page.
    TextureAtlas::instance().remove(place, true);
    place = {};
}

int GLTexture::getStorageWidth() const {
    return place.page >= 0 ? TextureAtlas::kPageWidth : width;
}

int GLTexture::getStorageHeight() const {
    return place.page >= 0 ? TextureAtlas::instance().pageHeight(place) : height;
}

void GLTexture::createFramebuffer(int w, int h) {
    glEnable(GL_TEXTURE_2D);
    GLfloat clearColour[4] = {};
    // Both the clear below and fillKept change the clear colour, so it is saved for the code that
    // was drawing.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glSetTextureParameters(GL_LINEAR);
    // Unbound before it becomes the drawing target, so that it is not also the texture being
    // sampled.
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, textureId, 0);
    // Storage made from a null pointer has undefined contents. It is cleared to transparent first,
    // and the kept fills go on top.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    fillKept();
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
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

// Can be called again: each handle is reset as it is given up. The size and name stay.
void GLTexture::release() {
    pending = Pending::None;
    fills.clear();
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(encoded);
    if (place.page >= 0) {
        TextureAtlas::instance().remove(place);
        place = {};
        textureId = 0;
    }
    if (textureId != 0) {
        // Told before the deletion, because GL may hand the same number to a new texture, whose
        // first bind the cache would then skip.
        glStateTextureDeleted(textureId);
        glDeleteTextures(1, &textureId);
        textureId = 0;
    }
    if (renderer != nullptr) {
        GLRender* r = renderer;
        renderer = nullptr;
        // Cut before the delete, so the renderer's destructor cannot reach back into this texture.
        r->target = nullptr;
        delete r;
    }
    if (framebuffer != 0) {
        glDeleteFramebuffersOES(1, &framebuffer);
        framebuffer = 0;
    }
}
