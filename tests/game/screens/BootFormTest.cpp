// The boot screen and its staged loader, frame by frame over the real
// scheduler and form manager, on a small bundle of the test's own (with the
// loading picture of the built bundle) and on damaged copies of it.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "ScreensFixture.h"
#include "core/BundleKeys.h"
#include "core/Checksum.h"
#include "core/RecordStore.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/screens/BootForm.h"

namespace {

// Both colours are 0xRRGGBB, the form that rgbAt returns, so pixels are compared with them
// directly.
constexpr uint32_t kBlue = 0x0099FF;
constexpr uint32_t kBarTop = 0xFF0000;

// A data file of the built bundle, checked and descrambled, so that a test
// bundle without a key file can hold it as it is.
std::vector<char> builtFile(const std::string& name) {
    // Gives an empty vector when the build folder is not set, the keys cannot be registered or the
    // file cannot be loaded. SetUp turns each of these into one failed assertion.
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    if (build == nullptr) return {};
    setBundleRoot((std::filesystem::path(build) / "bundle").string());
    std::string error;
    std::vector<char> out;
    if (registerBundleKeys(error)) {
        if (ByteArray* bytes = loadResource(String(name))) out.assign(bytes->data, bytes->data + bytes->length);
    }
    // The keys are global state, so they are dropped on every path past the early return, even
    // when registering failed. If they stayed, the test's own plain bundle would be read with the
    // checksums and key of the built one.
    setResourceChecksums({}, false);
    setScrambleKey({});
    return out;
}

// The using lines make protected members of the base fixtures public, because the free function
// readTextLists and the damage functions of the stop cases work on the fixture from outside. A
// test changes files first and then calls boot, which is what writes them to disk.
class BootFormTest : public ScreensTest {
  public:
    using ScreensTest::consoleLines;
    using ScreensTest::data;
    using ScreensTest::frames;
    using ScreensTest::top;
    using ScreensTest::bytes;
    using WholeGameFixture::tableRows;

    void SetUp() override {
        ScreensTest::SetUp();
        // Read once for all tests of the process. Reading it points the bundle root at the built
        // bundle, which does no harm because boot sets the root again before the first frame.
        static const std::vector<char> picture = builtFile("load.dat");
        ASSERT_FALSE(picture.empty()) << "the built bundle has no load.dat";
        files = bootBundle();
        files["load.dat"] = picture;
    }
    // Writes the bundle and runs the first frame of the program.
    void boot() {
        std::error_code ignored;
        // The folder is emptied first, so that a file erased from the map is missing on disk too
        // and not left over from an earlier boot.
        for (const auto& entry : std::filesystem::directory_iterator(bundle.path()))
            std::filesystem::remove_all(entry.path(), ignored);
        writeBundle(files);
        setBundleRoot(bundle.path());
        startFrame();
    }
    // Frames until the boot form has handed over or failed. How many that takes depends on the machine: a
    // turn of the loader ends once a single step has used up the frame's wall-clock budget.
    void runBoot() {
        // The 400 frames only keep a loader that hangs from blocking the test. The loop ends early
        // when another form is on top or the boot form has failed, and one more frame then runs in
        // either case.
        for (int i = 0; i < 400 && top() == bootForm() && bootForm()->state != BootForm::kStateFailed; ++i)
            frame();
        frame();
    }
    BootForm* bootForm() { return form<BootForm>(data()->bootForm); }
    FormBase* titleForm() { return form<FormBase>(data()->titleForm); }
    std::vector<char>& archiveEntry(const std::string& name) {
        archive[name];
        return archive[name];
    }
    // The text archive of the bundle with the entries changed or removed
    // (a null entry).
    void changeArchive(const std::map<std::string, const char*>& changes) {
        // These two entries stay empty and stand first in the pack. They are not part of texts, so
        // a null change cannot remove them.
        std::vector<PackEntry> entries = {{"softkey.txt", {}}, {"text.txt", {}}};
        std::map<std::string, std::string> texts = {{"manual.txt", "page 1|page 2"},
                                                    {"talk.txt", "0\t-1\thello"},
                                                    {"news.txt", "5\tA\tB"},
                                                    {"evtmsgs.txt", "message"},
                                                    {"strtbl.txt", "string"}};
        for (const auto& [file, rows] : tableRows()) {
            std::string text;
            for (size_t i = 0; i < rows.size(); ++i)
                text += (i > 0 ? "\n" : "") + rows[i];
            // Only the table rows write their columns with '|' and need tabs instead. In the text
            // lists '|' separates whole entries ("page 1|page 2" becomes two manual lines), so
            // those texts and the changes are packed as given.
            std::replace(text.begin(), text.end(), '|', '\t');
            texts[file] = text;
        }
        // Applied after the defaults and the tables, so a change wins over both. A null text
        // leaves the entry out of the pack, which is not the same as an empty one.
        for (const auto& [name, text] : changes) {
            if (text == nullptr) {
                texts.erase(name);
            } else {
                texts[name] = text;
            }
        }
        for (const auto& [name, text] : texts)
            entries.push_back({name, bytes(text)});
        files["xls.dat"] = buildPack(entries);
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& line : consoleLines)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Paints the boot form alone into the screen and reads the frame back.
    platform::RgbaImage paintAlone() {
        // Paints without running a program frame, so the loader does not move on and the step
        // counters a test has set are the ones drawn. The scale of the graphics is kept for
        // turning layout widths into pixels.
        enginetest::beginFrame();
        Graphics* g = canvas()->beginGraphics();
        bootForm()->paint(g);
        canvas()->flushGraphics(g);
        scale = g->getScale();
        return enginetest::readFrame();
    }
    // The first row holding the bar's top colour, and its length there.
    static std::pair<int, int> barRow(const platform::RgbaImage& frame) {
        // Goes from the top down and counts every pixel of that colour in the row, adjacent or
        // not. Without a bar the answer is {-1, 0}.
        for (int y = 0; y < frame.height; ++y) {
            int n = 0;
            for (int x = 0; x < frame.width; ++x)
                n += enginetest::rgbAt(frame, x, y) == kBarTop ? 1 : 0;
            if (n > 0) return {y, n};
        }
        return {-1, 0};
    }

