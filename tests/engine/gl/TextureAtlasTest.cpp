#include "engine/EngineTestSupport.h"

#include "core/ByteArray.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/TextureAtlas.h"

#include <memory>

namespace {

using namespace enginetest;

class TextureAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override { beginFrame(); }
};

std::unique_ptr<GLTexture> decodedPicture(const platform::RgbaImage& image, const char* name = "picture") {
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(image)));
    std::unique_ptr<GLTexture> t(GLTexture::createFromBytes(bytes.get(), name));
    t->getTextureId();
    return t;
}

// An opaque picture whose every texel differs from its neighbours.
platform::RgbaImage checkered(int w, int h) {
    platform::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(40 * x + 7);
            p[1] = static_cast<uint8_t>(60 * y + 11);
            p[2] = static_cast<uint8_t>((x + y) % 2 != 0 ? 230 : 20);
            p[3] = 255;
        }
    return image;
}

TEST_F(TextureAtlasTest, SmallPicturesShareAPageInsideABorderOfTheirEdges) {
    TextureAtlas& atlas = TextureAtlas::instance();
    const int pages = atlas.pageCount(), pictures = atlas.pictureCount();
    auto a = decodedPicture(checkered(5, 3));
    auto b = decodedPicture(picture(60, 30, 0x00FF00FF));
    EXPECT_EQ(a->getTextureId(), b->getTextureId());
    EXPECT_EQ(a->getStorageWidth(), TextureAtlas::kPageWidth);
    EXPECT_EQ(atlas.pictureCount(), pictures + 2);

    const platform::RgbaImage page = readTexture(a->getTextureId(), a->getStorageWidth(), a->getStorageHeight());
    const int x = a->getTexelX(), y = a->getTexelY();
    // Rows in GL's order: the picture's top row is its last.
    const platform::RgbaImage source = checkered(5, 3);
    EXPECT_EQ(page.rgba(x, y + 2), source.rgba(0, 0));
    EXPECT_EQ(page.rgba(x + 4, y), source.rgba(4, 2));
    for (int row = -1; row <= 3; ++row) {
        const int inside = std::clamp(row, 0, 2);
        EXPECT_EQ(page.rgba(x - 1, y + row), page.rgba(x, y + inside)) << row;
        EXPECT_EQ(page.rgba(x + 5, y + row), page.rgba(x + 4, y + inside)) << row;
    }

    // A picture as wide as a page lies on one without a border at its sides; a wider one
    // keeps a texture of its own.
    auto pageWide = decodedPicture(picture(TextureAtlas::kPageWidth, 4, 0xFF0000FF));
    EXPECT_EQ(pageWide->getStorageWidth(), TextureAtlas::kPageWidth);
    EXPECT_TRUE(pageWide->inAtlas());
    EXPECT_EQ(pageWide->getTexelX(), 0);
    auto wide = decodedPicture(picture(TextureAtlas::kPageWidth + 1, 4, 0xFF0000FF));
    EXPECT_NE(wide->getTextureId(), a->getTextureId());
    EXPECT_EQ(wide->getStorageWidth(), wide->getWidth());
    EXPECT_EQ(wide->getTexelX(), 0);

    a.reset();
    b.reset();
    pageWide.reset();
    EXPECT_EQ(atlas.pictureCount(), pictures);
    EXPECT_LE(atlas.pageCount(), pages); // a page left empty goes
}

TEST_F(TextureAtlasTest, FreedRoomIsTakenAgain) {
    TextureAtlas& atlas = TextureAtlas::instance();
    std::vector<std::unique_ptr<GLTexture>> row;
    for (int i = 0; i < 8; ++i)
        row.push_back(decodedPicture(picture(97, 45, 0x0000FFFF)));
    const int x = row[2]->getTexelX(), y = row[2]->getTexelY();
    const int pages = atlas.pageCount();
    row[2].reset();
    row[2] = decodedPicture(picture(96, 44, 0xFFFFFFFF)); // a little smaller: the same shelf
    EXPECT_EQ(row[2]->getTexelX(), x);
    EXPECT_EQ(row[2]->getTexelY(), y);
    EXPECT_EQ(atlas.pageCount(), pages);
}

