// The drawing operations the sub-screens share: level gauges, text buttons
// and scroll bars.
#include "SubFormFixture.h"
#include "core/ByteArray.h"
#include "engine/resources/ResourceManager.h"
#include "engine/touch/TouchComponent.h"
#include "tools/bundle/SpriteBank.h"

namespace {

// A 10 x 10 key whose sx is the left column of its source in the picture. That column is how the
// recorded quads tell the segments apart: 0 for frame 0 and 10 for frame 1.
BankKey part(int sx, int frame) {
    BankKey k;
    k.frame = frame;
    k.kind = 0;
    k.sx = sx;
    k.w = 10;
    k.h = 10;
    return k;
}

// Swaps in a one-picture room pack, so that expected quads can be worked out by hand, and shows
// one form that each test drives by calling its drawing methods directly.
class SubFormDrawingTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        // Room bank 23: frame 0 the empty segment, 1 the filled one, each a
        // 10 x 10 part of one picture.
        SpriteBank bank;
        bank.frameCount = 2;
        bank.tracks = {BankTrack{{part(0, 0), part(10, 1)}}};
        // Each row is an id, a tab and a file name. The names must match the entries packed below.
        const std::string images = "0\tseg.png\n";
        const std::string banks = "23\tgauge.seb\n";
        // The old pack is freed first, because the assignment overwrites the only pointer used
        // here to reach it.
        delete data()->roomPack;
        data()->roomPack = new ResourceManager(String("room"));
        data()->roomPack->open(
            new ByteArray(
                buildPack({{"img.inf", {images.begin(), images.end()}},
                           {"seb.inf", {banks.begin(), banks.end()}},
                           {"seg.png", enginetest::pngBytes(enginetest::picture(20, 10, 0x808080FFu))},
                           {"gauge.seb", encodeSpriteBank(bank)}})),
            false);
        form = new SubForm(58);
        forms()->showForm(form);
        form->init();
        // No frame is run here, so the flag is cleared by hand to leave the form as after its
        // first update.
        form->awaitingFirstUpdate = false;
    }
    // Draws at y 10, the row segment() expects. Reading the lines also empties the recorder, so
    // each call returns just its own.
    std::vector<std::string> gauge(int left, int right, int filled, int count, bool mark) {
        form->drawLevelGauge(&g, left, right, 10, filled, count, mark);
        return recorded();
    }
    // The view's buttons registered by draw.
    std::vector<TouchComponent*> buttons(const std::function<void()>& draw) {
        GameView* view = GameView::getInstance();
        // Areas left from an earlier call would be counted too. The pointers returned are the
        // view's own, so read them before calling this again.
        view->resetComponents();
        view->beginPaint(&g);
        draw();
        std::vector<TouchComponent*> out;
        for (int i = 0; i < view->getComponentCount(); ++i)
            out.push_back(view->getComponent(i));
        return out;
    }

    SubForm* form = nullptr;
};

// The quads of one segment from the part at sx: a left cap of c1, q middle
// columns of 1, a right cap of c2, from x0.
std::vector<std::string> segment(int x0, int sx, int c1, int q, int c2) {
    std::vector<std::string> out;
    // The text must match the format of recorded() exactly, as the tests compare whole lines.
    auto quad = [&](int x, int w, int src) {
        out.push_back("quad seg.png " + std::to_string(x) + ",10 " + std::to_string(w) + "x10 <- " +
                      std::to_string(src) + ",0");
    };
    if (c1 > 0) quad(x0, c1, sx);
    // The middle is not stretched: one source column is repeated q times. For (12, 10, 5, 2, 5)
    // the quads start at x 12, 17, 18 and 19, from source columns 10, 15, 15 and 15.
    for (int k = 0; k < q; ++k)
        quad(x0 + c1 + k, 1, sx + c1);
    if (c2 > 0) quad(x0 + c1 + q, c2, sx + 10 - c2);
    return out;
}