    // File name to content of the bundle that the next boot writes. Changing it after boot has no
    // effect on the running program.
    std::map<std::string, std::vector<char>> files;
    std::map<std::string, std::vector<char>> archive;
    // Per cent, so 100 means one pixel per layout unit. Set by paintAlone, so it must be read
    // after painting.
    int scale = 100;
};

TEST_F(BootFormTest, FramesOneToThreeCheckTheSettingsThenLoadEverythingAndHandOver) {
    boot();
    BootForm* b = bootForm();
    ASSERT_EQ(top(), b);
    EXPECT_EQ(b->state, 0);
    EXPECT_EQ(b->paintCount, 0) << "the first frame draws no form";

    frame(); // init, the settings check, the loading screen
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(b->stepIndex, 0) << "the first loading step waits for the next frame";
    EXPECT_EQ(b->progressTotal, 0);
    EXPECT_TRUE(WholeGameFixture::isStored("SAVE_0")) << "a first start saves the settings";
    const platform::RgbaImage shown = enginetest::readFrame();
    EXPECT_EQ(enginetest::rgbAt(shown, 2, 240), kBlue);
    EXPECT_EQ(barRow(shown).first, -1) << "no bar before the first step";
    int picture = 0;
    for (int x = 40; x < 280; ++x)
        picture += enginetest::rgbAt(shown, x, 240) != kBlue ? 1 : 0;
    EXPECT_GT(picture, 0) << "the loading picture lies over the background";
    EXPECT_TRUE(linesStartingWith("load total=").empty());

    // The turn's budget is wall-clock time: on a busy machine one slow step would end it early. A clock
    // that stands still keeps every step inside this frame's turn.
    setClock([] { return 1'000'000LL; });
    frame(); // every step
    EXPECT_EQ(b->state, 5);
    // The steps are numbered from 0 to 33, so 34 means that the last one is done.
    EXPECT_EQ(b->stepIndex, 34);
    EXPECT_EQ(b->textPack, nullptr) << "the text archive is closed";
    const std::vector<std::string> total = linesStartingWith("load total=");
    ASSERT_EQ(total.size(), 1u);
    EXPECT_TRUE(std::regex_match(total[0], std::regex("load total=[0-9]+ms"))) << total[0];
    EXPECT_EQ(manualPages.size(), 32u);
    EXPECT_EQ(data()->characters.get(0)->name.text, "Ace");
    EXPECT_EQ(data()->settingsRecord.byteArrays.at(0).size(), 5u) << "one met flag per person";

    // Loading ends in state 5 with the boot form still on top. The title form takes over one frame
    // later, and the loading picture's group is released in the frame after that.
    frame();
    EXPECT_EQ(top(), titleForm());
    frame();
    EXPECT_EQ(b->loadingGroup, nullptr) << "released once it left";
}

TEST_F(BootFormTest, ThirtyFourStepsOfWhichOnlyTheLastReportsCompletion) {
    boot();
    frame();
    BootForm* b = bootForm();
    std::vector<bool> answers;
    // Calls the steps directly instead of through frames, so the count does not depend on the time
    // budget of a turn. The loop stops at the first true answer, or after 40 calls if none comes.
    for (int i = 0; i < 40 && (answers.empty() || !answers.back()); ++i)
        answers.push_back(b->loadStep());
    ASSERT_EQ(answers.size(), 34u);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 1);
    EXPECT_EQ(linesStartingWith("load total=").size(), 1u);
    // The total is one less than the number of steps, so it equals the index of the last step.
    EXPECT_EQ(b->progressTotal, 33);
}

