#include "engine/EngineTestSupport.h"

#include "core/ByteArray.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"

#include <memory>

namespace {

using namespace enginetest;
using namespace platform::gl;

class GLTextureTest : public ::testing::Test {
  protected:
    void SetUp() override { beginFrame(); }
};

std::array<int, 4> currentColour() {
    GLfloat c[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, c);
    std::array<int, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<int>(c[i] * 255.0f + 0.5f);
    return out;
}

GLuint boundTexture() {
    GLint t = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
    return static_cast<GLuint>(t);
}

std::unique_ptr<GLTexture> decoded(const platform::RgbaImage& image) {
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(image)));
    return std::unique_ptr<GLTexture>(GLTexture::createFromBytes(bytes.get(), "picture"));
}

TEST(NextPowerOfTwo, RoundsUpToAPowerOfTwo) {
    const std::pair<int, int> cases[] = {
        {-5, 0},           {0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {240, 256}, {256, 256}, {257, 512},
        {1 << 30, 1 << 30}};
    for (auto [n, expected] : cases)
        EXPECT_EQ(nextPowerOfTwo(n), expected) << n;
}

TEST_F(GLTextureTest, ColourIsPremultipliedAndTruncated) {
    glStateSetColor(0x80FF0000);
    EXPECT_EQ(currentColour(), (std::array<int, 4>{128, 0, 0, 128}));
    glStateSetColor(0x80404040); // 64 * 128 / 255 = 32.1
    EXPECT_EQ(currentColour(), (std::array<int, 4>{32, 32, 32, 128}));
}

TEST_F(GLTextureTest, TheCacheSkipsRepeatedStates) {
    // A value changed behind the cache's back stays when the cache is asked for what it holds.
    glColor4ub(255, 255, 255, 255);
    glStateSetColor(0); // the cached colour starts at 0: no call
    EXPECT_EQ(currentColour(), (std::array<int, 4>{255, 255, 255, 255}));
    glStateSetColor(0xFF102030);
    glColor4ub(1, 2, 3, 4);
    glStateSetColor(0xFF102030);
    EXPECT_EQ(currentColour(), (std::array<int, 4>{1, 2, 3, 4}));

    GLuint names[2];
    glGenTextures(2, names);
    glStateBindTexture(names[0], GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, names[1]);
    glStateBindTexture(names[0], GL_LINEAR); // same pair: nothing
    EXPECT_EQ(boundTexture(), names[1]);
    glStateBindTexture(names[0], GL_NEAREST); // another filter: bound again, both filters set
    EXPECT_EQ(boundTexture(), names[0]);
    GLint mag = 0, min = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(mag, GL_NEAREST);
    EXPECT_EQ(min, GL_NEAREST);
    glDeleteTextures(2, names);
}

TEST_F(GLTextureTest, DecodedPicturesArePremultipliedWithTheTopRowLast) {
    platform::RgbaImage image = picture(100, 37, 0x00FF00FF);
    uint8_t* top = image.pixel(0, 0);
    top[0] = 255, top[1] = 0, top[2] = 0, top[3] = 128;
    auto texture = decoded(image);
    ASSERT_EQ(texture->getWidth(), 100); // any size, not rounded
    ASSERT_EQ(texture->getHeight(), 37);
    EXPECT_EQ(texture->getName().text, "picture");
    platform::RgbaImage stored = readPicture(texture.get());
    EXPECT_EQ(stored.rgba(0, 36), 0x80000080u); // (255 * 128 + 127) / 255 = 128
    EXPECT_EQ(stored.rgba(0, 0), 0x00FF00FFu);
    EXPECT_EQ(boundTexture(), 0u); // the binding found is restored
}

TEST_F(GLTextureTest, UndecodableBytesGiveAnEmptyPicture) {
    std::unique_ptr<ByteArray> junk(byteArray(text("GIF89a but not really")));
    std::unique_ptr<GLTexture> texture(GLTexture::createFromBytes(junk.get(), "junk"));
    EXPECT_EQ(texture->getWidth(), 0);
    EXPECT_EQ(texture->getHeight(), 0);
    std::unique_ptr<GLTexture> none(GLTexture::createFromBytes(nullptr, "none"));
    EXPECT_EQ(none->getWidth(), 0);
}

TEST_F(GLTextureTest, RenderTargetsArePowersOfTwoAndComplete) {
    ConsoleCapture console;
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(240, 240, "target"));
    EXPECT_EQ(target->getWidth(), 256);
    EXPECT_EQ(target->getHeight(), 256);
    ASSERT_NE(target->getRenderer(), nullptr);
    EXPECT_EQ(target->getRenderer()->getTarget(), target.get());
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    EXPECT_EQ(static_cast<unsigned>(previous), glHost().frameFramebuffer()); // put back
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, target->getFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    EXPECT_TRUE(console.lines.empty());

    // The renderer draws into it with a 256x256 viewport, y down from the texture's top.
    GLRender* r = target->getRenderer();
    r->setColor(0xFF0000);
    r->fillRect(0, 0, 240, 240);
    r->flush(false);
    platform::RgbaImage stored = readTexture(target->getTextureId(), 256, 256);
    EXPECT_EQ(stored.rgba(239, 255 - 239), 0xFF0000FFu);
    EXPECT_EQ(stored.rgba(0, 255), 0xFF0000FFu);
    EXPECT_EQ(stored.rgba(245, 255), 0u);
    EXPECT_EQ(stored.rgba(0, 255 - 245), 0u);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320); // the screen's viewport is back
}

