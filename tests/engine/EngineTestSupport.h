#pragma once

// Shared helpers of the engine tests: a headless GL context, a predictable text engine, a
// console capture, the language switch and picture and pack fixtures.

#include <gtest/gtest.h>

#include "core/ByteArray.h"
#include "engine/Console.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/TextEngine.h"
#include "platform/GL.h"
#include "platform/Host.h"
#include "platform/Language.h"
#include "platform/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// The one host of the test process, 320x480: headless, or with PITWALL_TEST_WINDOW set
// a window of the frame's own size (the tests that run themselves again under a virtual
// display set it).
inline platform::Host& glHost() {
    static std::unique_ptr<platform::Host> host = [] {
        std::string error;
        std::unique_ptr<platform::Host> h;
        if (std::getenv("PITWALL_TEST_WINDOW") != nullptr) {
            platform::HostConfig config;
            config.windowWidth = config.width;
            config.windowHeight = config.height;
            h = platform::createWindowHost(config, error);
            if (!h) ADD_FAILURE() << "no window: " << error;
        } else {
            h = platform::createHeadlessHost({}, error);
            if (!h) ADD_FAILURE() << "no headless GL context: " << error;
        }
        return h;
    }();
    return *host;
}

// Starts a frame the way the GL view does: the host's framebuffer, a y-down projection of the
// frame, the state cache in step with GL, the vertex array on, cleared to opaque black.
inline void beginFrame() {
    platform::Host& host = glHost();
    host.makeCurrent();
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, host.frameFramebuffer());
    glViewport(0, 0, host.width(), host.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, static_cast<GLfloat>(host.width()), static_cast<GLfloat>(host.height()), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glStateInit();
    glStateEnableVertexArray();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

inline platform::RgbaImage readFrame() {
    return glHost().readFrame();
}

// The top-left w x h of a frame.
inline platform::RgbaImage cropFrame(const platform::RgbaImage& frame, int w, int h) {
    platform::RgbaImage out(w, h);
    for (int y = 0; y < h; ++y) {
        std::copy_n(frame.pixel(0, y), static_cast<size_t>(w) * 4, out.pixel(0, y));
    }
    return out;
}

// 0xRRGGBB of a pixel of a picture.
inline uint32_t rgbAt(const platform::RgbaImage& image, int x, int y) {
    return image.rgba(x, y) >> 8;
}

// Reads a texture back through a framebuffer of its own; rows as GL stores them (row 0 first).
inline platform::RgbaImage readTexture(unsigned texture, int w, int h) {
    using namespace platform::gl;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    GLuint fb = 0;
    glGenFramebuffersOES(1, &fb);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    platform::RgbaImage out(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    glDeleteFramebuffersOES(1, &fb);
    return out;
}

// The texels of a texture (made first), in GL's row order, wherever they lie in its GL
// texture (a picture may share a page of the atlas).
inline platform::RgbaImage readPicture(GLTexture* t) {
    const unsigned id = t->getTextureId();
    const platform::RgbaImage all = readTexture(id, t->getStorageWidth(), t->getStorageHeight());
    platform::RgbaImage out(t->getWidth(), t->getHeight());
    for (int y = 0; y < out.height; ++y)
        std::copy_n(all.pixel(t->getTexelX(), t->getTexelY() + y), static_cast<size_t>(out.width) * 4,
                    out.pixel(0, y));
    return out;
}

// Compares a frame with the committed picture FOLDER/NAME.png (FOLDER relative to the source
// tree, tests/engine/golden unless given), within a small tolerance: a few pixels of
// antialiased edges may move by a shade. PITWALL_UPDATE_GOLDEN=1 writes the picture anew (and
// skips the test); a failing run leaves the frame as NAME-actual.png under the build folder's
// FOLDER.
inline void expectMatchesGolden(const platform::RgbaImage& actual, const std::string& name,
                                const std::string& folder = "tests/engine/golden") {
    const char* source = std::getenv("PITWALL_SOURCE_DIR");
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    const std::string golden = std::string(source != nullptr ? source : ".") + "/" + folder + "/" + name + ".png";
    std::string error;
    const char* update = std::getenv("PITWALL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(platform::writePng(golden, actual, error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    platform::RgbaImage expected;
    ASSERT_TRUE(platform::readPng(golden, expected, error))
        << error << " (PITWALL_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int differing = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c)
            d = std::max(d, std::abs(actual.pixels[i + c] - expected.pixels[i + c]));
        worst = std::max(worst, d);
        if (d > 24) ++differing;
    }
    const int allowed = actual.width * actual.height / 200;
    if (differing > allowed) {
        const std::string dir = std::string(build != nullptr ? build : ".") + "/" + folder;
        std::filesystem::create_directories(dir);
        const std::string out = dir + "/" + name + "-actual.png";
        platform::writePng(out, actual, error);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (worst by " << worst
                      << "); the frame is in " << out;
    }
}

// Widths from a table, or pixelSize / 2 per character (bytes below 0x80 count one, every
// other lead byte one); rasterising fills the measured box with full coverage.
class FakeTextEngine : public TextEngine {
  public:
    FakeTextEngine() { setTextEngine(this); }
    ~FakeTextEngine() override { setTextEngine(nullptr); }

    float measure(const std::string& text, int pixelSize) override {
        ++measures;
        auto it = widths.find({text, pixelSize});
        if (it != widths.end()) return it->second;
        int chars = 0;
        for (unsigned char c : text)
            chars += (c & 0xC0) != 0x80 && c >= 0x20 ? 1 : 0;
        return static_cast<float>(chars * pixelSize) / 2.0f;
    }

    void rasterise(const std::string& text, int pixelSize, uint8_t* rgba, int width, int height) override {
        ++rasterised;
        const int w = static_cast<int>(measure(text, pixelSize));
        --measures;
        for (int y = 0; y < pixelSize + 4 && y < height; ++y) {
            for (int x = 0; x < w && x < width; ++x) {
                uint8_t* p = rgba + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }

    std::map<std::pair<std::string, int>, float> widths;
    int measures = 0;
    int rasterised = 0;
};

// Collects the console lines written while it lives.
class ConsoleCapture {
  public:
    ConsoleCapture() {
        previous_ = setConsoleSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~ConsoleCapture() { setConsoleSink(previous_); }
    bool has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    int countStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : lines)
            n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

  private:
    ConsoleSink previous_;
};

// The language of the run, for one test (the decision is otherwise made once per run).
class LanguageScope {
  public:
    explicit LanguageScope(bool japanese) {
        platform::setLanguageSetting(japanese ? platform::LanguageSetting::Japanese
                                              : platform::LanguageSetting::English);
    }
    ~LanguageScope() { platform::setLanguageSetting(platform::LanguageSetting::FromLocale); }
};

// A picture filled with one straight-alpha colour, or given pixel by pixel.
inline platform::RgbaImage picture(int w, int h, uint32_t rgba) {
    platform::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(rgba >> 24);
            p[1] = static_cast<uint8_t>(rgba >> 16);
            p[2] = static_cast<uint8_t>(rgba >> 8);
            p[3] = static_cast<uint8_t>(rgba);
        }
    }
    return image;
}

inline std::vector<char> pngBytes(const platform::RgbaImage& image) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(platform::encodePng(image, bytes, error)) << error;
    return std::vector<char>(bytes.begin(), bytes.end());
}

inline ByteArray* byteArray(const std::vector<char>& bytes) {
    return new ByteArray(bytes);
}

inline std::vector<char> text(const std::string& s) {
    return std::vector<char>(s.begin(), s.end());
}

// Big-endian writers for hand-built tables and banks.
struct Bytes {
    std::vector<char> data;
    Bytes& u8(int v) {
        data.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& s16(int v) {
        data.push_back(static_cast<char>((v >> 8) & 0xFF));
        data.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
};

} // namespace enginetest