TEST_F(BootFormTest, TheBarGrowsWithTheStepsAndTheCaptionGetsItsDots) {
    boot();
    frame();
    BootForm* b = bootForm();
    int barY = -1;
    // The widths are 70 * steps / 33 rounded down: 1 step gives 2, 16 steps give 1120 / 33 = 33,
    // and all 33 give the full 70.
    for (const auto& [steps, width] : std::vector<std::pair<int, int>>{{1, 2}, {16, 33}, {33, 70}}) {
        b->stepIndex = steps;
        b->progressTotal = 33;
        const auto [y, length] = barRow(paintAlone());
        ASSERT_GE(y, 0) << steps;
        if (barY < 0) barY = y;
        EXPECT_EQ(y, barY) << "the bar stays in its row";
        // The width is in layout units and the length in pixels, hence the scale. One pixel of
        // difference is allowed for rounding.
        EXPECT_NEAR(length, width * scale / 100.0, 1.0) << steps << " steps";
    }

    enginetest::LanguageScope japanese(true);
    const String bare = BootForm::loadingCaption(0);
    EXPECT_EQ(bare.text, "ｱﾌﾟﾘ起動中");
    // A dot is added every four counts, at 5, 9 and 13. The pairs 4 and 5, and 8 and 9, lie on
    // either side of a change.
    for (const auto& [counter, dots] :
         std::vector<std::pair<int, std::string>>{{4, ""}, {5, "."}, {8, "."}, {9, ".."}, {13, "..."}, {15, "..."}})
        EXPECT_EQ(BootForm::loadingCaption(counter).text, bare.text + dots) << counter;
}

TEST_F(BootFormTest, TheCourseListAndItsFilesComeFromTheMapPack) {
    // The list is made awkward on purpose: a heading, an empty line and mixed line ends, none of
    // which may become a course or spoil a number.
    files["map.dat"] = buildPack({{"info.csv", bytes("no,scale,x\n\n7,1,2\r\n8,3,4\n9,5,6\n")},
                                  {"course00.png", bytes("picture")},
                                  {"course02.mab", bytes("map")}});
    boot();
    runBoot();
    ASSERT_EQ(top(), titleForm()) << testing::PrintToString(consoleLines);
    AppData* d = data();
    // The first column is dropped, so "7,1,2" becomes {1, 2}.
    EXPECT_EQ(d->courseInfo, (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}}));
    // The files are named by the position of the row from 0, not by the 7, 8 and 9 of its first
    // column.
    EXPECT_EQ(d->courseMapFiles, (std::vector<std::string>{"course00.mab", "course01.mab", "course02.mab"}));
    ASSERT_EQ(d->courseImages.length, 3);
    EXPECT_NE(d->courseImages.get(0), nullptr) << "course00.gif is found as its .png";
    // A course whose picture or map is not in the pack leaves a null at its index, and the loading
    // goes on.
    EXPECT_EQ(d->courseImages.get(1), nullptr);
    EXPECT_EQ(d->courseMaps.get(0), nullptr);
    ASSERT_NE(d->courseMaps.get(2), nullptr);
    // Three bytes, the length of the text "map" packed above.
    EXPECT_EQ(d->courseMaps.get(2)->length, 3);
}

