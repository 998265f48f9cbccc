#include "engine/EngineTestSupport.h"

#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <vector>

namespace {

using namespace enginetest;

// The fake face gives every character half the pixel size: 6 pixels at the layout's 12.
class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        beginFrame();
        g.reset();
    }

    struct Run {
        std::string text;
        int colour;
        float x, y;
    };
    static std::vector<Run> runs(TextLayout& layout) {
        std::vector<Run> out;
        for (TextBlock* b : layout.getBlocks()->data)
            out.push_back({b->text.text, b->color, b->x, b->y});
        return out;
    }
    static std::vector<std::string> texts(TextLayout& layout) {
        std::vector<std::string> out;
        for (const Run& r : runs(layout))
            out.push_back(r.text);
        return out;
    }
    std::vector<std::string> layOut(const char* text, float clipW = -1, bool japanese = false) {
        LanguageScope language(japanese);
        TextLayout layout(false);
        layout.setClipSize(clipW, -1);
        layout.setText(text);
        return texts(layout);
    }
    // The texts the renderer recorded.
    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        for (int i = 0; i < r.getCommandCount(0); ++i)
            out.push_back(r.getCommand(0, i)->text.text);
        return out;
    }

    FakeTextEngine engine;
    ConsoleCapture console; // a parse writes its text with the developer lines on
    GLRender r;
    Graphics g{&r};
};

using Texts = std::vector<std::string>;

TEST_F(TextLayoutTest, ColourTagsSplitRuns) {
    LanguageScope language(false);
    TextLayout layout;
    layout.setColor(0x123456);
    layout.setText("<co=000080>ab</co>c");
    auto all = runs(layout);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "ab");
    EXPECT_EQ(all[0].colour, 0x000080);
    EXPECT_EQ(all[1].text, "c");
    EXPECT_EQ(all[1].colour, 0x123456);
    EXPECT_EQ(all[1].x, 12);
    EXPECT_EQ(layout.getCharCount(), 3);
    EXPECT_TRUE(console.lines.empty()) << "the echo is a developer line";
    setConsoleDebug(true);
    layout.setText("<co=000080>ab</co>c");
    setConsoleDebug(false);
    EXPECT_TRUE(console.has("<co=000080>ab</co>c"));

    const std::pair<const char*, int> colours[] = {
        {"<co=0,0,200>x", 0x0000C8}, {"<co=zz>x", 0}, {"<co=FF8000>x", 0xFF8000}};
    for (auto [text, rgb] : colours) {
        layout.setText(text);
        ASSERT_EQ(runs(layout).size(), 1u) << text;
        EXPECT_EQ(runs(layout)[0].colour, rgb) << text;
    }
}

TEST_F(TextLayoutTest, WhatIsNotATagIsText) {
    EXPECT_EQ(layOut("a<b"), (Texts{"a<b"}));
    EXPECT_EQ(layOut("a<"), (Texts{"a<"}));
    EXPECT_EQ(layOut("<xy=1>"), (Texts{"<xy=1>"}));
    const std::string far = "<" + std::string(40, 'x') + ">";
    EXPECT_EQ(layOut(far.c_str()), (Texts{std::string(40, 'x') + ">"})); // the "<" disappears
    EXPECT_EQ(layOut("<si=-1>x"), (Texts{"x"}));                         // a negative size is left out
}

TEST_F(TextLayoutTest, EnglishWrapsAtSpacesJapaneseAnywhere) {
    EXPECT_EQ(layOut("abc def", 20), (Texts{"abc", "def"}));    // the breaking space is dropped
    EXPECT_EQ(layOut("ab cdef", 30), (Texts{"ab ", "cdef"}));   // the word does not fit: it moves down
    EXPECT_EQ(layOut("abcdefgh", 30), (Texts{"abcde", "fgh"})); // a word wider than the box breaks
    // ... also after a line feed, where a word starts too.
    EXPECT_EQ(layOut("ab\nabcdefgh", 30), (Texts{"ab", "abcde", "fgh"}));
    // A word that fits as a whole is never broken, even where its letters
    // one by one measure a pixel wider.
    engine.widths[{"ab c", 12}] = 25;
    EXPECT_EQ(layOut("ab cd", 30), (Texts{"ab cd"}));
    // ... and one that fits apart from the line but not with it goes down.
    engine.widths[{"ab cd", 12}] = 31;
    EXPECT_EQ(layOut("ab cd", 30), (Texts{"ab ", "cd"}));
    EXPECT_EQ(layOut("ab cdef", 20, true), (Texts{"ab ", "cde", "f"}));
    EXPECT_EQ(layOut("abcdef", 20, true), (Texts{"abc", "def"}));
}

