#include <gtest/gtest.h>
#include <unistd.h>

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
        dir_ = fs::temp_directory_path() / ("pw-png-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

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
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(bytes(file("a.png")), bytes(file("b.png")));
    EXPECT_EQ(bytes(file("a.png")).find("tIME"), std::string::npos);
}

TEST_F(PngFiles, FailuresSayWhichFile) {
    std::string error;
    EXPECT_FALSE(writePng(file("no/such/folder/x.png"), pattern(), error));
    EXPECT_NE(error.find("no/such/folder/x.png"), std::string::npos) << error;
    EXPECT_FALSE(writePng(file("empty.png"), RgbaImage{}, error));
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
    EXPECT_FALSE(decodePng(bytes.data(), bytes.size() / 2, back, error));
    // A side past the limit is refused before any pixel memory is taken.
    std::vector<uint8_t> wide;
    ASSERT_TRUE(encodePng(RgbaImage(kMaxPngSide + 1, 1), wide, error)) << error;
    EXPECT_FALSE(decodePng(wide.data(), wide.size(), back, error));
    EXPECT_NE(error.find("8193x1"), std::string::npos) << error;
    EXPECT_FALSE(encodePng(RgbaImage{}, bytes, error));
}

TEST(ScreenshotPattern, HoldsExactlyOneFrameNumber) {
    std::string error;
    EXPECT_TRUE(isScreenshotPattern("out/frame-%d.png", error));
    EXPECT_TRUE(isScreenshotPattern("%d", error));
    for (const char* bad :
         {"frame.png", "frame-%s.png", "%d-%d.png", "%d%%.png", "100%-%d.png", "%n%d", "frame-%"}) {
        EXPECT_FALSE(isScreenshotPattern(bad, error)) << bad;
    }
    EXPECT_EQ(screenshotFileName("shots/f%d.png", 120), "shots/f120.png");
    EXPECT_EQ(screenshotFileName("%d", 7), "7");
}

TEST_F(PngFiles, TheLastFrameIsWrittenAtTheEnd) {
    ScreenshotWriter writer(file("last.png"), 0);
    int reads = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        writer.framePresented(frame, [&] {
            ++reads;
            RgbaImage image(1, 1);
            image.pixels = {static_cast<uint8_t>(frame), 0, 0, 255};
            return image;
        });
    }
    EXPECT_FALSE(fs::exists(file("last.png")));
    ASSERT_TRUE(writer.finish()) << writer.error();
    RgbaImage back;
    std::string error;
    ASSERT_TRUE(readPng(file("last.png"), back, error)) << error;
    EXPECT_EQ(back.pixels[0], 3);

    ScreenshotWriter nothingShown(file("none.png"), 0);
    EXPECT_FALSE(nothingShown.finish());
    EXPECT_NE(nothingShown.error().find("none.png"), std::string::npos);
    ScreenshotWriter unwritable(file("no/dir/%d.png"), 1);
    unwritable.framePresented(1, [] { return RgbaImage(1, 1); });
    EXPECT_FALSE(unwritable.finish());
}

} // namespace
} // namespace platform