// A picture taller than half a page goes on a shelf that the page of the picture put last
// grows by: the two share one texture, and what the page held before stays in its place. The
// page's old texture goes with the frame; the page shrinks back once the tall picture goes.
TEST_F(TextureAtlasTest, ATallPictureGrowsThePageOfTheLastPictureAndLeavesItAgain) {
    auto small = decodedPicture(checkered(5, 3));
    const unsigned before = small->getTextureId();
    const platform::RgbaImage smallTexels = readPicture(small.get());
    auto strip = decodedPicture(checkered(30, 700));
    EXPECT_TRUE(strip->inAtlas());
    EXPECT_EQ(strip->getTextureId(), small->getTextureId());
    EXPECT_NE(small->getTextureId(), before);
    EXPECT_GT(small->getStorageHeight(), TextureAtlas::kPageHeight);
    EXPECT_EQ(readPicture(small.get()).pixels, smallTexels.pixels);
    platform::RgbaImage stripTexels(30, 700); // rows in GL's order: top last
    const platform::RgbaImage source = checkered(30, 700);
    for (int y = 0; y < 700; ++y)
        std::copy_n(source.pixel(0, 699 - y), 30 * 4, stripTexels.pixel(0, y));
    EXPECT_EQ(readPicture(strip.get()).pixels, stripTexels.pixels);

    EXPECT_TRUE(glIsTexture(before));
    GLRender screen;
    screen.flush(true);
    EXPECT_FALSE(glIsTexture(before));

    strip.reset();
    EXPECT_EQ(small->getStorageHeight(), TextureAtlas::kPageHeight);
    EXPECT_EQ(readPicture(small.get()).pixels, smallTexels.pixels);
    // Taller than any page: a texture of its own.
    auto tallest = decodedPicture(picture(4, TextureAtlas::kTallestPicture + 1, 0xFF0000FF));
    EXPECT_FALSE(tallest->inAtlas());
}

// The state cache starts with a context: the old textures of pages that grew in another
// context are that context's, and a flush in this one leaves them alone.
TEST_F(TextureAtlasTest, AStartingContextForgetsTheTexturesLeftToDelete) {
    auto small = decodedPicture(checkered(5, 3));
    const GLuint before = small->getTextureId();
    auto strip = decodedPicture(checkered(30, 700));
    ASSERT_NE(small->getTextureId(), before);
    glStateInit();
    GLRender screen;
    screen.flush(true);
    EXPECT_TRUE(glIsTexture(before));
    glDeleteTextures(1, &before);
}

TEST_F(TextureAtlasTest, APictureOnAPageDrawsAsItsOwnTextureDoes) {
    // The same picture from the atlas and as a texture of its own, drawn whole and in part,
    // enlarged and shrunk, with the scaling's filter reaching its edges.
    const platform::RgbaImage source = checkered(5, 3);
    auto onPage = decodedPicture(source);
    ASSERT_NE(onPage->getStorageWidth(), onPage->getWidth());
    platform::RgbaImage turned(5, 3); // the texture's rows: top last
    for (int y = 0; y < 3; ++y)
        std::copy_n(source.pixel(0, 2 - y), 5 * 4, turned.pixel(0, y));
    std::unique_ptr<GLTexture> own(GLTexture::create("own", turned.pixels.data(), 5, 3));

    struct Case {
        float w, h, sx, sy, sw, sh;
    };
    // Last, a draw that reaches past the picture's right edge, the edge column stretched as a
    // clamped texture gives it: the picture leaves its page for it.
    const Case cases[] = {{5, 3, 0, 0, 0, 0}, {13, 7, 0, 0, 0, 0}, {3.5f, 2, 0, 0, 0, 0}, {9, 9, 1, 1, 3, 2},
                          {14, 3, 0, 0, 14, 3}};
    float x = 0;
    for (const Case& c : cases) {
        GLRender r;
        r.drawTexture(onPage.get(), x, 0, c.w, c.h, c.sx, c.sy, c.sw, c.sh);
        r.drawTexture(own.get(), x, 20, c.w, c.h, c.sx, c.sy, c.sw, c.sh);
        r.flush(true);
        x += 16;
    }
    EXPECT_FALSE(onPage->inAtlas());

    // A picture as wide as a page, its side columns enlarged: the page's clamping stands for
    // the border.
    const platform::RgbaImage wideSource = checkered(TextureAtlas::kPageWidth, 3);
    auto wideOnPage = decodedPicture(wideSource);
    ASSERT_TRUE(wideOnPage->inAtlas());
    platform::RgbaImage wideTurned(TextureAtlas::kPageWidth, 3);
    for (int y = 0; y < 3; ++y)
        std::copy_n(wideSource.pixel(0, 2 - y), TextureAtlas::kPageWidth * 4, wideTurned.pixel(0, y));
    std::unique_ptr<GLTexture> wideOwn(
        GLTexture::create("wide", wideTurned.pixels.data(), TextureAtlas::kPageWidth, 3));
    const float edges[] = {0, TextureAtlas::kPageWidth - 3};
    for (const float sx : edges) {
        GLRender r;
        r.drawTexture(wideOnPage.get(), x, 0, 13, 7, sx, 0, 3, 3);
        r.drawTexture(wideOwn.get(), x, 20, 13, 7, sx, 0, 3, 3);
        r.flush(true);
        x += 16;
    }
    EXPECT_TRUE(wideOnPage->inAtlas());

    const platform::RgbaImage frame = readFrame();
    for (int py = 0; py < 10; ++py)
        for (int px = 0; px < static_cast<int>(x); ++px)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(frame.pixel(px, py)[k], frame.pixel(px, py + 20)[k], 1) << px << ", " << py;
}

} // namespace
