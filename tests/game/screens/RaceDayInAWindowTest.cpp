// The race day in a window: a case of the race screens' tests run again by
// their program in a window under a virtual display. A program of its own,
// whose one case runs in processes of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "RaceFixture.h"
#include "platform/Png.h"

namespace {

using racefixture::kShotsVariable;

// The race day from the room by taps again, in a window under a virtual
// display: the race screens' test run by their program under xvfb-run, with the
// screenshots of its moments in the build folder's
// tests/game/screens/window (qualifying, race, results, podium).
TEST(RaceDayInAWindow, RunsUnderAVirtualDisplayWithScreenshotsOfItsMoments) {
    if (std::getenv(kShotsVariable) != nullptr) GTEST_SKIP() << "the run inside the display";
    if (std::system("command -v xvfb-run > /dev/null && command -v import > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run and ImageMagick's import are needed for the window run";
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path dir = std::filesystem::path(build) / "tests/game/screens/window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string self = (std::filesystem::path(build) / "tests/game/screens/racescreen_test").string();
    const std::string command =
        std::string("PITWALL_TEST_WINDOW=1 ") + kShotsVariable + "=" + dir.string() +
        " xvfb-run -a -s '-screen 0 320x480x24' " + self +
        " --gtest_filter=RaceFormTest.ARaceDayFromTheRoomToItsResultsAndBackTurnedByTaps > " +
        (dir / "run.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "run.txt");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    for (const char* name : {"qualifying", "race", "results", "podium"}) {
        platform::RgbaImage shot;
        std::string error;
        ASSERT_TRUE(platform::readPng((dir / (std::string(name) + ".png")).string(), shot, error))
            << name << error;
        EXPECT_EQ(shot.width, 320) << name;
        EXPECT_EQ(shot.height, 480) << name;
        // The window shows the game: no blank screen.
        std::set<uint32_t> colours;
        for (int y = 0; y < shot.height; y += 8)
            for (int x = 0; x < shot.width; x += 8)
                colours.insert(shot.rgba(x, y));
        EXPECT_GT(colours.size(), 20u) << name;
    }
}

} // namespace