TEST_F(BootFormTest, ACourseListThatIsNoNumbersStopsTheLoadingNamingIt) {
    files["map.dat"] = buildPack({{"info.csv", bytes("no,scale,x\n7,1,2\nx,5\n")}});
    boot();
    runBoot();
    EXPECT_NE(top(), titleForm());
    EXPECT_EQ(linesStartingWith("loading stopped at step 12 (map.dat): info.csv line 3: not whole numbers").size(),
              1u)
        << testing::PrintToString(consoleLines);
}

// The text lists of an archive with 72 talk entries (spoken by the five
// people in turn), two news entries and three events, on a device in the
// language given.
void readTextLists(BootFormTest& t, bool japanese) {
    std::string talk;
    // Entry i is spoken by person i % 5, so 69, 70 and 71 belong to 4, 0 and 1. Exactly 72 entries
    // make 71 the last index, the higher of the two that are replaced outside Japanese.
    for (int i = 0; i < 72; ++i)
        talk += (i > 0 ? "|" : "") + std::to_string(i % 5) + "\t-1\tline " + std::to_string(i);
    t.changeArchive({{"talk.txt", talk.c_str()},
                     {"news.txt", "5\tA\tB |\n 6 \t C\tD"},
                     {"events.txt", "0\tE\t0\t0\t\t0,1\n1\tE\t0\t1\t0,2,0\t0,1\n2\tE\t0\t1\t1,2,0\t0,1"}});
    // Must be in force before the boot, because the talk entries are chosen while loading.
    enginetest::LanguageScope scope(japanese);
    t.boot();
    t.runBoot();
    ASSERT_EQ(t.top(), t.titleForm()) << testing::PrintToString(t.consoleLines);
    AppData* d = t.data();
    EXPECT_EQ(d->newsKeys, (std::vector<int>{5, 6}));
    ASSERT_EQ(d->newsTitles.size(), 2u);
    EXPECT_EQ(d->newsTitles[1].text, "C");
    EXPECT_EQ(d->newsTexts[1].text, "D");
    EXPECT_EQ(d->manualLines.length, 2);
    ASSERT_EQ(d->talkLines.length, 72);
    EXPECT_EQ(d->talkLines.get(69)->text, "4\t-1\tline 69");
    if (japanese) {
        EXPECT_EQ(d->talkLines.get(71)->text, "1\t-1\tline 71");
    } else {
        // The speaker is replaced along with the line: person 1 of the archive becomes person 3.
        EXPECT_EQ(d->talkLines.get(71)->text, "3\t-1\tHow do you do? My name is Momo-lin Tuftwell.");
        EXPECT_EQ(d->talkLines.get(70)->text.rfind("0\t-1\tI see...\t", 0), 0u);
    }
    // Event 1's first condition starts with 0: check group 0 holds it back.
    ASSERT_EQ(d->eventCandidates.length, 2);
    // Compares pointers: the candidates are the event objects of the list themselves, not copies.
    EXPECT_EQ(d->eventCandidates.get(0), d->events.get(0));
    EXPECT_EQ(d->eventCandidates.get(1), d->events.get(2));
}

TEST_F(BootFormTest, TheTextListsAreReadAsTheirFormatsSayInJapanese) {
    readTextLists(*this, true);
}

TEST_F(BootFormTest, OutsideJapaneseTwoTalkEntriesAreTheBuiltInLines) {
    readTextLists(*this, false);
}

// One way to damage the bundle, with the step and the file that the failure must name. The text in
// what also becomes the test's name, so it must be unique once everything but letters and digits
// is dropped.
struct StopCase {
    const char* what;
    std::function<void(BootFormTest&)> damage;
    int step;
    const char* file;
};

