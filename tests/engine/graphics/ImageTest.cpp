/*
 * Checks the sizes an image reports and the chip tables it reads. An image may be known by name
 * only, be an offscreen target or come from decoded picture bytes, and its texture and graphics
 * context differ accordingly. Tables are written byte by byte, parsed by loadChipTable and
 * compared through the getters, including what remains after a damaged table.
 */
#include "engine/EngineTestSupport.h"

#include "core/ByteArrayInputStream.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ScreenFacts.h"

#include <memory>

namespace {

using namespace enginetest;

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override { beginFrame(); }
};

// The bytes are freed on return, so the tables checked afterwards must have been copied into the
// image. The piece list is different: the image holds the caller's pointer, so the list must stay
// alive while it is used.
void readTable(Image& img, const Bytes& bytes, Ary<Image>* pieces) {
    std::unique_ptr<ByteArray> data(byteArray(bytes.data));
    img.loadChipTable(data.get(), pieces);
}

TEST_F(ImageTest, ByNameImagesAreDesignSized) {
    Image img("frame");
    EXPECT_EQ(img.getWidth(), 240);
    EXPECT_EQ(img.getHeight(), 240);
    EXPECT_EQ(img.getScale(), 100);
    EXPECT_EQ(img.getGraphics(), nullptr);
    EXPECT_EQ(img.getName().text, "frame");
}

TEST_F(ImageTest, DisplayScaledOffscreenImagesKeepTheirLogicalSize) {
    std::unique_ptr<Image> plain(Image::createImage(120, 80, "plain"));
    // Render targets grow to a power of two: 120 becomes 128.
    EXPECT_EQ(plain->getTexture()->getWidth(), 128);
    EXPECT_EQ(plain->getScale(), 100);
    ASSERT_NE(plain->getGraphics(), nullptr);
    EXPECT_EQ(plain->getGraphics()->getRenderer(), plain->getTexture()->getRenderer());

    // 133 %: 159 x 106 is asked for, a 256 x 128 render target comes back.
    std::unique_ptr<Image> scaled(Image::createImage(120, 80, true, "scaled"));
    EXPECT_EQ(scaled->getTexture()->getWidth(), 256);
    EXPECT_EQ(scaled->getTexture()->getHeight(), 128);
    EXPECT_EQ(scaled->getScale(), 133);
    // The logical size stays as asked, although neither 256 nor 159 divided by the scale would
    // give it exactly: 159 * 100 / 133 is only 119.5.
    EXPECT_EQ(scaled->getWidth(), 120);
    EXPECT_EQ(scaled->getHeight(), 80);
    EXPECT_EQ(scaled->getTexture()->getName().text, "scaled");
    Graphics* g = scaled->getGraphics();
    EXPECT_EQ(g->getScale(), 133);
    EXPECT_EQ(g->getScreenWidth(), 120);

    // A decoded picture's context has no renderer and draws nothing.
    std::unique_ptr<ByteArray> png(byteArray(pngBytes(picture(3, 2, 0xFFFFFFFF))));
    std::unique_ptr<Image> decoded(Image::createImage(png.get(), "p"));
    EXPECT_EQ(decoded->getWidth(), 3);
    EXPECT_TRUE(decoded->getGraphics()->isDisposed());

    // Disposing drops both the texture and the context, and the size falls to 0.
    scaled->dispose();
    EXPECT_EQ(scaled->getTexture(), nullptr);
    EXPECT_EQ(scaled->getWidth(), 0);
    EXPECT_EQ(scaled->getGraphics(), nullptr);
}

TEST_F(ImageTest, ChipGridTables) {
    Image img("chips");
    // Cell 4 (row 1, column 1) holds two pieces, the others none.
    Bytes full;
    full.u8(16).u8(16).u8(3).u8(2);
    for (int cell = 0; cell < 6; ++cell) {
        full.u8(cell == 4 ? 2 : 0);
        if (cell == 4) {
            // Two pieces of seven values each, -1 to 12, so a value read out of order shows up at
            // once.
            for (int v = 0; v < 14; ++v)
                full.s16(v - 1);
        }
    }
    readTable(img, full, nullptr);
    ASSERT_EQ(img.getChipTable().size(), 2u);
    EXPECT_EQ(img.getChipTable()[0].size(), 3u);
    EXPECT_EQ(img.getChipWidth(), 16);
    EXPECT_EQ(img.getChipHeight(), 16);
    EXPECT_TRUE(img.getRegionTable().empty());
    const Image::Cell& cell = img.getChipTable()[1][1];
    ASSERT_EQ(cell.size(), 14u);
    EXPECT_EQ(cell[0], -1);
    EXPECT_EQ(cell[13], 12);
}

TEST_F(ImageTest, RegionTablesReadUnsignedRectangles) {
    Ary<Image> group(1);
    Image img("regions");
    Bytes table;
    table.u8(0xFF).u8(2);
    // A region without pieces. Its x and y lie above 127 on purpose: read as signed bytes, 200 and
    // 255 would become -56 and -1.
    table.u8(0).u8(200).u8(255).u8(1).u8(2);
    table.u8(1).u8(0).u8(0).u8(8).u8(8).s16(0).s16(0).s16(0).s16(0).s16(0).s16(8).s16(8);
    readTable(img, table, &group);
    // A region table has no common cell size, which -1 stands for.
    EXPECT_EQ(img.getChipWidth(), -1);
    EXPECT_EQ(img.getChipHeight(), -1);
    ASSERT_EQ(img.getRegionTable().size(), 2u);
    EXPECT_EQ(img.getRegionTable()[0][0], 200);
    EXPECT_EQ(img.getRegionTable()[0][1], 255);
    // The pieces of all regions share row 0 of the chip table, with the region's index as the
    // column.
    EXPECT_EQ(img.getChipTable().at(0).at(1).size(), 7u);
    EXPECT_EQ(img.getPieceImages(), &group);

    // A later table read without a piece list keeps the one attached earlier.
    Bytes grid;
    grid.u8(8).u8(8).u8(1).u8(1).u8(0);
    readTable(img, grid, nullptr);
    EXPECT_EQ(img.getPieceImages(), &group);
    EXPECT_TRUE(img.getRegionTable().empty());
}

TEST_F(ImageTest, DamagedTablesFailWithATextAndKeepWhatWasRead) {
    Image img("bad");
    Bytes tooMany;
    // Announces 200 regions and ends without a single one.
    tooMany.u8(0xFF).u8(200);
    std::unique_ptr<ByteArray> data(byteArray(tooMany.data));
    EXPECT_THROW(img.loadChipTable(data.get(), nullptr), std::string);

    Bytes shortTable;
    // Two columns, one row. The first cell is complete; the second announces a piece but stops
    // after the first of its seven values. The reader must throw and still leave the first cell in
    // place.
    shortTable.u8(16).u8(16).u8(2).u8(1).u8(1).s16(-1).s16(0).s16(0).s16(0).s16(0).s16(4).s16(4).u8(1).s16(
        -1);
    std::unique_ptr<ByteArray> cut(byteArray(shortTable.data));
    EXPECT_THROW(img.loadChipTable(cut.get(), nullptr), std::string);
    ASSERT_EQ(img.getChipTable().size(), 1u);
    EXPECT_EQ(img.getChipTable()[0][0].size(), 7u);
}

} // namespace
