/*
 * Drives a graphics context and compares what reaches the renderer: translation, scale, alpha,
 * clip and the list of recorded draw commands. One test flushes and reads pixels back; the others
 * look at state or at the commands before any flush. The image tests build chip tables byte by
 * byte, which make drawRegion look up a grid cell or a whole rectangle and record one command per
 * visible piece. Where a test draws again and looks at command 0, it clears the renderer first.
 */
#include "engine/EngineTestSupport.h"

#include "core/Ary.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ScreenFacts.h"

#include <memory>

namespace {

using namespace enginetest;

struct Rect {
    float x, y, w, h;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
Rect dest(const RenderObj* c) {
    return {c->x, c->y, c->w, c->h};
}
Rect source(const RenderObj* c) {
    return {c->srcX, c->srcY, c->srcW, c->srcH};
}

// The caller takes over the returned image. The encoded bytes are freed on return, so the image
// can't lean on them afterwards.
Image* solidImage(int w, int h, uint32_t rgba = 0xFFFFFFFF) {
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(picture(w, h, rgba))));
    return Image::createImage(bytes.get(), "solid");
}

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        beginFrame();
        g.reset();
    }
    // The renderer is declared before the context because g is built with its address; members are
    // also destroyed in reverse, so r outlives g.
    GLRender r;
    Graphics g{&r};
};

TEST_F(GraphicsTest, OriginIsStoredScaledAndReplaced) {
    EXPECT_EQ(g.getScreenWidth(), 320);
    g.setScale(150);
    // 10 at 150 % is stored as 15. The same call again must give 15 and not 30, which shows that
    // an origin replaces the last one instead of adding to it.
    g.setOrigin(10, 10);
    EXPECT_EQ(g.getOriginX(), 15);
    EXPECT_EQ(r.getTranslateX(), 15);
    g.setOrigin(10, 10);
    EXPECT_EQ(g.getOriginY(), 15);
    EXPECT_EQ(r.getScaleX(), 1.5f);
    g.setScale(0); // no meaning: ignored
    EXPECT_EQ(g.getScale(), 150);
}

TEST_F(GraphicsTest, RenderModesAndTheirStack) {
    // With two arguments the destination factor is worked out from the mode: 255 - 64 = 191 in
    // mode 1, a full 255 in mode 2. The renderer's alpha follows the source factor in mode 1 only;
    // mode 2 leaves it at 255.
    g.setRenderMode(1, 64);
    EXPECT_EQ(g.getRenderSrc(), 64);
    EXPECT_EQ(g.getRenderDst(), 191);
    EXPECT_EQ(r.getAlpha(), 64);
    g.setRenderMode(2, 64);
    EXPECT_EQ(g.getRenderDst(), 255);
    EXPECT_EQ(r.getAlpha(), 255);

    g.resetRenderMode();
    g.pushRenderMode(1, 100, 155);
    EXPECT_EQ(r.getAlpha(), 100);
    g.popRenderMode();
    EXPECT_EQ(g.getRenderMode(), 0);
    EXPECT_EQ(r.getAlpha(), 255);
    g.popRenderMode(); // empty: nothing
    EXPECT_EQ(g.getRenderModeDepth(), 0);

    // Pushes past the 32 entries are left out whole.
    for (int i = 0; i < 32; ++i)
        g.pushRenderMode(1, i, 255 - i);
    // The 33rd push must leave no trace: the depth stays 32 and the renderer keeps alpha 31 from
    // the push with i = 31, not 200.
    g.pushRenderMode(1, 200, 55);
    EXPECT_EQ(g.getRenderModeDepth(), 32);
    EXPECT_EQ(r.getAlpha(), 31);
    g.popRenderMode(); // back to the 31st push; a pop always empties the stack
    EXPECT_EQ(r.getAlpha(), 30);
    EXPECT_EQ(g.getRenderModeDepth(), 0);
}

TEST_F(GraphicsTest, ClipStackPushesIntersectAndPopsToTheBase) {
    ASSERT_EQ(g.getClipDepth(), 1); // the viewport's base entry
    // The first clip spans 10 to 110 and the second 50 to 150 on both axes, so they share 50 to
    // 110, which is 60 wide and high.
    g.clipRect(10, 10, 100, 100);
    g.clipRect(50, 50, 100, 100);
    EXPECT_EQ(g.getClipDepth(), 3);
    const float* top = g.getTopClip();
    EXPECT_EQ((Rect{top[0], top[1], top[2], top[3]}), (Rect{50, 50, 60, 60}));
    EXPECT_TRUE(r.isClipOn());
    g.popClip();
    g.popClip();
    g.popClip(); // the base entry is never popped
    EXPECT_EQ(g.getClipDepth(), 1);

    g.clipRect(10, 10, 20, 20);
    g.clipRect(100, 100, 20, 20); // wholly outside: stored with no size
    top = g.getTopClip();
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[3], 0);
}

