#include "engine/EngineTestSupport.h"

#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/RectIntersects.h"

#include <cmath>
#include <memory>

namespace {

using namespace enginetest;

class TextOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        beginFrame();
        target.reset(GLTexture::createRenderTarget(128, 128, "target"));
        font.setSizeClass(12);
        font.setExplicitSize(12); // explicit widths and heights are what trimming compares
    }
    std::unique_ptr<GLTexture> target;
    GLRender* r() { return target->getRenderer(); }
    FakeTextEngine text; // "abcd" at 12 px: 24 x 12
    GLFont font;
    LanguageScope language{true};
};

TEST(RectIntersectsTest, ClosedIntervalsAndNaN) {
    EXPECT_TRUE(rectIntersects(0, 0, 10, 10, 10, 10, 5, 5)); // corners touch
    EXPECT_TRUE(rectIntersects(0, 0, 10, 10, 5, 5, 0, 0));
    EXPECT_FALSE(rectIntersects(0, 0, 10, 10, 11, 0, 5, 5));
    EXPECT_FALSE(rectIntersects(0, 0, NAN, 10, 5, 5, 1, 1));
}

TEST_F(TextOverlayTest, LaterPaintTrimsTexts) {
    struct Case {
        const char* what;
        int kind; // 0 quad, 2 fill, 3 line, 1 text
        float x, y, w, h;
        int alpha;
        bool visible;
        size_t regions;
    } cases[] = {
        {"opaque quad over all of it", 0, 0, 0, 30, 20, 255, false, 0},
        {"opaque quad over half", 0, 12, 0, 30, 20, 255, true, 1},
        {"translucent quad", 0, 0, 0, 30, 20, 128, true, 0},
        {"translucent fill", 2, 0, 0, 30, 20, 128, true, 1},
        {"line", 3, 0, 0, 30, 20, 255, true, 0},
        {"another text", 1, 0, 0, 0, 0, 255, true, 0},
        {"far away", 2, 60, 60, 5, 5, 255, true, 0},
    };
    std::unique_ptr<GLTexture> picture(GLTexture::createRenderTarget(8, 8, "p"));
    for (const Case& c : cases) {
        r()->clear();
        r()->drawString(&font, "abcd", 0, 0, 17);
        r()->setRenderMode(1, c.alpha, 255 - c.alpha);
        switch (c.kind) {
        case 0:
            r()->drawTexture(picture.get(), c.x, c.y, c.w, c.h, 0, 0, 8, 8);
            break;
        case 2:
            r()->fillRect(c.x, c.y, c.w, c.h);
            break;
        case 3:
            r()->drawLine(c.x, c.y, c.w, c.h);
            break;
        default:
            r()->drawString(&font, "wxyz", 0, 0, 17);
            break;
        }
        r()->setRenderMode(0, 255, 0);
        r()->flush(true);
        const RenderObj* t = r()->getCommand(0, 0);
        EXPECT_EQ(t->visible, c.visible) << c.what;
        EXPECT_EQ(t->regions.size(), c.regions) << c.what;
    }
    // The half-covering quad's region: where it overlaps the text, with its alpha.
    r()->clear();
    r()->drawString(&font, "abcd", 0, 0, 17);
    r()->drawTexture(picture.get(), 12, 0, 30, 20, 0, 0, 8, 8);
    r()->flush(true);
    const TextRegion& region = r()->getCommand(0, 0)->regions.at(0);
    EXPECT_EQ(region.x, 12);
    EXPECT_EQ(region.w, 12);
    EXPECT_EQ(region.h, 12);
    EXPECT_EQ(region.alpha, 255);
}

TEST_F(TextOverlayTest, OnlyLaterCommandsTrim) {
    std::unique_ptr<GLTexture> picture(GLTexture::createRenderTarget(8, 8, "p"));
    r()->setLayer(1, false);
    r()->drawTexture(picture.get(), 0, 0, 30, 20, 0, 0, 8, 8); // a lower layer cannot cover
    r()->setLayer(2, false);
    r()->drawTexture(picture.get(), 0, 0, 30, 20, 0, 0, 8, 8); // recorded before the text
    r()->drawString(&font, "abcd", 0, 0, 17);
    r()->setLayer(3, false);
    r()->fillRect(20, 0, 10, 10); // a higher layer covers
    r()->flush(true);
    const RenderObj* t = r()->getTextList(2).at(0);
    EXPECT_TRUE(t->visible);
    EXPECT_EQ(t->regions.size(), 1u);
}