TEST_F(GLTextureTest, AnIncompleteRenderTargetIsLoggedWhenItIsMade) {
    ConsoleCapture console;
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(0, 0, "empty"));
    EXPECT_TRUE(console.lines.empty());
    target->getFramebuffer();
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("FBOの作成に失敗しました : 8cd", 0), 0u) << console.lines[0];
}

TEST_F(GLTextureTest, TextTexturesArePowersOfTwoOfTheBaseSize) {
    FakeTextEngine engine;
    engine.widths[{"fifty", 12}] = 50;
    GLFont font;
    font.setSizeClass(0);
    std::unique_ptr<GLTexture> t(GLTexture::createFromText(&font, "fifty"));
    EXPECT_EQ(t->getWidth(), 64);
    EXPECT_EQ(t->getHeight(), 16);
    EXPECT_EQ(t->getName().text, "fifty");
    // White coverage, the text's top row in the last row.
    platform::RgbaImage stored = readPicture(t.get());
    EXPECT_EQ(stored.rgba(0, 15), 0xFFFFFFFFu);
    EXPECT_EQ(stored.rgba(49, 0), 0xFFFFFFFFu);
    EXPECT_EQ(stored.rgba(50, 15), 0u);
}

// Draws a 4x4 quad of the texture at (x, 0) through a screen renderer.
void drawQuadAt(GLTexture* t, float x) {
    GLRender r;
    r.drawTexture(t, x, 0, 4, 4, 0, 0, 0, 0);
    r.flush(true);
}

TEST_F(GLTextureTest, TheCacheFollowsRenderTargetCreationAndTextureDeletion) {
    auto red = decoded(picture(4, 4, 0xFF0000FF));
    drawQuadAt(red.get(), 0);
    // Making a render target binds texture 0 behind the cache: the next quad still shows red.
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(16, 16, "t"));
    target->getFramebuffer();
    drawQuadAt(red.get(), 10);
    // Deleting the bound texture and making another (which may get the same name) shows the new one.
    const unsigned oldName = red->getTextureId();
    red.reset();
    auto green = decoded(picture(4, 4, 0x00FF00FF));
    drawQuadAt(green.get(), 20);
    platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 11, 1), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 21, 1), 0x00FF00u) << "old name " << oldName << ", new " << green->getTextureId();
}

TEST_F(GLTextureTest, PicturesAreDecodedWhenFirstDrawn) {
    auto red = decoded(picture(6, 3, 0xFF0000FF));
    EXPECT_EQ(red->getWidth(), 6); // from the header
    EXPECT_EQ(red->getHeight(), 3);
    EXPECT_FALSE(red->isMade());
    drawQuadAt(red.get(), 0);
    EXPECT_TRUE(red->isMade());
    EXPECT_EQ(rgbAt(readFrame(), 1, 1), 0xFF0000u);

    // Bytes that break off after the header: the size of the header until the first draw, then
    // nothing to draw.
    std::vector<char> png = pngBytes(picture(6, 3, 0x00FF00FF));
    png.resize(40);
    std::unique_ptr<ByteArray> cut(byteArray(png));
    std::unique_ptr<GLTexture> broken(GLTexture::createFromBytes(cut.get(), "cut"));
    EXPECT_EQ(broken->getWidth(), 6);
    drawQuadAt(broken.get(), 10);
    EXPECT_EQ(broken->getWidth(), 0);
    EXPECT_EQ(rgbAt(readFrame(), 11, 1), 0x000000u);
}

// A flush that draws several pictures still to decode makes them together (decoded on
// threads of their own): each holds what it holds when made alone, a broken one nothing, and
// a picture drawn twice is made once.
TEST_F(GLTextureTest, AFlushMakesItsNewPicturesTogether) {
    const platform::RgbaImage sources[] = {picture(6, 3, 0xFF0000FF), picture(5, 7, 0x0000FF80),
                                           picture(40, 2, 0x00FF00FF)};
    std::vector<std::unique_ptr<GLTexture>> together, alone;
    for (const platform::RgbaImage& image : sources) {
        together.push_back(decoded(image));
        alone.push_back(decoded(image));
        alone.back()->getTextureId();
    }
    std::vector<char> png = pngBytes(picture(6, 3, 0x00FF00FF));
    png.resize(40);
    std::unique_ptr<ByteArray> cut(byteArray(png));
    together.emplace_back(GLTexture::createFromBytes(cut.get(), "cut"));

    GLRender r;
    for (size_t i = 0; i < together.size(); ++i)
        r.drawTexture(together[i].get(), static_cast<float>(10 * i), 0, 4, 4, 0, 0, 0, 0);
    r.drawTexture(together[0].get(), 50, 0, 4, 4, 0, 0, 0, 0);
    r.flush(true);
    for (size_t i = 0; i < alone.size(); ++i) {
        ASSERT_TRUE(together[i]->isMade()) << i;
        EXPECT_EQ(together[i]->isOpaque(), alone[i]->isOpaque()) << i;
        EXPECT_EQ(readPicture(together[i].get()).pixels, readPicture(alone[i].get()).pixels) << i;
    }
    EXPECT_TRUE(together[3]->isMade());
    EXPECT_EQ(together[3]->getWidth(), 0);
    EXPECT_EQ(rgbAt(readFrame(), 51, 1), 0xFF0000u);
}