TEST_F(GraphicsTest, TheBaseEntryIsTheWholeViewWhateverTheOrigin) {
    // A screen drawn 60 to the right (a turned view): a clip reaching the
    // view's right edge keeps its full width.
    g.setOrigin(60, 30);
    g.clearClip();
    // The clip is stored with the origin added: 200 + 60 = 260, and 260 + 60 = 320 is just the
    // view's right edge. A base entry that had moved with the origin would not cover this range
    // the same way.
    g.clipRect(200, 0, 60, 20);
    const float* top = g.getTopClip();
    EXPECT_EQ((Rect{top[0], top[1], top[2], top[3]}), (Rect{260, 30, 60, 20}));
    // Popping a nested clip gives the renderer the clip below it where the
    // push gave it: a text drawn after it lands where it was drawn.
    g.setClip(10, 10, 100, 50);
    g.clipRect(20, 20, 10, 10);
    g.popClip();
    // 10 + 60 = 70 and 10 + 30 = 40: the origin is applied once. Adding it again on the pop would
    // give 130 and 70.
    EXPECT_EQ((Rect{r.getClipX(), r.getClipY(), r.getClipW(), r.getClipH()}), (Rect{70, 40, 100, 50}));
    g.setOrigin(0, 0);
}

TEST_F(GraphicsTest, ClipPushesPastTheStackAreCountedNotStored) {
    // The base entry and 31 pushes fill the 32 stored places. The other nine only raise the depth
    // to 41, so that the same number of pops still balances them.
    for (int i = 0; i < 40; ++i)
        g.clipRect(static_cast<float>(i), 0, 200, 200);
    EXPECT_EQ(g.getClipDepth(), 41);
    EXPECT_EQ(g.getTopClip()[0], 30); // the 31st push is the last stored
    for (int i = 0; i < 9; ++i)
        g.popClip(); // the nine uncounted pushes go first
    EXPECT_EQ(g.getClipDepth(), 32);
    EXPECT_EQ(g.getTopClip()[0], 30);
    EXPECT_EQ(r.getClipX(), 30);
    // Only 31 of these 40 pops find something to remove; the rest stop at the base entry.
    for (int i = 0; i < 40; ++i)
        g.popClip();
    EXPECT_EQ(g.getClipDepth(), 1);
}

TEST_F(GraphicsTest, LinesBecomeFillsWhenFlat) {
    struct Case {
        // Holds the two end points, x1, y1, x2, y2, in the fields of a Rect; w and h are not sizes
        // here.
        Rect line;
        int kind;
        Rect recorded;
    } cases[] = {
        {{5, 5, 5, 20}, RenderObj::kFill, {5, 5, 1, 16}},
        {{20, 5, 5, 5}, RenderObj::kFill, {5, 5, 16, 1}},
        {{0, 0, 10, 10}, RenderObj::kLine, {0, 0, 11, 11}},
    };
    for (const Case& c : cases) {
        r.clear();
        g.drawLine(c.line.x, c.line.y, c.line.w, c.line.h);
        EXPECT_EQ(r.getCommand(0, 0)->kind, c.kind);
        EXPECT_EQ(dest(r.getCommand(0, 0)), c.recorded) << c.line;
    }
}

TEST_F(GraphicsTest, AnchorPoint) {
    // 2 centres across and 64 puts the point at the bottom: 100 - 31 / 2 = 85 with the half cut to
    // 15, and 50 - 10 = 40. Below, 4 puts it at the right and 32 centres down: 100 - 31 = 69 and
    // 50 - 5 = 45.
    const int* p = Graphics::anchorPoint(100, 50, 31, 10, 2 | 64);
    EXPECT_EQ(p[0], 85);
    EXPECT_EQ(p[1], 40);
    p = Graphics::anchorPoint(100, 50, 31, 10, 4 | 32);
    EXPECT_EQ(p[0], 69);
    EXPECT_EQ(p[1], 45);
}

TEST_F(GraphicsTest, DrawRectLeavesTheCornerPixel) {
    g.setColor(0xFFFFFF);
    g.drawRect(0, 0, 10, 5);
    // Draws are only recorded until the flush, so the frame has to be read after it.
    r.flush(true);
    platform::RgbaImage frame = readFrame();
    // The edges lie on column 10 and row 5, so the outline spans 11 by 6 pixels; only the corner
    // at (10, 5) stays empty.
    EXPECT_EQ(rgbAt(frame, 10, 0), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 0, 5), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 10, 4), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 9, 5), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(frame, 10, 5), 0u);
    EXPECT_EQ(rgbAt(frame, 5, 2), 0u);
    EXPECT_EQ(rgbAt(frame, 11, 0), 0u);
}

