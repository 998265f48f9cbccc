#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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
    uint32_t viewColour(int frame) { return colourAt(frame, 8, 300); }
    // The colour at (x, y) of frame n.
    uint32_t colourAt(int frame, int x, int y) {
        platform::RgbaImage image;
        std::string error;
        EXPECT_TRUE(platform::readPng(dir.path() + "/frame" + std::to_string(frame) + ".png", image, error))
            << error;
        return image.width > 0 ? image.rgba(x, y) >> 8 : 0;
    }
    // The room paints its status bar across the top, where the title's
    // stand-in shows its plain colour.
    bool showsTheRoom(int frame) { return colourAt(frame, 160, 20) != kTitle; }
    // The lines of the error output other than the start-up's own timing.
    std::string consoleErrors() {
        std::ifstream in(dir.path() + "/err.txt");
        std::string text;
        for (std::string line; std::getline(in, line);)
            // Until the boot loader reads the tables the room finds no events
            // and says so for each one it waits for.
            if (!std::regex_match(line, std::regex("system=[0-9]+")) &&
                !std::regex_match(line, std::regex("room: event [0-9]+ is not in the events table")))
                text += line + "\n";
        return text;
    }

    TempDir dir;
};

TEST_F(GameProgramTest, TheGameShowsTheBootFormThenTheTitle) {
    ASSERT_EQ(run("--frames 6"), 0) << consoleErrors();
    EXPECT_EQ(viewColour(2), kBoot);
    EXPECT_EQ(viewColour(3), kTitle);
    EXPECT_EQ(viewColour(6), kTitle);
    EXPECT_EQ(consoleErrors(), "");
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_0")) << "a first start saves the settings";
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
    EXPECT_TRUE(showsTheRoom(13));
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_1")) << "saved in slot 0";
    EXPECT_TRUE(showsTheRoom(23)) << "the menu lies over the room";
    EXPECT_EQ(viewColour(30), kTitle);
    EXPECT_EQ(consoleErrors(), "");
}

} // namespace
