#include "engine/EngineTestSupport.h"

#include "engine/gl/TextEngine.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The installed face, measured and drawn by FreeType itself.
class FreeTypeTextTest : public ::testing::Test {
  protected:
    TextEngine& engine = freeTypeTextEngine();

    struct Extent {
        int left = 1 << 20, right = -1, lowestRow = 1 << 20, highestRow = -1;
        bool premultipliedWhite = true;
    };
    Extent raster(const std::string& text, int px, int w, int h) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
        engine.rasterise(text, px, pixels.data(), w, h);
        Extent e;
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(row) * w + x) * 4];
                if (p[3] == 0) continue;
                e.premultipliedWhite = e.premultipliedWhite && p[0] == p[3] && p[1] == p[3] && p[2] == p[3];
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.lowestRow = std::min(e.lowestRow, row);
                e.highestRow = std::max(e.highestRow, row);
            }
        }
        return e;
    }
};

TEST_F(FreeTypeTextTest, TheFaceCoversKana) {
    const TextFaceInfo info = textFaceInfo();
    ASSERT_TRUE(info.loaded);
    EXPECT_TRUE(info.coversKana) << info.file;
    EXPECT_GT(engine.measure("あア", 16), 16.0f);
}

// The face is read from its file as glyphs need it: none of the file is mapped into the
// process, where every page a glyph came from would stay resident.
TEST_F(FreeTypeTextTest, TheFaceFileIsReadNotMapped) {
    const TextFaceInfo info = textFaceInfo();
    ASSERT_TRUE(info.loaded);
    raster("ピットウォール Pitwall", 16, 256, 32);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        EXPECT_EQ(line.find(info.file), std::string::npos) << line;
}

TEST_F(FreeTypeTextTest, MeasuringAgreesWithDrawing) {
    for (const char* text : {"WWW", "Pitwall 2010", "ピットウォール"}) {
        const float width = engine.measure(text, 16);
        const Extent e = raster(text, 16, 256, 32);
        ASSERT_GE(e.right, 0) << text;
        EXPECT_TRUE(e.premultipliedWhite) << text;
        EXPECT_LE(e.right, static_cast<int>(width) + 1) << text;
        EXPECT_GE(e.right, static_cast<int>(width) - 4) << text;
    }
    EXPECT_EQ(engine.measure("\n\t", 16), 0);
    EXPECT_NEAR(engine.measure("ab", 24), engine.measure("a", 24) + engine.measure("b", 24), 0.01);
}

TEST_F(FreeTypeTextTest, TheTopOfTheTextIsInTheLastRows) {
    const Extent top = raster("T", 16, 32, 32);    // a bar at the top
    const Extent bottom = raster("_", 16, 32, 32); // a bar at the bottom
    EXPECT_GT(top.highestRow, bottom.highestRow);
    EXPECT_GE(top.highestRow, 32 - 20); // inside the 16 + 4 rows the renderer shows
    EXPECT_GE(bottom.lowestRow, 32 - 20);
    const Extent nothing = raster("", 16, 32, 32);
    EXPECT_EQ(nothing.right, -1);
}

} // namespace