TEST_F(GraphicsTest, OutlinedStringsDrawNineTimesAndKeepTheColour) {
    FakeTextEngine engine;
    g.setColor(0x112233);
    g.drawOutlinedString("hi", 50, 50, 0xFFFFFF);
    EXPECT_EQ(g.getColor(), 0x112233);
    ASSERT_EQ(r.getCommandCount(0), 9);
    // The first copy is one pixel left in the outline colour, the ninth sits at the asked position
    // in the context's own colour. The text must come last, or the outline would cover it.
    EXPECT_EQ(r.getCommand(0, 0)->colour, 0xFFFFFF);
    EXPECT_EQ(r.getCommand(0, 0)->x, 49);
    EXPECT_EQ(r.getCommand(0, 8)->colour, 0x112233);
    EXPECT_EQ(r.getCommand(0, 8)->x, 50);
    g.drawNumber(-42, 0, 0, 17);
    // Nothing was cleared since the nine outline draws, so the number is command 9.
    EXPECT_EQ(r.getCommand(0, 9)->text.text, "-42");
}

TEST_F(GraphicsTest, ImagesWithoutATextureDrawNothing) {
    Image byName("icon");
    g.drawImage(&byName, 0, 0);
    g.drawRegion(&byName, 0, 0, 0, 0, 10, 10);
    g.drawImage(nullptr, 0, 0);
    g.drawScaledRegion(nullptr, 0, 0, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(r.getCommandCount(0), 0);
    // Only drawRegion raises on a null image, and it throws a std::string, not a std::exception;
    // the two calls above let null pass.
    try {
        g.drawRegion(nullptr, 0, 0, 0, 0, 1, 1);
        FAIL() << "no exception";
    } catch (const std::string& e) {
        EXPECT_EQ(e, "null img");
    }
}

TEST_F(GraphicsTest, ScaledImagesMapLogicalSourcesToTexturePixels) {
    ScreenFacts facts;
    facts.displayScale = 150.5f;
    setScreenFacts(facts);
    std::unique_ptr<Image> off(Image::createImage(40, 20, true, "off"));
    // The image keeps the scale it was created with, so the screen facts can be put back before
    // the draw. They are shared state and would otherwise reach later tests.
    setScreenFacts(ScreenFacts{});
    g.drawScaledRegion(off.get(), 0, 0, 40, 20, 10, 10, 20, 10);
    // The scale counts as a whole 150 %: 10 becomes 15 and 20 becomes 30, without the half percent
    // that would give 15.05 and 30.1.
    EXPECT_EQ(source(r.getCommand(0, 0)), (Rect{15, 15, 30, 15}));
}

// A 64x32 picture whose chip table has 16x16 cells of one piece each: cell (row, col) cuts
// the picture at (col * 16, row * 16).
std::unique_ptr<Image> chipImage(Ary<Image>* pieces) {
    std::unique_ptr<Image> img(solidImage(64, 32));
    Bytes table;
    // The header holds cell width, cell height, columns and rows; the cells follow row by row.
    table.u8(16).u8(16).u8(3).u8(2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // One piece: a count of 1, then seven values: image slot (-1 for the picture itself),
            // offset x and y, source x and y, width and height.
            table.u8(1).s16(-1).s16(2).s16(3).s16(col * 16).s16(row * 16).s16(12).s16(10);
        }
    }
    std::unique_ptr<ByteArray> bytes(byteArray(table.data));
    img->loadChipTable(bytes.get(), pieces);
    return img;
}

TEST_F(GraphicsTest, ChipImagesDrawTheOneCellThatHoldsTheSource) {
    auto img = chipImage(nullptr);
    // 40 = 2 * 16 + 8 and 20 = 1 * 16 + 4, so the source picks column 2, row 1 and starts 8 and 4
    // pixels inside the cell.
    g.drawRegion(img.get(), 100, 100, 40, 20, 16, 16);
    ASSERT_EQ(r.getCommandCount(0), 1);
    const RenderObj* c = r.getCommand(0, 0);
    EXPECT_EQ(dest(c), (Rect{100 + 2 - 8, 100 + 3 - 4, 12, 10})); // row 1, column 2, less 8 and 4
    EXPECT_EQ(source(c), (Rect{32, 16, 12, 10}));
    EXPECT_FALSE(r.isClipOn());

    r.clear();
    g.drawRegion(img.get(), 100, 100, 40, 20, 8, 16); // narrower than a cell: clipped to 8 x 16
    // The piece would lie at (94, 99) with 12 x 10 pixels. The clip starts at (100, 100), so 106 -
    // 100 = 6 and 109 - 100 = 9 remain.
    EXPECT_EQ(dest(r.getCommand(0, 0)), (Rect{100, 100, 6, 9}));
    // The pop hands the base entry back as the clip.
    EXPECT_TRUE(r.isClipOn());
    EXPECT_EQ(r.getClipW(), 320);

    r.clear();
    g.setFlipMode(1); // mirrored inside the cell: 16 - 12 - 2
    g.drawRegion(img.get(), 0, 0, 0, 0, 16, 16);
    EXPECT_EQ(r.getCommand(0, 0)->x, 2);
    EXPECT_EQ(r.getCommand(0, 0)->flip, 1);
    g.setFlipMode(0);

    r.clear();
    // 48 / 16 = 3 is past columns 0 to 2, and below 40 / 16 = 2 is past rows 0 and 1.
    g.drawRegion(img.get(), 0, 0, 48, 0, 16, 16); // no such column
    g.drawRegion(img.get(), 0, 0, 0, 40, 16, 16); // no such row
    EXPECT_EQ(r.getCommandCount(0), 0);
}