std::string teamsWithAShortLastLine() {
    std::string teams;
    for (const auto& [file, rows] : BootFormTest::tableRows())
        if (file == "teams.txt")
            for (const std::string& row : rows)
                teams += row + "\n";
    // The valid rows before it each end in a line break, so only this last line can be what stops
    // the step.
    teams += "3|Short";
    std::replace(teams.begin(), teams.end(), '|', '\t');
    return teams;
}

const StopCase kStopCases[] = {
    {"a missing pack", [](BootFormTest& t) { t.files.erase("road.dat"); }, 5, "road.dat"},
    {"a pack that is no pack", [](BootFormTest& t) { t.files["com.dat"] = BootFormTest::bytes("\x7f\x7f\x7f\x7f\x7f"); }, 0,
     "com.dat"},
    {"a missing text list", [](BootFormTest& t) { t.changeArchive({{"news.txt", nullptr}}); }, 17, "news.txt"},
    {"a missing table", [](BootFormTest& t) { t.changeArchive({{"parts.txt", nullptr}}); }, 31, "parts.txt"},
    {"a team line without its columns",
     [](BootFormTest& t) {
         static const std::string teams = teamsWithAShortLastLine();
         t.changeArchive({{"teams.txt", teams.c_str()}});
     },
     26, "teams.txt"},
    {"a news entry without its texts", [](BootFormTest& t) { t.changeArchive({{"news.txt", "5\tA"}}); }, 17,
     "news.txt"},
};

class BootStopTest : public BootFormTest, public testing::WithParamInterface<StopCase> {};

TEST_P(BootStopTest, AStepThatCannotBeDoneStopsTheLoadingAndNamesItsFile) {
    const StopCase& c = GetParam();
    // Has to come before boot, which writes the damaged files to disk.
    c.damage(*this);
    boot();
    runBoot();
    BootForm* b = bootForm();
    EXPECT_EQ(top(), b) << "no hand-over";
    EXPECT_EQ(b->state, BootForm::kStateFailed);
    EXPECT_EQ(b->failedStep, c.step);
    EXPECT_EQ(b->failedFile, c.file);
    EXPECT_EQ(b->textPack, nullptr);
    const std::vector<std::string> stop = linesStartingWith("loading stopped at step " + std::to_string(c.step));
    ASSERT_EQ(stop.size(), 1u) << testing::PrintToString(consoleLines);
    EXPECT_NE(stop[0].find(c.file), std::string::npos) << stop[0];
    EXPECT_TRUE(linesStartingWith("load total=").empty());
    // Running the form again neither retries the step nor leaves the failed state.
    EXPECT_EQ(b->run(), 1) << "the task is over";
    EXPECT_EQ(b->state, BootForm::kStateFailed);
}