TEST_F(TextLayoutTest, LineFeedsAndBreakTagsBreakCarriageReturnsDoNot) {
    LanguageScope language(false);
    for (const char* text : {"ab\ncd", "ab<br>cd"}) {
        TextLayout layout;
        layout.setText(text);
        auto all = runs(layout);
        ASSERT_EQ(all.size(), 2u) << text;
        EXPECT_EQ(all[1].y, 12) << text;
        EXPECT_EQ(layout.getTextHeight(), 24);
    }
    EXPECT_EQ(layOut("ab\rcd"), (Texts{"abcd"}));
    TextLayout one;
    one.setText("one line");
    EXPECT_EQ(one.getTextHeight(), 12);
}

TEST_F(TextLayoutTest, AlignmentWithAndWithoutABox) {
    LanguageScope language(false);
    struct Case {
        int anchor;
        float clipW, clipH;
        float x1, x2, y1;
    } cases[] = {
        {4 | 16, -1, -1, -12, -18, 0}, // right, no box: lines end at the draw position
        {2 | 16, -1, -1, -6, -9, 0},   // centred on it
        {4 | 16, 100, -1, 88, 82, 0},  // right within the box
        {1 | 32, 100, 100, 0, 0, 38},  // middle of the box: (100 - 24) / 2
        {1 | 64, -1, -1, 0, 0, -24},   // bottom, no box
    };
    for (const Case& c : cases) {
        TextLayout layout;
        layout.setAnchor(c.anchor);
        layout.setClipSize(c.clipW, c.clipH);
        layout.setText("ab\ncde");
        auto all = runs(layout);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].x, c.x1) << c.anchor;
        EXPECT_EQ(all[1].x, c.x2) << c.anchor;
        EXPECT_EQ(all[0].y, c.y1) << c.anchor;
    }
    TextLayout tagged;
    tagged.setText("<po=r>ab");
    EXPECT_EQ(runs(tagged)[0].x, -12);
}

TEST_F(TextLayoutTest, StyleAndSizeTags) {
    LanguageScope language(false);
    TextLayout layout;
    layout.setText("<st=2>a</st>b<si=24>c</si>d");
    auto* blocks = layout.getBlocks();
    ASSERT_EQ(blocks->length, 4);
    EXPECT_EQ(blocks->get(0)->font.getStyle(), 2);
    EXPECT_EQ(blocks->get(1)->font.getStyle(), layout.getFont()->getStyle());
    EXPECT_EQ(blocks->get(2)->font.getHeight(), 24);
    EXPECT_EQ(blocks->get(0)->y, 6); // centred in the line's 24 pixels
    EXPECT_EQ(blocks->get(3)->font.getHeight(), 12);
    EXPECT_EQ(layout.getTextHeight(), 24);
}