TEST_F(GraphicsTest, RegionImagesMatchWholeRectanglesAndPiecesNameOtherImages) {
    Ary<Image> group(2);
    group.set(0, solidImage(8, 8));
    std::unique_ptr<Image> img(solidImage(32, 32));
    Bytes table;
    // A first byte of 0xFF marks a region table, and the next byte is the number of regions. Each
    // region gives its piece count, then x, y, width and height in single bytes, then its pieces.
    table.u8(0xFF).u8(2);
    table.u8(1).u8(0).u8(0).u8(20).u8(10).s16(-1).s16(1).s16(2).s16(0).s16(0).s16(5).s16(5);
    table.u8(2).u8(20).u8(0).u8(8).u8(8).s16(0).s16(0).s16(0).s16(1).s16(1).s16(4).s16(4);
    table.s16(1).s16(0).s16(0).s16(0).s16(0).s16(4).s16(4); // slot 1 of the group is empty
    std::unique_ptr<ByteArray> bytes(byteArray(table.data));
    img->loadChipTable(bytes.get(), &group);

    // Position and size must all agree: one row less than the region's 20 x 10 is already no
    // match.
    g.drawRegion(img.get(), 10, 10, 0, 0, 20, 9); // matches no region
    EXPECT_EQ(r.getCommandCount(0), 0);
    g.setFlipMode(2); // mirrored vertically within the region: 10 - 5 - 2
    g.drawRegion(img.get(), 10, 10, 0, 0, 20, 10);
    g.setFlipMode(0);
    ASSERT_EQ(r.getCommandCount(0), 1);
    // x is 10 + 1; y is 10 plus the mirrored offset 3.
    EXPECT_EQ(dest(r.getCommand(0, 0)), (Rect{11, 13, 5, 5}));
    g.drawRegion(img.get(), 0, 0, 20, 0, 8, 8);
    ASSERT_EQ(r.getCommandCount(0), 2); // the piece of the empty slot is left out
    EXPECT_EQ(r.getCommand(0, 1)->texture, group.get(0)->getTexture());
}

TEST_F(GraphicsTest, ChipTablesWithoutACellSizeDrawNothing) {
    std::unique_ptr<Image> img(solidImage(16, 16));
    Bytes table;
    // The cell does hold a piece, but its width is 0, so no column can be worked out from a source
    // x by division.
    table.u8(0).u8(16).u8(1).u8(1).u8(1).s16(-1).s16(0).s16(0).s16(0).s16(0).s16(4).s16(4);
    std::unique_ptr<ByteArray> bytes(byteArray(table.data));
    img->loadChipTable(bytes.get(), nullptr);
    g.drawRegion(img.get(), 0, 0, 0, 0, 16, 16);
    EXPECT_EQ(r.getCommandCount(0), 0);
}

TEST_F(GraphicsTest, DisposedContextsDoNothing) {
    g.dispose();
    EXPECT_TRUE(g.isDisposed());
    // The font is gone after dispose, so drawString has to stop before it needs one.
    EXPECT_EQ(g.getFont(), nullptr);
    EXPECT_EQ(g.getColor(), 0);
    g.fillRect(0, 0, 10, 10);
    g.clipRect(0, 0, 5, 5);
    g.drawString("x", 0, 0);
    EXPECT_EQ(r.getCommandCount(0), 0);
}

TEST_F(GraphicsTest, FillBackgroundTakesTheHostColour) {
    setBackgroundColorSource([] { return 0xFFFFFF; });
    g.fillBackground(0, 0, 10, 10);
    // The colour source is shared by all contexts, so it is taken out again before the checks; the
    // context keeps the colour it fetched.
    setBackgroundColorSource({});
    EXPECT_EQ(g.getColor(), 0xFFFFFF);
    EXPECT_EQ(r.getCommand(0, 0)->colour, 0xFFFFFF);
}

} // namespace