// Keeps the order of the parts, which matters because the gauge's lines are compared in drawing
// order.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(SubFormDrawingTest, AGaugeFillsItsSegmentsAndBoxesTheNextOne) {
    // Five segments 12 wide over 0..59, two filled, the third marked: an
    // orange box before it and an outline after it.
    const std::vector<std::string> outline = {"fill 23,9 11x1", "fill 23,9 1x11", "fill 23,20 11x1",
                                              "fill 34,9 1x11"};
    // The right edge is inclusive: 60 pixels in five make 12 each, as 5 + 2 + 5. The box starts
    // one pixel left of and above the third segment, at 23,9.
    EXPECT_EQ(gauge(0, 59, 2, 5, true), joined({segment(0, 10, 5, 2, 5),
                                                segment(12, 10, 5, 2, 5),
                                                {"fill 23,9 12x12"},
                                                segment(24, 0, 5, 2, 5),
                                                outline,
                                                segment(36, 0, 5, 2, 5),
                                                segment(48, 0, 5, 2, 5)}));
    // Each segment is two caps and two middle columns, so 4 quads.
    EXPECT_EQ(gauge(0, 59, 2, 5, false).size(), 5u * 4u) << "no mark";
    EXPECT_TRUE(gauge(0, 59, 2, 0, true).empty()) << "no segments";
}

TEST_F(SubFormDrawingTest, SegmentsNarrowerThanThePartShrinkTheirCaps) {
    // Over 0..3 in three: two segments of 1 pixel (no left cap, a 1-pixel
    // right cap), the last one 2 wide, ending at the right edge.
    EXPECT_EQ(gauge(0, 3, 0, 3, false),
              joined({segment(0, 0, 0, 0, 1), segment(1, 0, 0, 0, 1), segment(2, 0, 1, 0, 1)}));
}

TEST_F(SubFormDrawingTest, ATextButtonOfAFormBelowTheTopDrawsOnlyItsText) {
    AppData::setNextButtonDefault();
    std::vector<std::string> lines;
    std::vector<TouchComponent*> onTop = buttons([&] {
        form->drawTextButton(&g, String("Go"), 100, 50, 0x11, true, true);
        lines = recorded();
    });
    EXPECT_EQ(onTop.size(), 1u) << "its touch area";
    // Fatal, since the next lines index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("fill ", 0), 0u) << "the highlight";
    EXPECT_EQ(lines[1], "text 'Go'");

    // Another form on top is the only change; the call below is the same as before.
    forms()->showForm(new ProbeForm());
    std::vector<TouchComponent*> below = buttons([&] {
        form->drawTextButton(&g, String("Go"), 100, 50, 0x11, true, true);
        lines = recorded();
    });
    EXPECT_TRUE(below.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"text 'Go'"});
}

TEST_F(SubFormDrawingTest, TheGroupScreensScrollBarReachesOverItsHeading) {
    const std::vector<int> rect = {50, 200, 190, 40, 70, 190, 170, 50};
    // Sets mode and scrollTop on every call, so no result depends on the call before it. Returns
    // the y and height of the touch area.
    auto bar = [&](int mode, int top, bool page) {
        form->mode = mode;
        form->scrollTop = top;
        std::vector<TouchComponent*> added = buttons([&] {
            if (page)
                form->addPageScrollBar(nullptr, rect, 12, 5, 0, 0x20000);
            else
                form->addScrollBar(nullptr, rect, 12, 5, 0, 0x20000);
        });
        EXPECT_EQ(added.size(), 1u);
        // The check above does not stop the lambda, so an empty list needs a fallback before
        // indexing.
        return added.empty() ? std::array<int, 2>{0, 0} : std::array<int, 2>{added[0]->y, added[0]->height};
    };
    const std::array<int, 2> plain = bar(57, 0, false);
    EXPECT_EQ(bar(57, 3, false), plain);
    // Same top edge, with the bottom edge 30 lower.
    EXPECT_EQ(bar(43, 0, false), (std::array<int, 2>{plain[0], plain[1] + 30})) << "at the top of the list";
    // The top edge moves up 15 and the height grows by 15, so the bottom edge stays at that of the
    // plain bar.
    EXPECT_EQ(bar(43, 3, false), (std::array<int, 2>{plain[0] - 15, plain[1] + 15})) << "scrolled";
    EXPECT_EQ(bar(43, 3, true), plain) << "the page bar never";
}

} // namespace
