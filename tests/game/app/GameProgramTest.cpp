#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "SavedRecords.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/SaveFolderLock.h"
#include "core/UserDefaults.h"
#include "game/data/GameInt.h"
#include "platform/Png.h"

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    return ProgramRun::buildDir();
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
    // frame, or of every `every`th (the frames a test looks at); the exit status.
    int run(const std::string& arguments, int every = 1) {
        return dir.run(saves(), "--screenshot " + dir.path() + "/frame%d.png --screenshot-every " +
                                    std::to_string(every) + " " + arguments);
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
    std::vector<std::string> consoleLines() { return dir.consoleLines(); }
    std::string consoleErrors() { return dir.consoleErrors(); }

    // The run's folder: its console, screenshots and scripts.
    ProgramRun dir;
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

TEST_F(GameProgramTest, ASecondRunOnTheSameSaveFolderIsTurnedAway) {
    // This process holds the folder as a running game does.
    SaveFolderLock running;
    std::string why;
    ASSERT_TRUE(running.acquire(saves(), why)) << why;
    EXPECT_EQ(run("--frames 3"), 1);
    const std::vector<std::string> lines = consoleLines();
    ASSERT_EQ(lines.size(), 1u) << consoleErrors();
    EXPECT_EQ(lines[0], "pitwall: the save folder " + saves() +
                            "/ is in use by another run of the game (process " + std::to_string(::getpid()) +
                            "); a second run needs a save folder of its own (--save-dir)");
    EXPECT_FALSE(fs::exists(saves() + "/SAVE_0")) << "nothing was written";
    // A run that only reads may share it.
    EXPECT_EQ(run("--demo-form report --frames 3"), 0) << consoleErrors();

    running.release();
    EXPECT_EQ(run("--frames 3"), 0) << consoleErrors();
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_0"));
}

// A copy of the built bundle with one file changed; its checksum in the key
// file follows the change when asked to, so that only the content is wrong.
class DamagedBundleTest : public GameProgramTest {
  protected:
    std::string copyBundle() {
        const std::string copy = dir.path() + "/bundle";
        fs::copy(buildDir() + "/bundle", copy, fs::copy_options::recursive);
        return copy;
    }
    void replace(const std::string& bundle, const std::string& file, const std::string& bytes,
                 bool newChecksum) {
        std::ofstream(bundle + "/" + file, std::ios::binary | std::ios::trunc) << bytes;
        if (!newChecksum) return;
        std::ifstream in(bundle + "/keys.bin", std::ios::binary);
        const std::vector<char> stored((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        BundleKeys keys;
        std::string error;
        ASSERT_TRUE(decodeBundleKeys(stored, keys, error)) << error;
        const long long name = crc32Of(std::vector<char>(file.begin(), file.end()));
        bool found = false;
        for (size_t i = 0; i + 1 < keys.checksums.size(); i += 2) {
            if (keys.checksums[i] != name) continue;
            keys.checksums[i + 1] = crc32Of(std::vector<char>(bytes.begin(), bytes.end()));
            found = true;
        }
        ASSERT_TRUE(found) << file;
        const std::vector<char> encoded = encodeBundleKeys(keys);
        std::ofstream(bundle + "/keys.bin", std::ios::binary | std::ios::trunc)
            .write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    }
    // The run on the bundle: its status, and its one line beyond the
    // start-up's own.
    int runOn(const std::string& bundle, const std::string& arguments, std::string& line) {
        const std::string command = buildDir() + "/pitwall --headless --bundle " + bundle + " --save-dir " +
                                    saves() + " " + arguments + " > /dev/null 2> " + dir.path() + "/err.txt";
        const int status = std::system(command.c_str());
        const std::string errors = consoleErrors();
        line = errors.empty() ? "" : errors.substr(0, errors.size() - 1);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(DamagedBundleTest, ADamagedPackOrAMissingKeyFileStopsTheGameWithOneLineNamingIt) {
    // Taps: "スタート", the empty save row of slot 1, the new-game window's start row;
    // the room opens the design pack of its garage.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n14 tap 160 260\n20 tap 160 295\n";
    const std::string toTheRoom = "--frames 60 --input " + dir.path() + "/input.txt";
    const std::string cut("\0\0\0\0\0\0\0\x10", 8);
    const struct {
        const char* what;
        const char* file;
        bool newChecksum;
        std::string line;
    } cases[] = {
        {"title.dat failing its checksum", "title.dat", false,
         "pitwall: the pack \"title.dat\" is damaged: its content does not match its checksum in keys.bin"},
        {"title.dat cut short behind a good checksum", "title.dat", true,
         "pitwall: the pack \"title.dat\" is damaged: it ends early"},
        {"design0.dat cut short behind a good checksum", "design0.dat", true,
         "pitwall: the pack \"design0.dat\" is damaged: it ends early"},
        {"no key file", "keys.bin", false, "pitwall: the pack \"system.dat\" is damaged: it ends early"},
        {"a FIFO for the key file, which is not waited on", "keys.bin", true,
         "pitwall: the pack \"system.dat\" is damaged: it ends early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bundle = copyBundle();
        if (std::string(c.file) == "keys.bin") {
            fs::remove(bundle + "/keys.bin");
            if (c.newChecksum) ASSERT_EQ(::mkfifo((bundle + "/keys.bin").c_str(), 0600), 0);
        } else {
            replace(bundle, c.file, cut, c.newChecksum);
        }
        std::string line;
        EXPECT_EQ(runOn(bundle, toTheRoom, line), 1);
        EXPECT_TRUE(line.starts_with(c.line)) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
        EXPECT_EQ(line.find("request["), std::string::npos) << line;
        if (std::string(c.file) == "keys.bin")
            EXPECT_NE(line.find("no key file \"keys.bin\""), std::string::npos) << line;
        fs::remove_all(bundle);
        fs::remove_all(saves());
    }
}

// A new game by taps (the new-game window's start row), its opening's windows answered, saved in the first
// slot from the room menu, then "ｼｽﾃﾑ", "ﾀｲﾄﾙへ" and "はい" back to the title, "スタート" again: the save
// rows are shown.
constexpr const char* kSaveThenTitle = "8 tap 260 310\n"
                                       "14 tap 160 260\n"
                                       "20 tap 160 295\n"
                                       "22 answer 3\n"
                                       "100 answer 0\n"
                                       "106 tap 40 437\n"
                                       "112 tap 160 269\n"
                                       "116 tap 280 437\n"
                                       "122 tap 40 192\n"
                                       "128 tap 160 315\n"
                                       "134 tap 113 269\n"
                                       "142 tap 260 310\n"
                                       "148 tap 160 260\n";

TEST_F(GameProgramTest, ANewGameSavedFromTheRoomThenLoadedFromTheTitle) {
    // Taps in the view: "スタート", the empty save row of slot 1, the
    // new-game screen; the opening's windows answered, select every three
    // frames; the room's left soft key saves and the saving box's "了解"
    // closes it; its right one opens the room menu: "ｼｽﾃﾑ", "ﾀｲﾄﾙへ" and
    // "はい"; "スタート" again, the save row, now with data, and the slot
    // menu's "続きから", then the windows of the loaded game answered.
    std::ofstream(dir.path() + "/input.txt") << kSaveThenTitle
                                             << "154 tap 245 265\n"
                                                "156 answer 3\n";
    ASSERT_EQ(run("--frames 240 --input " + dir.path() + "/input.txt", 2), 0) << consoleErrors();
    // Boot, title, new game and the opening's windows, room, the saving box,
    // room, the menus and the question, title, slot menu (and the loaded
    // game's windows), room: each run of sub-screens one line.
    std::vector<std::string> forms;
    int windows = 0;
    for (const std::string& line : consoleLines()) {
        if (!std::regex_match(line, std::regex("form=[0-9]+"))) continue;
        if (!forms.empty() && forms.back() == line && line == "form=5") {
            ++windows;
            continue;
        }
        forms.push_back(line);
    }
    EXPECT_EQ(forms, (std::vector<std::string>{"form=0", "form=1", "form=5", "form=2", "form=5", "form=2",
                                               "form=5", "form=1", "form=5", "form=2"}));
    EXPECT_GE(windows, 3) << "the opening's talks waited for their answers";
    EXPECT_TRUE(fs::exists(saves() + "/SAVE_1")) << "saved in slot 0";
    EXPECT_TRUE(showsTheRoom(24)) << "under the opening's windows";
    EXPECT_EQ(colourAt(150, 160, 26), kTitleBand) << "the slot window over the title scene";
    EXPECT_TRUE(showsTheRoom(238)) << "the slot loaded";
    EXPECT_EQ(consoleErrors(), "");
}

TEST_F(GameProgramTest, NoSaveIsLostToOneTapAndAFailedLoadSaysWhy) {
    // A game saved in slot 1 and the title again, by taps as above; then the
    // slot menu's "削除する" and "最初から", each answered "いいえ", and
    // "続きから": the save still loads.
    std::ofstream(dir.path() + "/input.txt") << kSaveThenTitle
                                             << "154 tap 245 327\n"
                                                "160 tap 206 269\n"
                                                "166 tap 245 296\n"
                                                "172 tap 206 269\n"
                                                "178 tap 245 265\n"
                                                "180 answer 3\n";
    ASSERT_EQ(run("--frames 240 --input " + dir.path() + "/input.txt", 2), 0) << consoleErrors();
    EXPECT_EQ(dir.forms(), (std::vector<std::string>{"form=0", "form=1", "form=5", "form=2", "form=5",
                                                     "form=2", "form=5", "form=1", "form=5", "form=2"}));
    EXPECT_TRUE(showsTheRoom(238)) << "the slot loaded after both questions were answered no";
    EXPECT_EQ(consoleErrors(), "");

    // The same game in slot 2 as well, listed in the settings; slot 1's
    // record with one byte flipped.
    setSaveFolder(saves());
    setStandardUserDefaults(nullptr);
    {
        std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
        std::unique_ptr<ByteArray> game(store->getRecord(kSlot0Record));
        ASSERT_TRUE(
            store->setRecord(kSlot0Record + 1, std::vector<char>(game->data, game->data + game->length)));
        Property settings;
        settings.load(store->getRecord(0));
        settings.ints.at(7) = settings.ints.at(6);
        settings.strings.at(3) = settings.strings.at(2);
        settings.strings.at(7) = settings.strings.at(6);
        ASSERT_TRUE(store->setRecord(0, settings.toBytes()));
        store->closeRecordStore();
    }
    setStandardUserDefaults(nullptr);
    {
        std::fstream file(saves() + "/SAVE_1", std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(0, std::ios::end);
        const std::streamoff middle = file.tellg() / 2;
        file.seekg(middle);
        const char byte = static_cast<char>(file.get() ^ 0x40);
        file.seekp(middle);
        file.put(byte);
    }

    // "続きから" of slot 1 fails and says so; its entry deleted ("はい"); ▶,
    // and slot 2's "続きから" loads in the same run.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 245 265\n"
                                                "26 tap 160 269\n"
                                                "32 tap 160 260\n"
                                                "38 tap 245 327\n"
                                                "44 tap 113 269\n"
                                                "50 tap 275 129\n"
                                                "56 tap 160 260\n"
                                                "62 tap 245 265\n"
                                                "64 answer 3\n";
    ASSERT_EQ(run("--frames 140 --input " + dir.path() + "/input.txt", 2), 0) << consoleErrors();
    const std::string errors = consoleErrors();
    EXPECT_NE(errors.find("the load of slot 1 failed"), std::string::npos) << errors;
    EXPECT_TRUE(showsTheRoom(138)) << "slot 2 loaded";
    setSaveFolder(saves());
    setStandardUserDefaults(nullptr);
    {
        Property settings;
        settings.load(RecordStore::loadRecord(0, 0));
        EXPECT_EQ(settings.ints.at(6), -1) << "slot 1's entry deleted";
        EXPECT_NE(settings.ints.at(7), -1);
    }
    setStandardUserDefaults(nullptr);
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

TEST_F(GameProgramTest, AnsweringTapsSelectOnWindowsAndNeverOnTheRoom) {
    // "スタート", the empty save row of slot 1, the full pad, the new-game
    // window's start row, then the opening's windows answered every 5
    // frames from frame 22 on: once to the end, once stopped at frame 200, when the
    // room has long been on top. The room's select would open the group
    // screen and cost the room its step of that frame, so the room runs
    // alike in both only when no answer reaches it.
    auto roomSteps = [this](const std::string& answer) {
        fs::remove_all(saves()); // a new game each time
        std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                    "14 tap 160 260\n"
                                                    "16 tap 160 468\n"
                                                    "20 tap 160 238\n"
                                                    "22 answer 5\n"
                                                 << answer;
        // The console is the point: no screenshots, so that the run draws only
        // the frames before its taps.
        EXPECT_EQ(dir.run(saves(), "--seed 7 --trace-room --frames 300 --input " + dir.path() + "/input.txt"), 0)
            << consoleErrors();
        std::vector<std::string> forms;
        std::vector<std::string> steps;
        for (const std::string& line : consoleLines()) {
            if (std::regex_match(line, std::regex("form=[0-9]+"))) forms.push_back(line);
            if (line.rfind("room ", 0) == 0) steps.push_back(line);
        }
        EXPECT_EQ(forms.back(), "form=2") << answer;
        return steps;
    };
    const std::vector<std::string> answered = roomSteps("");
    const std::vector<std::string> stopped = roomSteps("200 answer 0\n");
    EXPECT_GT(answered.size(), 150u);
    EXPECT_EQ(answered, stopped);
}

TEST_F(GameProgramTest, ANewGameRunsAYearInTheRoomOnTheExecutable) {
    // A new game from the title, its opening's windows answered, saved in
    // slot 0 from the room.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 160 295\n"
                                                "22 answer 3\n"
                                                "100 answer 0\n"
                                                "106 tap 40 437\n";
    ASSERT_EQ(dir.run(saves(), "--frames 110 --input " + dir.path() + "/input.txt"), 0) << consoleErrors();
    // Its speed setting turned to two room steps a frame, read and written
    // back with the game's own record store.
    setSaveFolder(saves());
    setStandardUserDefaults(nullptr);
    savedrecords::editRecord(kSlot0Record, [](Property& game) {
        ASSERT_GT(game.ints.size(), static_cast<size_t>(GameInt::RACE_SPEED));
        game.ints[GameInt::RACE_SPEED] = 1;
    });
    ASSERT_FALSE(HasFatalFailure());
    setStandardUserDefaults(nullptr);

    // Loaded from the title ("続きから"), then a year of room steps, traced
    // on the console, the windows of the year answered as a player would:
    // the pad shown in full, its select key pressed, so that the contract
    // dialog renews on its first button.
    std::ofstream(dir.path() + "/input.txt") << "8 tap 260 310\n"
                                                "14 tap 160 260\n"
                                                "20 tap 230 265\n"
                                                "26 tap 160 468\n"
                                                "28 answer 20\n";
    const std::string command = buildDir() +
                                "/pitwall --headless --lang ja --trace-room --frames 6000 --bundle " +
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
    int salaryNotices = 0;
    bool rescued = false;
    // The renewal fees booked before each step, by the step's index.
    std::vector<long long> renewals;
    const std::regex renewal("renewal fee=([0-9]+)");
    int renewed = 0;
    for (const std::string& line : consoleLines()) {
        std::smatch m;
        if (std::regex_match(line, m, traced)) {
            steps.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                             std::stoll(m[5]), std::stoll(m[6]), std::stoll(m[7]), std::stoi(m[8])});
            renewals.resize(steps.size(), 0);
        } else if (std::regex_match(line, m, renewal)) {
            renewals.resize(steps.size() + 1, 0);
            renewals[steps.size()] += std::stoll(m[1]);
            ++renewed;
        } else if (line.rfind("notice ", 0) == 0) {
            // The notices, as the trace names them each time one is queued.
            salaryNotices += line.find("給料") != std::string::npos ? 1 : 0;
            rescued = rescued || line.find("臨時収入") != std::string::npos;
        } else if (!std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms|form=[0-9]+"))) {
            others.push_back(line);
        }
    }
    EXPECT_TRUE(others.empty()) << others.front();
    std::string last;
    const std::vector<std::string> console = consoleLines();
    for (size_t i = console.size() > 12 ? console.size() - 12 : 0; i < console.size(); ++i)
        last += "\n" + console[i];
    ASSERT_GT(steps.size(), 48u * 200u) << "a year of steps; the run ended with:" << last;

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
            // The half-year sponsor payment, answered in the first week of
            // July and of January.
            const bool sponsorPayment = now.week == 0 && (now.month == 6 || now.month == 0) && !payday;
            // Outside a payday only an answered contract dialog's renewal
            // may take money, and exactly its fee.
            const bool renewed =
                i < renewals.size() && renewals[i] > 0 && now.money - was.money == -renewals[i];
            EXPECT_TRUE(payday || sponsorPayment || rescued || renewed) << "money moved on no payday";
            paydays += payday ? 1 : 0;
        }
    }
    EXPECT_EQ(weeks, 48);
    EXPECT_GE(renewed, 1) << "a contract of the starting staff ran out and the dialog was answered";
    EXPECT_EQ(paydays, 12);
    EXPECT_GE(salaryNotices, paydays) << "the same salary text is named at every payday";
}

} // namespace