TEST_F(TextLayoutTest, RevealAndBlink) {
    LanguageScope language(false);
    TextLayout layout;
    layout.setText("abc");
    layout.draw(&g, 0, 0);
    EXPECT_EQ(r.getCommandCount(0), 0); // nothing until the first update
    layout.update();
    layout.draw(&g, 0, 0);
    EXPECT_EQ(drawn(), (Texts{"a"}));
    EXPECT_FALSE(layout.isAllShown());
    layout.showAll();
    EXPECT_TRUE(layout.isAllShown());
    r.clear();
    layout.draw(&g, 0, 0);
    EXPECT_EQ(drawn(), (Texts{"abc"}));

    layout.setText("x<bl=10>y");
    layout.showAll();
    std::vector<int> shownCount;
    for (int update = 0; update < 22; ++update) {
        r.clear();
        layout.draw(&g, 0, 0);
        shownCount.push_back(r.getCommandCount(0));
        layout.update();
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shownCount[static_cast<size_t>(i)], 2) << i;
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(shownCount[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(shownCount[20], 2);
}

TEST_F(TextLayoutTest, BoxedLayoutsClipTheirRuns) {
    LanguageScope language(false);
    TextLayout layout(false);
    layout.setClipSize(100, 12);
    layout.setText("one\ntwo\nthree");
    layout.showAll();
    layout.draw(&g, 10, 10); // runs touching the box's rows are drawn (the GL clip cuts them)
    EXPECT_EQ(drawn(), (Texts{"one", "two"}));
    EXPECT_EQ(g.getClipDepth(), 1);
    r.clear();
    layout.draw(&g, 10, 10, 25); // scrolled up past the first two lines
    EXPECT_EQ(drawn(), (Texts{"three"}));
}

TEST_F(TextLayoutTest, AutoShrinkEndsWhenTheTextNeverFits) {
    LanguageScope language(false);
    TextLayout layout(true);
    layout.setClipSize(12, 4);
    layout.setText("aaaa bbbb cccc dddd eeee");
    EXPECT_GE(layout.getFont()->getHeight(), 3);
    EXPECT_LT(layout.getFont()->getHeight(), 12);
    EXPECT_GE(layout.getClipH(), static_cast<float>(layout.getTextHeight()));

    TextLayout fits(true);
    fits.setClipSize(200, 12);
    fits.setText("short");
    EXPECT_EQ(fits.getFont()->getHeight(), 12);
}

// A run that ends in a blank is two more blanks wide while wideBlanks is set, outside
// Japanese only; centring counts the extra room, and the static cache keeps the two apart.
TEST_F(TextLayoutTest, WideBlanksWidenARunThatEndsInABlank) {
    struct Case {
        bool japanese, wide;
        float number, after; // x of "12" and of " cd"
    } cases[] = {
        {false, false, 18, 30},
        {false, true, 30, 42},
        {true, true, 18, 30},
    };
    for (const Case& c : cases) {
        LanguageScope language(c.japanese);
        TextLayout::wideBlanks = c.wide;
        TextLayout layout(false);
        layout.setText("ab <co=000080>12</co> cd");
        TextLayout::wideBlanks = false;
        auto all = runs(layout);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[1].x, c.number) << c.japanese << c.wide;
        EXPECT_EQ(all[2].x, c.after) << c.japanese << c.wide;
    }
    LanguageScope language(false);
    TextLayout centred(false);
    centred.setAnchor(2 | 16);
    TextLayout::wideBlanks = true;
    centred.setText("ab <co=000080>12</co>");
    TextLayout::wideBlanks = false;
    EXPECT_EQ(runs(centred)[0].x, -21); // (18 + 12 + 12) / 2

    std::vector<float> xs;
    for (bool wide : {true, false, true}) {
        r.clear();
        TextLayout::wideBlanks = wide;
        g.drawText("ab <co=000080>12</co>", 0, 0, 17);
        TextLayout::wideBlanks = false;
        ASSERT_EQ(r.getCommandCount(0), 2);
        xs.push_back(r.getCommand(0, 1)->x);
    }
    EXPECT_EQ(xs[0], xs[2]);
    EXPECT_EQ(xs[0] - xs[1], 12);
}

TEST_F(TextLayoutTest, TheStaticDrawParsesOncePerCachedLayout) {
    LanguageScope language(false);
    const long long before = TextLayout::parseCount();
    g.drawText("cached", 0, 0, 17);
    g.drawText("cached", 0, 0, 17);
    EXPECT_EQ(TextLayout::parseCount(), before + 1);
    for (int i = 0; i < 8; ++i)
        g.drawText(String(("other" + std::to_string(i)).c_str()), 0, 0, 17);
    EXPECT_EQ(TextLayout::parseCount(), before + 9);
    g.drawText("cached", 0, 0, 17); // its slot went to the ninth text
    EXPECT_EQ(TextLayout::parseCount(), before + 10);
    g.drawText("other7", 0, 0, 17);
    EXPECT_EQ(TextLayout::parseCount(), before + 10);
}

// A layout laid out (and translated) for one language is not the other's.
TEST_F(TextLayoutTest, TheStaticDrawCachesEachLanguageApart) {
    const long long before = TextLayout::parseCount();
    for (bool japanese : {false, true, false}) {
        LanguageScope language(japanese);
        g.drawText("both", 0, 0, 17);
    }
    EXPECT_EQ(TextLayout::parseCount(), before + 2);
}

TEST(TextFormatTest, FieldsAndAdjustments) {
    TextFormat* fmt = TextFormat::get("10,,+2");
    EXPECT_EQ(fmt->getSize(), 10);
    EXPECT_EQ(fmt->applyX(7), 7);
    EXPECT_EQ(fmt->applyY(7), 9);
    const std::pair<const char*, float> xs[] = {
        {",-3", 7}, {",3", 3}, {",*1.5", 15}, {",/4", 2.5f}, {",x", 10}};
    for (auto [format, x] : xs)
        EXPECT_EQ(TextFormat::get(format)->applyX(10), x) << format;
    fmt = TextFormat::get(" 12 , , , 2 ");
    EXPECT_EQ(fmt->getSize(), 12);
    EXPECT_EQ(fmt->mergeAnchor(4 | 16), 2 | 16);
    EXPECT_EQ(TextFormat::get(",,,96")->mergeAnchor(1 | 16), 1 | 96);
    EXPECT_EQ(TextFormat::get("")->mergeAnchor(17), 17);
    EXPECT_EQ(TextFormat::get("-4")->getSize(), -1);
}

TEST_F(TextLayoutTest, AFormatChangesDrawingOnlyOutsideJapanese) {
    for (bool japanese : {false, true}) {
        LanguageScope language(japanese);
        GLRender r; // a fresh pool: a pooled text keeps the measurements of its first use
        Graphics g(&r);
        g.reset();
        g.drawTextCore(TextFormat::get("10,,+2"), "fmt", 20, 30, 17);
        ASSERT_EQ(r.getCommandCount(0), 1);
        const RenderObj* c = r.getCommand(0, 0);
        EXPECT_EQ(c->baseHeight, japanese ? 12 : 10) << japanese;
        EXPECT_EQ(c->y, japanese ? 30.0f : 30.5f) << japanese; // + 2, less the 1.5 outside Japanese
        EXPECT_EQ(g.getFont()->getEffectiveSize(), 12);
    }
}

} // namespace
