/*
 * Checks PNG writing and reading, in files and in memory, and the screenshot writer built around
 * them. A small known picture goes through an encoder and back and is compared byte by byte, while
 * damaged, empty, oversized or unwritable input must be refused with a false result. The bottom-up
 * decoder is measured against the ordinary one, whose rows run from the top. Tests that touch the
 * disk use the PngFiles fixture, which gives them a folder of their own and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Png.h"
#include "platform/Screenshots.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PngFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Within one program the tests follow one another and can share the name.
        dir_ = fs::temp_directory_path() / ("pw-png-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make a default istreambuf_iterator, which is the end of the stream. A
        // file that cannot be opened therefore reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

// A 3 by 2 picture whose pixels all differ, so that swapped rows, columns or channels show up.
// Pixel (1, 1), for example, is 100, 200, 7 with alpha 0. The largest products, 2 * 100 and 1 *
// 200, still fit in a byte.
RgbaImage pattern() {
    RgbaImage image(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 100);
            p[1] = static_cast<uint8_t>(y * 200);
            p[2] = 7;
            p[3] = static_cast<uint8_t>(x == 1 ? 0 : 255); // a transparent pixel keeps its colour
        }
    }
    return image;
}

TEST_F(PngFiles, RoundTripKeepsEveryByteAndTheSameImageGivesTheSameFile) {
    RgbaImage image = pattern();
    std::string error;
    ASSERT_TRUE(writePng(file("a.png"), image, error)) << error;
    ASSERT_TRUE(writePng(file("b.png"), image, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(readPng(file("a.png"), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    // Includes the colour under the transparent pixels, which would be lost if alpha were
    // multiplied in on the way.
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(bytes(file("a.png")), bytes(file("b.png")));
    // tIME is the PNG chunk for the modification time. Two files written within the same second
    // could match even with it, so its absence is checked by itself.
    EXPECT_EQ(bytes(file("a.png")).find("tIME"), std::string::npos);
}

TEST_F(PngFiles, FailuresSayWhichFile) {
    std::string error;
    EXPECT_FALSE(writePng(file("no/such/folder/x.png"), pattern(), error));
    EXPECT_NE(error.find("no/such/folder/x.png"), std::string::npos) << error;
    // A picture without pixels cannot be written.
    EXPECT_FALSE(writePng(file("empty.png"), RgbaImage{}, error));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // readPng opens the file.
    std::ofstream(file("text.png")) << "not a picture";
    RgbaImage image;
    EXPECT_FALSE(readPng(file("text.png"), image, error));
    EXPECT_NE(error.find("text.png"), std::string::npos) << error;
    EXPECT_FALSE(readPng(file("missing.png"), image, error));
}

TEST(PngMemory, EncodeDecodeRoundTripAndRefusals) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodePng(pattern(), bytes, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, pattern().pixels);

    const std::string junk = "not a picture";
    EXPECT_FALSE(decodePng(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), back, error));
    EXPECT_FALSE(decodePng(nullptr, 0, back, error));
    // Half of a valid file: the signature and header are right, but the data stops early.
    EXPECT_FALSE(decodePng(bytes.data(), bytes.size() / 2, back, error));
    // A side past the limit is refused before any pixel memory is taken.
    std::vector<uint8_t> wide;
    // Encoding has no such limit, which is how the test gets a picture one pixel too wide. The
    // message names 8193x1, so a side of 8192 is the largest that decodes.
    ASSERT_TRUE(encodePng(RgbaImage(kMaxPngSide + 1, 1), wide, error)) << error;
    EXPECT_FALSE(decodePng(wide.data(), wide.size(), back, error));
    EXPECT_NE(error.find("8193x1"), std::string::npos) << error;
    EXPECT_FALSE(encodePng(RgbaImage{}, bytes, error));
}

// GL's row order, for the RGBA pictures the bundle holds (read straight) and for other kinds
// (through the converting reader): the rows of decodePng, last row first.
TEST(PngMemory, BottomUpDecodingGivesTheRowsInGLOrder) {
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(encodePng(pattern(), rgba, error)) << error;
    png_image gray;
    // libpng wants the whole structure zeroed, with the version set, before its simplified API is
    // used.
    std::memset(&gray, 0, sizeof gray);
    gray.version = PNG_IMAGE_VERSION;
    gray.width = 3;
    gray.height = 2;
    gray.format = PNG_FORMAT_GRAY;
    const uint8_t levels[6] = {0, 90, 180, 30, 120, 250};
    std::vector<uint8_t> grayPng(1024);
    // Goes in as the room in the buffer and comes back as the bytes written, hence the resize
    // below.
    png_alloc_size_t graySize = grayPng.size();
    // One byte for each of the six pixels; a row stride of 0 tells libpng that the rows are
    // packed.
    ASSERT_TRUE(png_image_write_to_memory(&gray, grayPng.data(), &graySize, 0, levels, 0, nullptr));
    grayPng.resize(graySize);
    for (const std::vector<uint8_t>* png : {&rgba, &grayPng}) {
        RgbaImage top;
        ASSERT_TRUE(decodePng(png->data(), png->size(), top, error)) << error;
        // Too small and filled with other values, so the decoder has to set the size itself and
        // leave nothing old behind.
        std::vector<uint8_t> pixels(5, 9); // a buffer used before
        int w = 0, h = 0;
        for (bool skip : {false, true}) {
            ASSERT_TRUE(decodePngBottomUp(png->data(), png->size(), pixels, w, h, error, skip)) << error;
            ASSERT_EQ(w, 3);
            ASSERT_EQ(h, 2);
            ASSERT_EQ(pixels.size(), 24u);
            // A row is 3 pixels of 4 bytes, 12 in all. The first 12 bytes must equal bytes 12 to
            // 23 of the top-down picture, its last row, and the other half its first row.
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 12, top.pixels.begin() + 12));
            EXPECT_TRUE(std::equal(pixels.begin() + 12, pixels.end(), top.pixels.begin()));
        }
    }
    // A damaged chunk checksum is found, unless the bytes are known to be whole.
    std::vector<uint8_t> damaged = rgba;
    // The signature takes 8 bytes, the chunk's length and type 8 more and the IHDR data 13, so
    // index 29 is the first checksum byte. The header data itself stays intact, which is why
    // decoding works once the check is skipped.
    damaged[8 + 8 + 13] ^= 0xFF; // the IHDR chunk's CRC
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(decodePngBottomUp(damaged.data(), damaged.size(), pixels, w, h, error, false));
    EXPECT_NE(error.find("cannot decode the picture"), std::string::npos) << error;
    EXPECT_TRUE(decodePngBottomUp(damaged.data(), damaged.size(), pixels, w, h, error, true)) << error;
    // Bytes that end early fail either way.
    for (bool skip : {false, true})
        EXPECT_FALSE(decodePngBottomUp(rgba.data(), rgba.size() / 2, pixels, w, h, error, skip));
}

TEST(ScreenshotPattern, HoldsExactlyOneFrameNumber) {
    std::string error;
    EXPECT_TRUE(isScreenshotPattern("out/frame-%d.png", error));
    EXPECT_TRUE(isScreenshotPattern("%d", error));
    // Anything beside the one %d is refused, even %%, which printf would accept, and a lone % at
    // the end.
    for (const char* bad :
         {"frame.png", "frame-%s.png", "%d-%d.png", "%d%%.png", "100%-%d.png", "%n%d", "frame-%"}) {
        EXPECT_FALSE(isScreenshotPattern(bad, error)) << bad;
    }
    EXPECT_EQ(screenshotFileName("shots/f%d.png", 120), "shots/f120.png");
    EXPECT_EQ(screenshotFileName("%d", 7), "7");
}

TEST_F(PngFiles, TheLastFrameIsWrittenAtTheEnd) {
    // With 0 as the interval no frame is saved on its way; the last one presented is written by
    // finish.
    ScreenshotWriter writer(file("last.png"), 0);
    int reads = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        writer.framePresented(frame, [&](RgbaImage& image) {
            ++reads;
            image = RgbaImage(1, 1);
            // The frame number goes into the red byte, so the file shows which frame it came from.
            image.pixels = {static_cast<uint8_t>(frame), 0, 0, 255};
        });
    }
    EXPECT_FALSE(fs::exists(file("last.png")));
    ASSERT_TRUE(writer.finish()) << writer.error();
    RgbaImage back;
    std::string error;
    ASSERT_TRUE(readPng(file("last.png"), back, error)) << error;
    EXPECT_EQ(back.pixels[0], 3);

    // If no frame was presented, finish fails and still names the file.
    ScreenshotWriter nothingShown(file("none.png"), 0);
    EXPECT_FALSE(nothingShown.finish());
    EXPECT_NE(nothingShown.error().find("none.png"), std::string::npos);
    // An interval of 1 makes frame 1 due at once, but the folder does not exist. The caller learns
    // of the failure from finish.
    ScreenshotWriter unwritable(file("no/dir/%d.png"), 1);
    unwritable.framePresented(1, [](RgbaImage& image) { image = RgbaImage(1, 1); });
    EXPECT_FALSE(unwritable.finish());
}

} // namespace
} // namespace platform
