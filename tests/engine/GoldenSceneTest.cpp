// One frame drawn the way a screen draws: pictures, a chip region, a sprite-bank frame, an
// off-screen image shown scaled with its texts on top, and text in both scripts, compared with
// a committed picture. PITWALL_UPDATE_GOLDEN=1 writes the picture anew; a failing run leaves
// the frame as scene-actual.png in the build folder.
#include "engine/EngineTestSupport.h"

#include "core/Ary.h"
#include "core/ByteArrayInputStream.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"

#include <memory>

namespace {

using namespace enginetest;

constexpr int kWidth = 240;
constexpr int kHeight = 214;

// 16x16: red and yellow squares of 4, a transparent top-left square, a white right column.
platform::RgbaImage checker() {
    platform::RgbaImage image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = image.pixel(x, y);
            const bool odd = ((x / 4) + (y / 4)) % 2 == 1;
            p[0] = 255, p[1] = odd ? 220 : 30, p[2] = 30, p[3] = 255;
            if (x >= 14) p[0] = p[1] = p[2] = 255;
            if (x < 4 && y < 4) p[3] = 0;
        }
    }
    return image;
}

void drawScene(Graphics& g, Ary<Image>& images, Seb& bank, Image& offscreen) {
    g.setColor(0x203050);
    g.fillRect(0, 0, kWidth, kHeight);

    Image* pic = images.get(0);
    g.drawImage(pic, 8, 8);
    g.drawScaledRegion(pic, 30, 8, 32, 32, 0, 0, 16, 16);
    g.setFlipMode(1);
    g.drawImage(pic, 70, 8);
    g.setFlipMode(0);
    g.setRenderMode(1, 128);
    g.drawImage(pic, 90, 8);
    g.resetRenderMode();
    g.drawRegion(images.get(1), 112, 8, 0, 0, 12, 12); // the region table's one region

    bank.draw(&g, 150, 10, &images, 1);

    g.setColor(0xFFFFFF);
    g.drawRect(6, 46, 228, 58);
    g.drawLine(10, 80, 60, 60);
    g.getFont()->setSize(16);
    g.drawString("Pitwall 2010", 12, 50);
    g.setColor(0xFFE040);
    g.drawString("ピットウォール日本語", 120, 66, 2);
    g.drawOutlinedString("Lap 12/50", 230, 102, 0x000000, 4 | 64);

    // The off-screen image: painted at its logical 100 x 60, shown at 150 %, texts on top.
    Graphics* og = offscreen.getGraphics();
    og->reset();
    og->clearCommands();
    og->getFont()->getGLFont()->setExplicitSize(0);
    og->getFont()->setScalePercent(150);
    og->getFont()->setSize(12);
    og->setColor(0x305030);
    og->fillRect(0, 0, 100, 60);
    og->setColor(0xFFFFFF);
    og->drawString("順位 3", 4, 4);
    og->drawImage(pic, 70, 2);
    og->setColor(0xC02020);
    og->fillRect(40, 30, 30, 20);
    og->setColor(0xFFFFFF);
    og->drawString("half", 30, 34);
    og->setColor(0x2020C0);
    og->fillRect(48, 30, 30, 20); // covers the right of "half"
    og->flush(false);
    g.drawScaledRegion(&offscreen, 10, 118, 150, 90, 0, 0, 100, 60);
}

TEST(GoldenScene, MatchesTheCommittedPicture) {
    LanguageScope language(true);
    beginFrame();
    ASSERT_TRUE(textFaceInfo().coversKana);

    Ary<Image> images(2);
    std::unique_ptr<ByteArray> png(byteArray(pngBytes(checker())));
    images.set(0, Image::createImage(png.get(), "checker"));
    images.set(1, Image::createImage(png.get(), "regions"));
    Bytes regions;
    regions.u8(0xFF).u8(1).u8(2).u8(0).u8(0).u8(12).u8(12);
    regions.s16(-1).s16(0).s16(0).s16(4).s16(4).s16(8).s16(8);
    regions.s16(0).s16(6).s16(6).s16(0).s16(0).s16(6).s16(6);
    std::unique_ptr<ByteArray> table(byteArray(regions.data));
    images.get(1)->loadChipTable(table.get(), &images);

    // Two tracks: a fill growing between frames 0 and 2, and the picture's lower half.
    Bytes b;
    b.u8(0xFF).s16(3).s16(3);
    b.s16(2);
    b.s16(0).s16(-2).s16(0).s16(0).u8(0).u8(0xFF).u8(0x40).u8(0xC0).u8(0x40).s16(10).s16(10);
    b.s16(2).s16(-2).s16(0).s16(0).u8(0).u8(0xFF).u8(0x40).u8(0xC0).u8(0x40).s16(30).s16(30);
    b.s16(1);
    b.s16(0).s16(0).s16(24).s16(6).u8(0).s16(0).s16(8).s16(16).s16(8).u8(2);
    b.s16(1);
    b.s16(0).s16(-3).s16(-2).s16(-2).u8(0).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).s16(44).s16(24);
    std::unique_ptr<ByteArray> bankBytes(byteArray(b.data));
    ByteArrayInputStream in(bankBytes.release());
    Seb bank(&in);

    std::unique_ptr<Image> offscreen(Image::createImage(100, 60, "scene off"));
    GLRender screen;
    Graphics g(&screen);
    g.reset();
    drawScene(g, images, bank, *offscreen);
    screen.flush(true);
    GLRender::drawTextOverlay(offscreen->getGraphics()->getRenderer(), 150, 150, 10, 118);
    const platform::RgbaImage actual = cropFrame(readFrame(), kWidth, kHeight);

    expectMatchesGolden(actual, "scene");
}

} // namespace