TEST_F(GLTextureTest, ARenderTargetIsMadeWhenSomethingIsDrawnIntoIt) {
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(16, 16, "t"));
    GLRender* r = target->getRenderer();
    r->flush(false);             // a clear of a clear target: nothing to make
    drawQuadAt(target.get(), 0); // drawing it shows nothing and makes nothing
    EXPECT_FALSE(target->isMade());
    auto blue = decoded(picture(4, 4, 0x0000FFFF));
    r->drawTexture(blue.get(), 0, 0, 4, 4, 0, 0, 0, 0);
    r->flush(false);
    EXPECT_TRUE(target->isMade());
    drawQuadAt(target.get(), 10);
    const platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 1, 1), 0x000000u);
    EXPECT_EQ(rgbAt(frame, 10, 0), 0x0000FFu); // the target's top-left corner
}

// Draws the target's whole 8 x 8 texture at (x, 0), one frame pixel a texel.
void drawTargetAt(GLTexture* t, float x) {
    GLRender r;
    r.drawTexture(t, x, 0, 8, 8, 0, 0, 8, 8);
    r.flush(true);
}

TEST_F(GLTextureTest, OpaqueFillsWaitInATargetNotMadeUntilItIsShownOrDrawnInto) {
    // The same recordings into a target made at once (by a line off its edge) and into one
    // that keeps its fills show the same pixels.
    const auto record = [](GLTexture* t, bool line) {
        GLRender* r = t->getRenderer();
        r->setColor(0xFFFFFF);
        r->fillRect(0, 0, 6, 6);
        r->flush(false);
        r->setColor(0x0000FF);
        r->fillRect(-2, 2, 4, 9); // reaches outside: only its part within is filled
        r->setColor(0x00FF00);
        r->fillRect(4, 0, 2, 1);
        if (line) r->drawLine(20, 20, 21, 20);
        r->flush(true);
    };
    std::unique_ptr<GLTexture> made(GLTexture::createRenderTarget(8, 8, "made"));
    std::unique_ptr<GLTexture> kept(GLTexture::createRenderTarget(8, 8, "kept"));
    record(made.get(), true);
    record(kept.get(), false);
    EXPECT_TRUE(made->isMade());
    EXPECT_FALSE(kept->isMade());
    EXPECT_TRUE(kept->keepsFills());

    // Shown with the frame's scissor on: making the target leaves the scissor and the clear
    // colour as they were.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    drawTargetAt(made.get(), 0);
    drawTargetAt(kept.get(), 20);
    EXPECT_TRUE(kept->isMade());
    EXPECT_FALSE(kept->keepsFills());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], viewport[2]);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[1], 0.4f);
    glDisable(GL_SCISSOR_TEST);

    const platform::RgbaImage frame = readFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(rgbAt(frame, 20 + x, y), rgbAt(frame, x, y)) << x << ", " << y;
    EXPECT_EQ(rgbAt(frame, 20 + 0, 0), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 20 + 1, 3), 0x0000FFu);
    EXPECT_EQ(rgbAt(frame, 20 + 4, 0), 0x00FF00u);
    EXPECT_EQ(rgbAt(frame, 20 + 7, 7), 0x000000u); // clear over the frame's black
}

TEST_F(GLTextureTest, AClearTargetDropsTheFillsItKeptAndFillsOffWholePixelsMakeIt) {
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(8, 8, "t"));
    GLRender* r = target->getRenderer();
    r->setColor(0xFF0000);
    r->fillRect(0, 0, 8, 8);
    r->flush(true);
    EXPECT_TRUE(target->keepsFills());
    r->clear();
    r->flush(false); // cleared
    EXPECT_FALSE(target->keepsFills());
    drawTargetAt(target.get(), 0);
    EXPECT_FALSE(target->isMade());
    EXPECT_EQ(rgbAt(readFrame(), 1, 1), 0x000000u);

    // A fill of half pixels, or one that lets something through, is drawn as ever.
    for (const auto& [x, alpha] : {std::pair{0.5f, 255}, std::pair{0.0f, 128}}) {
        std::unique_ptr<GLTexture> t(GLTexture::createRenderTarget(8, 8, "t"));
        t->getRenderer()->setColor(0xFF0000);
        t->getRenderer()->setAlpha(static_cast<uint8_t>(alpha));
        t->getRenderer()->fillRect(x, 0, 4, 4);
        t->getRenderer()->flush(true);
        EXPECT_TRUE(t->isMade()) << x << " " << alpha;
    }
}

} // namespace