INSTANTIATE_TEST_SUITE_P(Faults, BootStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             // GoogleTest does not accept blanks in parameter names, so "a missing
                             // pack" becomes "amissingpack".
                             std::string name;
                             for (const char* p = info.param.what; *p != 0; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(BootFormTest, ADamagedSettingsRecordIsNoFirstStartAndTheSavedGamesStayReachable) {
    // A game saved in slot 1, then the settings record damaged.
    startGame();
    data()->gameRecord->ints[GameInt::YEAR] = 2;
    data()->gameRecord->longs[0] = 1234;
    data()->saveGame(false);
    // Dropping the objects and statics stands for a restart of the program: only what was stored
    // survives into the next boot.
    instancePool.removeAllElements();
    clearStatics();
    standardUserDefaults().setData("SAVE_0", std::vector<char>{'b', 'a', 'd'});

    boot();
    runBoot();
    ASSERT_EQ(top(), titleForm());
    const Property& settings = data()->settingsRecord;
    // The stamp is 20300: the year counts 10000 each, and the 300 comes from values of a new game
    // that the test leaves alone.
    EXPECT_EQ(settings.ints.at(7), 2 * 10000 + 3 * 100) << "slot 1's stamp";
    // A save in the settings has its stamp in ints k, its money in strings k and its name in
    // strings k - 4, here with k = 7.
    EXPECT_EQ(settings.strings.at(3).text, "T");
    EXPECT_EQ(settings.strings.at(7).text, "1234");
    EXPECT_EQ(settings.ints.at(6), -1) << "slot 0 holds nothing";
    EXPECT_EQ(settings.strings.at(6).text, "5000");
    // The unreadable bytes are set aside under another name before new settings take the place of
    // the record.
    EXPECT_EQ(WholeGameFixture::stored("SAVE_0-damaged"), (std::vector<char>{'b', 'a', 'd'}));
    EXPECT_FALSE(WholeGameFixture::stored("SAVE_2").empty()) << "the saved game is kept";
}

TEST_F(BootFormTest, AMissingSettingsRecordStillListsTheGamesOnDisk) {
    // Games in both slots, one saved by hand and one automatically, then
    // the settings record gone.
    startGame();
    data()->gameRecord->ints[GameInt::YEAR] = 2;
    data()->saveGame(false);
    // Replaces the game in memory, so the year 2 set above is gone from it. Slot 1 keeps its save
    // on disk.
    data()->newGame(0, String("Zed"), 3);
    data()->gameRecord->ints[GameInt::WEEK] = 2;
    data()->gameRecord->longs[0] = 777;
    data()->saveGame(true);
    instancePool.removeAllElements();
    clearStatics();
    // Only the settings go. The game records stay, and the summaries have to be rebuilt from them.
    std::filesystem::remove(saveFolder / "SAVE_0");

    boot();
    runBoot();
    ASSERT_EQ(top(), titleForm());
    const Property& settings = data()->settingsRecord;
    EXPECT_EQ(settings.ints.at(7), 2 * 10000 + 3 * 100) << "slot 1's save";
    EXPECT_EQ(settings.strings.at(3).text, "T");
    // Year 0 and week 2 give 302. Saves by hand stand at 6 and 7 for slots 0 and 1, automatic ones
    // from 8 on.
    EXPECT_EQ(settings.ints.at(8), 3 * 100 + 2) << "slot 0's automatic save";
    EXPECT_EQ(settings.strings.at(4).text, "Zed");
    EXPECT_EQ(settings.strings.at(8).text, "777");
    EXPECT_EQ(settings.ints.at(6), -1) << "slot 0 was never saved by hand";
    EXPECT_EQ(settings.ints.at(9), -1);
    EXPECT_TRUE(WholeGameFixture::isStored("SAVE_0")) << "the summaries are kept";
}

TEST_F(BootFormTest, AFirstStartReservesThreeRecordsAndSavesTheDefaults) {
    boot();
    frame();
    EXPECT_TRUE(WholeGameFixture::isStored("SAVE_0"));
    const Property& settings = data()->settingsRecord;
    for (int k : {6, 7, 8, 9}) {
        EXPECT_EQ(settings.ints.at(static_cast<size_t>(k)), -1) << k;
        EXPECT_EQ(settings.strings.at(static_cast<size_t>(k)).text, "5000") << k;
    }
    RecordStore store(0);
    // Asking for the number uses it up, so each call moves the count on by one, which the sums
    // below include.
    auto nextNumber = [&store] { return store.addRecord(0); };

    // With a record in hand the settings check keeps it and reserves nothing.
    data()->settingsRecord.ints.at(3) = 1;
    // Stores the level 1, which differs from the default 3, so that a check that wrongly restored
    // the defaults would show.
    data()->saveSystem();
    const int before = nextNumber();
    // Setting the state back to 0 makes the next run repeat the settings check without a new boot.
    bootForm()->state = 0;
    bootForm()->run();
    EXPECT_EQ(data()->settingsRecord.ints.at(3), 1);
    // Just one higher, so nothing was reserved between the two calls.
    EXPECT_EQ(nextNumber(), before + 1);

    // Without one it reserves three numbers and saves the defaults again.
    std::filesystem::remove_all(saveFolder);
    std::filesystem::create_directories(saveFolder);
    useSaveFolder();
    bootForm()->state = 0;
    bootForm()->run();
    // The two calls above took before and before + 1, the check reserved the next three, and this
    // call gets before + 5. The count goes on although the folder was emptied.
    EXPECT_EQ(nextNumber(), before + 2 + 3);
    EXPECT_EQ(data()->settingsRecord.ints.at(3), 3) << "the default music level";
    EXPECT_TRUE(WholeGameFixture::isStored("SAVE_0"));
}

} // namespace
