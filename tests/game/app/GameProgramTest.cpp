#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/TempDir.h"
#include "core/UserDefaults.h"
#include "game/data/GameInt.h"
#include "platform/Png.h"

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    const char* dir = std::getenv("PITWALL_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

// The colours the screens fill the view with: the boot screen, the band at
// the top of the title scene.
constexpr uint32_t kBoot = 0x0099FF;
constexpr uint32_t kTitleBand = 0x0B2A4A;
// The save record of slot 0.
constexpr int kSlot0Record = 1;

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
    // The colour at (x, y) of frame n.
    uint32_t colourAt(int frame, int x, int y) {
        platform::RgbaImage image;
        std::string error;
        EXPECT_TRUE(platform::readPng(dir.path() + "/frame" + std::to_string(frame) + ".png", image, error))
            << error;
        return image.width > 0 ? image.rgba(x, y) >> 8 : 0;
    }
    // The room paints its status bar across the top, where the title scene
    // shows its band.
    bool showsTheRoom(int frame) { return colourAt(frame, 160, 26) != kTitleBand; }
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
    EXPECT_EQ(colourAt(6, 160, 26), kTitleBand);
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_0")) << "a first start saves the settings";
}

TEST_F(GameProgramTest, ABundleThatCannotBeLoadedEndsAHeadlessRunWithAFailure) {
    const std::string copy = dir.path() + "/bundle";
    fs::copy(buildDir() + "/bundle", copy, fs::copy_options::recursive);
    fs::remove(copy + "/road.dat");
    const std::string command = buildDir() + "/pitwall --headless --frames 20 --bundle " + copy +
                                " --save-dir " + saves() + " > /dev/null 2> " + dir.path() + "/err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_NE(consoleErrors().find("loading stopped at step 5 (road.dat)"), std::string::npos)
        << consoleErrors();
}

TEST_F(GameProgramTest, ANewGameSavedFromTheRoomThenLoadedFromTheTitle) {
    // Taps in the view: "スタート", the empty save row of slot 1, the
    // new-game screen; the room's left soft key saves, its right one opens
    // the menu, whose row goes back to the title; "スタート" again, the save
    // row, now with data, and the slot menu's "続きから".
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 160 200\n"
                                                "26 tap 40 437\n"
                                                "30 tap 280 437\n"
                                                "34 tap 140 133\n"
                                                "40 tap 260 310\n"
                                                "46 tap 160 260\n"
                                                "52 tap 230 287\n";
    ASSERT_EQ(run("--frames 60 --input " + dir.path() + "/input.txt"), 0) << consoleErrors();
    std::vector<std::string> forms;
    for (const std::string& line : consoleLines())
        if (std::regex_match(line, std::regex("form=[0-9]+"))) forms.push_back(line);
    // Boot, title, new game, room, save, title, slot menu, room.
    EXPECT_EQ(forms, (std::vector<std::string>{"form=0", "form=1", "form=5", "form=2", "form=5", "form=1",
                                               "form=5", "form=2"}));
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_1")) << "saved in slot 0";
    EXPECT_EQ(colourAt(12, 160, 26), kTitleBand) << "the slot window over the title scene";
    EXPECT_TRUE(showsTheRoom(24));
    EXPECT_TRUE(showsTheRoom(58)) << "the slot loaded";
    EXPECT_EQ(consoleErrors(), "");
}

TEST_F(GameProgramTest, TheHighScorePageFromTheTitle) {
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 333\n";
    ASSERT_EQ(run("--frames 14 --input " + dir.path() + "/input.txt"), 0) << consoleErrors();
    std::vector<std::string> forms;
    for (const std::string& line : consoleLines())
        if (std::regex_match(line, std::regex("form=[0-9]+"))) forms.push_back(line);
    EXPECT_EQ(forms, (std::vector<std::string>{"form=0", "form=1", "form=4"}));
    EXPECT_EQ(colourAt(14, 160, 26), kTitleBand) << "the page lies over the title";
    EXPECT_EQ(consoleErrors(), "");
}