TEST_F(TextOverlayTest, RetainedLayersKeepTheirTexts) {
    r()->setLayer(0, true);
    r()->drawString(&font, "kept", 0, 0, 17);
    r()->setLayer(1, false);
    r()->drawString(&font, "top", 0, 20, 17);
    r()->flush(true);
    ASSERT_EQ(r()->getTextList(0).size(), 1u);

    // Layer 0 paints nothing while layer 1 paints: its retained texts stay.
    r()->clear();
    r()->setLayer(1, false);
    r()->drawString(&font, "top", 0, 20, 17);
    r()->flush(true);
    EXPECT_EQ(r()->getTextList(0).size(), 1u);

    // Without the retain flag they go.
    r()->clear();
    r()->setLayer(0, false);
    r()->setLayer(1, false);
    r()->drawString(&font, "top", 0, 20, 17);
    r()->flush(true);
    EXPECT_TRUE(r()->getTextList(0).empty());

    // And when no higher layer paints, they go too.
    r()->clear();
    r()->setLayer(0, true);
    r()->drawString(&font, "kept", 0, 0, 17);
    r()->flush(true);
    r()->clear();
    r()->flush(true);
    EXPECT_TRUE(r()->getTextList(0).empty());
}

TEST_F(TextOverlayTest, TextsStayOutOfTheTargetAndAreDrawnSharplyAboveIt) {
    // The target shows blue with a red quad painted over the right half of a text.
    r()->setColor(0x0000FF);
    r()->fillRect(0, 0, 128, 128);
    r()->setColor(0xFFFFFF);
    r()->drawString(&font, "abcd", 10, 10, 17); // 24 x 12 of white (16 high with the margin)
    std::unique_ptr<ByteArray> png(byteArray(pngBytes(picture(4, 4, 0xFF0000FF))));
    std::unique_ptr<GLTexture> red(GLTexture::createFromBytes(png.get(), "red"));
    r()->drawTexture(red.get(), 22, 0, 40, 40, 0, 0, 4, 4);
    r()->flush(false);
    platform::RgbaImage stored = readTexture(target->getTextureId(), 128, 128);
    EXPECT_EQ(stored.rgba(12, 127 - 12), 0x0000FFFFu); // no text in the target

    // Shown at 100 % at (100, 50): the text, then the covered part of the target above it.
    GLRender screen;
    screen.drawTexture(target.get(), 100, 50, 128, 128, 0, 0, 128, 128);
    screen.flush(true);
    GLRender::drawTextOverlay(r(), 100, 100, 100, 50);
    platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 100 + 12, 50 + 12), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 100 + 28, 50 + 12), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 100 + 5, 50 + 5), 0x0000FFu);
}

TEST_F(TextOverlayTest, OverlayPositionsFollowTheShownScale) {
    r()->setColor(0xFFFFFF);
    r()->drawString(&font, "abcd", 30, 10, 17);
    r()->flush(true);
    GLRender::drawTextOverlay(r(), 133, 133, 80, 0); // at (119.9, 13.3), its own 24 x 16
    EXPECT_EQ(r()->getTextList(0).at(0)->x, 30);     // put back afterwards
    platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 120, 14), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 143, 28), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 119, 14), 0u);
    EXPECT_EQ(rgbAt(frame, 144, 14), 0u);
    EXPECT_EQ(rgbAt(frame, 120, 12), 0u);
    EXPECT_EQ(rgbAt(frame, 120, 30), 0u);
    GLRender::drawTextOverlay(nullptr, 100, 100, 0, 0);
    GLRender plain; // a renderer without a target has nothing to overlay
    plain.drawString(&font, "abcd", 0, 100, 17);
    plain.flush(true);
    EXPECT_EQ(plain.getTextList(0).size(), 1u);
    GLRender::drawTextOverlay(&plain, 100, 100, 0, 200);
    EXPECT_EQ(rgbAt(readFrame(), 5, 305), 0u);
}

} // namespace
