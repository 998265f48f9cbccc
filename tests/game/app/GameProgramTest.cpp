#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDir.h"
#include "platform/Png.h"

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    const char* dir = std::getenv("PITWALL_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

// The colours the stand-in screens fill the view with.
constexpr uint32_t kBoot = 0x0099FF;
constexpr uint32_t kTitle = 0x203080;
constexpr uint32_t kRoom = 0x604020;

class GameProgramTest : public ::testing::Test {
  protected:
    // Runs the game headless on the built bundle with a screenshot of every
    // frame; the exit status.
    int run(const std::string& arguments) {
        const std::string command = buildDir() + "/pitwall --headless --bundle " + buildDir() +
                                    "/bundle --save-dir " + saves() + " --screenshot " + dir.path() +
                                    "/frame%d.png --screenshot-every 1 " + arguments + " > " + dir.path() +
                                    "/out.txt 2> " + dir.path() + "/err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string saves() const { return dir.path() + "/saves"; }
    // The view's colour at the left edge of frame n, where no stand-in box
    // lies, nor a menu.
    uint32_t viewColour(int frame) {
        platform::RgbaImage image;
        std::string error;
        EXPECT_TRUE(platform::readPng(dir.path() + "/frame" + std::to_string(frame) + ".png", image, error))
            << error;
        return image.width > 0 ? image.rgba(8, 300) >> 8 : 0;
    }
    std::vector<std::string> consoleLines() {
        std::ifstream in(dir.path() + "/err.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines of the error output other than the start-up's own timing and
    // the forms shown.
    std::string consoleErrors() {
        std::string text;
        for (const std::string& line : consoleLines())
            if (!std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms|form=[0-9]+")))
                text += line + "\n";
        return text;
    }

    TempDir dir;
};

TEST_F(GameProgramTest, TheGameLoadsTheBundleOnTheBootScreenThenShowsTheTitle) {
    ASSERT_EQ(run("--frames 6"), 0) << consoleErrors();
    // The form lines tell where the program is; the loading time comes
    // between them.
    std::vector<std::string> lines;
    for (const std::string& line : consoleLines())
        if (!std::regex_match(line, std::regex("system=[0-9]+"))) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << consoleErrors();
    EXPECT_EQ(lines[0], "form=0");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("load total=[0-9]+ms"))) << lines[1];
    EXPECT_EQ(lines[2], "form=1");

    // The boot screen: the loading picture on blue, the caption, no bar yet.
    platform::RgbaImage boot;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/frame2.png", boot, error)) << error;
    EXPECT_EQ(boot.rgba(8, 300) >> 8, kBoot);
    int picture = 0;
    for (int x = 40; x < 280; ++x)
        picture += (boot.rgba(x, 240) >> 8) != kBoot ? 1 : 0;
    EXPECT_GT(picture, 100) << "the loading picture";
    EXPECT_EQ(viewColour(4), kTitle);
    EXPECT_EQ(viewColour(6), kTitle);
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_0")) << "a first start saves the settings";
}

TEST_F(GameProgramTest, ABundleThatCannotBeLoadedEndsAHeadlessRunWithAFailure) {
    const std::string copy = dir.path() + "/bundle";
    fs::copy(buildDir() + "/bundle", copy, fs::copy_options::recursive);
    fs::remove(copy + "/road.dat");
    const std::string command = buildDir() + "/pitwall --headless --frames 20 --bundle " + copy + " --save-dir " +
                                saves() + " > /dev/null 2> " + dir.path() + "/err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_NE(consoleErrors().find("loading stopped at step 5 (road.dat)"), std::string::npos) << consoleErrors();
}

TEST_F(GameProgramTest, ANewGameSavedFromTheRoomAndBackToTheTitle) {
    // Taps in the view: select on the title, then on the new-game screen;
    // the room's left soft key saves, its right one opens the menu, whose
    // one row goes back to the title.
    std::ofstream(dir.path() + "/input.txt") << "5 tap 160 200\n"
                                                "10 tap 160 200\n"
                                                "15 tap 40 437\n"
                                                "20 tap 280 437\n"
                                                "25 tap 140 133\n";
    ASSERT_EQ(run("--frames 30 --input " + dir.path() + "/input.txt"), 0) << consoleErrors();
    EXPECT_EQ(viewColour(9), kTitle) << "the new-game screen lies over the title";
    EXPECT_EQ(viewColour(13), kRoom);
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_1")) << "saved in slot 0";
    EXPECT_EQ(viewColour(23), kRoom) << "the menu lies over the room";
    EXPECT_EQ(viewColour(30), kTitle);
    EXPECT_EQ(consoleErrors(), "");
}

} // namespace
