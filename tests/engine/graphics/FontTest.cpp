/*
 * Checks how a font turns a requested size into the size it uses, how it measures text and how it
 * draws through a graphics context. Measuring goes through a fake engine with preset widths and a
 * call counter, so no real face decides the results. The last test reads the finished draw back
 * from the renderer's command list.
 */
#include "engine/EngineTestSupport.h"

#include "engine/gl/GLRender.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/TextFormat.h"

namespace {

using namespace enginetest;

TEST(FontTest, SmallSizesMapAndExplicitSizesScale) {
    Font font;
    // Sizes 0, 1 and 2 stand for 12, 24 and 30 px; the larger sizes tried here count as
    // themselves.
    const std::pair<int, int> sizes[] = {{0, 12}, {1, 24}, {2, 30}, {3, 3}, {16, 16}};
    for (auto [size, effective] : sizes) {
        font.setSize(size);
        EXPECT_EQ(font.getEffectiveSize(), effective) << size;
    }
    font.setSize(1);
    EXPECT_EQ(font.getSize(), 1); // the requested size while there is no explicit size
    EXPECT_EQ(font.getHeight(), 24);

    font.getGLFont()->setExplicitSize(0);
    font.setSize(16);
    EXPECT_EQ(font.getGLFont()->getExplicitSize(), 16);
    EXPECT_EQ(font.getGLFont()->getSizeClass(), 16); // 16.5 truncated
    font.setScalePercent(150);
    font.setSize(16);
    EXPECT_EQ(font.getGLFont()->getSizeClass(), 24); // 24.75 truncated
    EXPECT_EQ(font.getSize(), 16);
    EXPECT_EQ(font.getHeight(), 16);
    EXPECT_THROW(font.setSize(-1), std::out_of_range);
}

TEST(FontTest, WidthsRoundAHairUp) {
    FakeTextEngine engine;
    // 11.995 has to reach 12 while 11.98 falls to 11, so the hair added is at least 0.005 and less
    // than 0.02.
    engine.widths[{"a", 12}] = 11.995f;
    engine.widths[{"b", 12}] = 11.98f;
    Font font;
    EXPECT_EQ(font.stringWidth("a"), 12);
    EXPECT_EQ(font.stringWidth("b"), 11);
    EXPECT_EQ(font.stringWidth(""), 0);
    EXPECT_EQ(engine.measures, 2); // empty text never reaches the face
}

TEST(FontTest, AFormatSizeCountsOnlyOutsideJapanese) {
    FakeTextEngine engine;
    for (bool japanese : {true, false}) {
        LanguageScope language(japanese);
        Font font; // 12 px
        EXPECT_EQ(font.getStyle(), japanese ? 0 : 1);
        TextFormat* fmt = TextFormat::get("20");
        // Each character is half the size wide: 4 * 6 = 24 at 12 px, 4 * 10 = 40 once the format's
        // 20 counts.
        EXPECT_EQ(font.stringWidth(fmt, "abcd"), japanese ? 24 : 40) << japanese;
        EXPECT_EQ(font.getEffectiveSize(), 12); // put back
    }
}

TEST(FontTest, DrawStringPutsTheContextFontBack) {
    beginFrame();
    FakeTextEngine engine;
    GLRender r;
    Graphics g(&r);
    g.getFont()->setSize(20);
    Font small;
    small.setSize(0);
    small.drawString(&g, "abc", 5, 6);
    EXPECT_EQ(g.getFont()->getEffectiveSize(), 20);
    ASSERT_EQ(r.getCommandCount(0), 1);
    EXPECT_EQ(r.getCommand(0, 0)->baseHeight, 12); // drawn with the small font, left and top
    EXPECT_EQ(r.getCommand(0, 0)->x, 5);
}

} // namespace
