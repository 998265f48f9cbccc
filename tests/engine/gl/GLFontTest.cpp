/*
 * Checks how a font picks its pixel size from a size class and an optional explicit size, and how
 * long measured widths are reused, using a fake text engine and clock.
 */
#include "engine/EngineTestSupport.h"

#include "core/SystemTime.h"
#include "engine/gl/GLFont.h"

namespace {

using namespace enginetest;

TEST(GLFontTest, SizesAtTwoLevels) {
    GLFont font;
    EXPECT_EQ(font.getPixelSize(true), 16);
    EXPECT_EQ(font.getPixelSize(false), 16);
    EXPECT_EQ(font.getExplicitSize(), -1);
    const std::pair<int, int> classes[] = {{0, 12}, {1, 14}, {2, 16}, {20, 20}};
    for (auto [size, px] : classes) {
        font.setSizeClass(size);
        EXPECT_EQ(font.getPixelSize(false), px) << size;
    }
    font.setSizeClass(2);
    // The explicit size is a class too, here 14 px, and counts only when true is passed; -1
    // removes it.
    font.setExplicitSize(1);
    EXPECT_EQ(font.getPixelSize(true), 14);
    EXPECT_EQ(font.getPixelSize(false), 16);
    font.setExplicitSize(-1);
    EXPECT_EQ(font.getPixelSize(true), 16);
}

TEST(GLFontTest, WidthsAreMeasuredOncePerSecondAndSize) {
    FakeTextEngine engine;
    long long now = 1000000;
    setClock([&] { return now; });
    GLFont font;
    font.setExplicitSize(0);
    EXPECT_EQ(font.stringWidth("abc", false), 24); // 16 px
    EXPECT_EQ(font.stringWidth("abc", true), 18);  // 12 px
    EXPECT_EQ(engine.measures, 2);                 // one pair
    now += 1000;
    font.stringWidth("abc");
    EXPECT_EQ(engine.measures, 2);
    // Exactly 1000 ms still uses the cache; 1001 does not. Each miss measures both sizes, so the
    // count rises by two.
    now += 1;
    font.stringWidth("abc");
    EXPECT_EQ(engine.measures, 4); // more than a second: measured again
    font.setSizeClass(1);
    EXPECT_EQ(font.stringWidth("abc", false), 21);
    EXPECT_EQ(engine.measures, 6); // a size change drops the cache
    GLFont copy(font);
    copy.stringWidth("abc");
    EXPECT_EQ(engine.measures, 6); // a copy has the cache too
    // The clock refers to the local now, so it is removed before that goes.
    setClock({});
}

} // namespace