TEST_F(GameProgramTest, ANewGameRunsAYearInTheRoomOnTheExecutable) {
    // A new game from the title, saved in slot 0 from the room at once.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 160 200\n"
                                                "26 tap 40 437\n";
    ASSERT_EQ(run("--frames 30 --input " + dir.path() + "/input.txt"), 0) << consoleErrors();
    // Its speed setting turned to two room steps a frame, read and written
    // back with the game's own record store.
    setSaveFolder(saves());
    setStandardUserDefaults(nullptr);
    {
        Property game;
        // The reading stream owns the record's bytes.
        game.load(RecordStore::loadRecord(0, kSlot0Record));
        ASSERT_GT(game.ints.size(), static_cast<size_t>(GameInt::RACE_SPEED));
        game.ints[GameInt::RACE_SPEED] = 1;
        std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
        ASSERT_TRUE(store->setRecord(kSlot0Record, game.toBytes()));
        store->closeRecordStore();
    }
    setStandardUserDefaults(nullptr);

    // Loaded from the title ("続きから"), then a year of room steps, traced
    // on the console.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 230 287\n";
    const std::string command = buildDir() +
                                "/pitwall --headless --lang ja --trace-room --frames 4860 --bundle " +
                                buildDir() + "/bundle --save-dir " + saves() + " --input " + dir.path() +
                                "/input.txt > /dev/null 2> " + dir.path() + "/err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << consoleErrors();

    struct Step {
        int year, month, week, tick;
        long long money, monthBalance, yearBalance;
        int autosave;
    };
    const std::regex traced("room ([0-9]+),([0-9]+),([0-9]+),([0-9]+) money=(-?[0-9]+) ledgers=(-?[0-9]+) "
                            "(-?[0-9]+) autosave=(-?[0-9]+)");
    std::vector<Step> steps;
    std::vector<std::string> others;
    std::set<std::string> notices;
    bool rescued = false;
    for (const std::string& line : consoleLines()) {
        std::smatch m;
        if (std::regex_match(line, m, traced)) {
            steps.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                             std::stoll(m[5]), std::stoll(m[6]), std::stoll(m[7]), std::stoi(m[8])});
        } else if (line.rfind("notice ", 0) == 0) {
            // The notices queued, as the trace names them; the text layout
            // echoes them when they are painted.
            notices.insert(line.substr(7));
            rescued = rescued || line.find("臨時収入") != std::string::npos;
        } else if (notices.count(line) == 0 &&
                   !std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms|form=[0-9]+"))) {
            others.push_back(line);
        }
    }
    EXPECT_TRUE(others.empty()) << others.front();
    ASSERT_GT(steps.size(), 48u * 200u) << "a year of steps";

    auto stamp = [](const Step& s) { return s.year * 10000 + s.month * 100 + s.week; };
    const int start = stamp(steps.front());
    int weeks = 0;
    int paydays = 0;
    // Money before the first step: the first step's, less what its ledgers say it booked.
    for (size_t i = 1; i < steps.size() && stamp(steps[i - 1]) < start + 10000; ++i) {
        const Step& was = steps[i - 1];
        const Step& now = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        const bool weekChanged = stamp(now) != stamp(was);
        ASSERT_EQ(now.tick, weekChanged ? 0 : was.tick + 432) << "432 ticks a step";
        if (weekChanged) {
            ++weeks;
            EXPECT_EQ(now.autosave, stamp(was)) << "the autosave holds the week just completed";
            const int expected = was.week < 3     ? stamp(was) + 1
                                 : was.month < 11 ? was.year * 10000 + (was.month + 1) * 100
                                                  : (was.year + 1) * 10000;
            EXPECT_EQ(stamp(now), expected);
        }
        if (now.money != was.money) {
            // The monthly ledger starts again at a month change; the yearly
            // one at a year change.
            const long long ledgerMove =
                now.month != was.month ? now.monthBalance : now.monthBalance - was.monthBalance;
            EXPECT_EQ(now.money - was.money, ledgerMove) << "money moves only through the ledgers";
            const bool payday = now.week == 0 && was.tick <= 25199 && now.tick > 25199;
            EXPECT_TRUE(payday || rescued) << "money moved on no payday";
            paydays += payday ? 1 : 0;
        }
    }
    EXPECT_EQ(weeks, 48);
    EXPECT_EQ(paydays, 12);
}

} // namespace
