// Damaged outside data loaded by the executable under the sanitizers, case by
// case: a damaged bundle file is refused at the start with its one line; a
// course map the race cannot use gives its race day up with one line and the
// game goes on in the room; a damaged save is refused at its load with one
// line and the game goes on at the title; a save folder that takes no writes
// plays without saving and says so once; a save folder replaced while a run
// plays is written only by the run that holds it (two processes); a run
// stopped between a game and its settings leaves the title's line agreeing
// with the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ProgramRun.h"
#include "SavedRecords.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/JarInflater.h"
#include "core/PackBuilder.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/SaveFolderLock.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Human.h"
#include "game/screens/RaceFixture.h"

namespace {

namespace fs = std::filesystem;
using racefixture::kRookieCup;

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A copy of the built bundle whose packs can be changed: each changed pack is
// scrambled with the bundle's key again and its checksum in keys.bin follows,
// so that only the content is damaged.
class BundleCopy {
  public:
    BundleCopy() { fs::copy(ProgramRun::buildDir() + "/bundle", path(), fs::copy_options::recursive); }
    std::string path() const { return dir.path() + "/bundle"; }

    void editPack(const std::string& file, const std::function<void(std::vector<PackEntry>&)>& edit) {
        BundleKeys keys;
        std::string error;
        ASSERT_TRUE(decodeBundleKeys(fileBytes(path() + "/keys.bin"), keys, error)) << error;
        std::vector<char> stored = fileBytes(path() + "/" + file);
        xorWithKey(stored, keys);
        JarInflater pack(new ByteArray(stored));
        std::vector<PackEntry> entries;
        for (const String& name : pack.names) {
            std::unique_ptr<ByteArray> bytes(pack.getBytes(name));
            entries.push_back({name.text, std::vector<char>(bytes->data, bytes->data + bytes->length)});
        }
        edit(entries);
        std::vector<char> packed = buildPack(entries);
        xorWithKey(packed, keys);
        writeFile(path() + "/" + file, packed);
        const long long name = crc32Of(std::vector<char>(file.begin(), file.end()));
        for (size_t i = 0; i + 1 < keys.checksums.size(); i += 2)
            if (keys.checksums[i] == name) keys.checksums[i + 1] = crc32Of(packed);
        writeFile(path() + "/keys.bin", encodeBundleKeys(keys));
    }

  private:
    static void xorWithKey(std::vector<char>& bytes, const BundleKeys& keys) {
        const std::vector<char> key = scrambleKeyBytes(keys.keyWords);
        for (size_t i = 0; i < bytes.size() && !key.empty(); ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    TempDir dir;
};

void removeEntry(std::vector<PackEntry>& entries, const std::string& name) {
    std::erase_if(entries, [&name](const PackEntry& e) { return e.name == name; });
}

// Every entry whose name starts with prefix and ends with suffix cut to its
// first three bytes.
void cutEntries(std::vector<PackEntry>& entries, const std::string& prefix, const std::string& suffix) {
    for (PackEntry& e : entries)
        if (e.name.starts_with(prefix) && e.name.ends_with(suffix)) e.content.resize(3);
}

class DamagedInputRunTest : public racefixture::RaceFixture {
  protected:
    // Runs the executable on bundle (the built one when empty) and the save
    // folder; the exit status.
    int play(const std::string& script, int frames, const std::string& bundle = "",
             const std::string& saves = "") {
        const std::string folder = saves.empty() ? saveFolder.string() : saves;
        return program.run(folder, "--lang ja --seed 3 --frames " + std::to_string(frames) + " " +
                                       program.script(script),
                           bundle);
    }
    // The console lines beyond the start-up's own and the sound devices'.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& line : program.consoleLines()) {
            if (line.starts_with("form=") || line.starts_with("system=") || line.starts_with("load total=") ||
                line.starts_with("music: ") || line.starts_with("sound effects: "))
                continue;
            out.push_back(line);
        }
        return out;
    }
    // Changes the saved game of slot 0 and writes it back behind a good
    // checksum.
    void editSave(int record, const std::function<void(Property&)>& edit) {
        useSaveFolder();
        savedrecords::editRecord(record, edit);
    }
    void expectOneLine(const std::string& start) {
        const std::vector<std::string> found = lines();
        ASSERT_EQ(found.size(), 1u) << program.consoleErrors();
        EXPECT_TRUE(found[0].starts_with(start)) << found[0];
    }

    ProgramRun program;
};

// "続きから" on slot 0: the room by frame 22, then two seconds of it.
const std::string kLoad = programscript::kLoadSlot0;

TEST_F(DamagedInputRunTest, ASpriteBankNamingAMissingPictureRefusesItsPackAtTheStart) {
    BundleCopy bundle;
    bundle.editPack("race.dat", [](std::vector<PackEntry>& e) { removeEntry(e, "img.inf"); });
    EXPECT_EQ(play("", 10, bundle.path()), 1);
    expectOneLine("loading stopped at step 2 (race.dat): sprite bank ");
    EXPECT_NE(lines().at(0).find(" names picture "), std::string::npos) << lines().at(0);
}

TEST_F(DamagedInputRunTest, APackTheGameDrawsFromLaterIsRequiredAtTheStart) {
    for (const char* pack : {"title.dat", "design0.dat", "vehicle2.dat"}) {
        SCOPED_TRACE(pack);
        BundleCopy bundle;
        fs::remove(bundle.path() + "/" + pack);
        EXPECT_EQ(play("", 10, bundle.path()), 1);
        expectOneLine("loading stopped at step 33 (" + std::string(pack) + "): it is missing");
    }
}

TEST_F(DamagedInputRunTest, ABankThatCannotBeLoadedRefusesItsPackByNameAndEntry) {
    // The chip pack's bank index names a bank the pack lacks, with bytes a
    // console must not show as they are.
    BundleCopy bundle;
    bundle.editPack("chip.dat", [](std::vector<PackEntry>& e) {
        for (PackEntry& entry : e)
            if (entry.name == "seb.inf") {
                const std::string more = "\nbroken\x1b[31m\xff.seb";
                entry.content.insert(entry.content.end(), more.begin(), more.end());
            }
    });
    EXPECT_EQ(play("", 10, bundle.path()), 1);
    expectOneLine("loading stopped at step 3 (chip.dat): the sprite bank broken\\x1b[31m\\xff.seb: no entry");
}

TEST_F(DamagedInputRunTest, AChipBankOfNoFramesIsNamedWhereTheChipTableFindsItShort) {
    // grass11.seb zeroed: a bank of no frames, short of the frames that
    // chips.txt flags.
    BundleCopy bundle;
    bundle.editPack("chip.dat", [](std::vector<PackEntry>& e) {
        for (PackEntry& entry : e)
            if (entry.name == "grass11.seb") std::fill(entry.content.begin(), entry.content.end(), 0);
    });
    EXPECT_EQ(play("", 10, bundle.path()), 1);
    expectOneLine("loading stopped at step 22 (chips.txt): chips.txt line ");
    const std::string line = lines().empty() ? "" : lines()[0];
    EXPECT_NE(line.find(" frames of bank 11 (grass11.seb of the pack chip)"), std::string::npos) << line;
}

TEST_F(DamagedInputRunTest, ATextListCutShortOfWhatAScriptNamesIsRefusedAtTheStart) {
    // The text archive's lists (talks, event messages, sponsors) emptied or
    // cut to their first half: a script or a talk of the tables names what
    // is gone.
    struct Case {
        const char* list;
        bool emptied;
        const char* named;
    };
    for (const Case& c : {Case{"talk.txt", true, "names talk.txt entry "}, Case{"talk.txt", false, "talk.txt entry "},
                          Case{"evtmsgs.txt", true, "names evtmsgs.txt entry "},
                          Case{"sponsors.txt", true, "names sponsors.txt entry "}}) {
        SCOPED_TRACE(std::string(c.list) + (c.emptied ? " emptied" : " cut"));
        BundleCopy bundle;
        bundle.editPack("xls.dat", [&c](std::vector<PackEntry>& e) {
            for (PackEntry& entry : e) {
                if (entry.name != c.list) continue;
                if (c.emptied) {
                    entry.content.clear();
                    continue;
                }
                // The first half, cut after an entry's end.
                const char separator = std::string(c.list) == "talk.txt" ? '|' : '\n';
                const auto half = entry.content.begin() + static_cast<long>(entry.content.size() / 2);
                entry.content.erase(std::find(half, entry.content.end(), separator), entry.content.end());
            }
        });
        EXPECT_EQ(play("", 10, bundle.path()), 1);
        expectOneLine("loading stopped at step 33 (xls.dat): ");
        const std::string line = lines().empty() ? "" : lines()[0];
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
}

TEST_F(DamagedInputRunTest, ACourseListOfNoNumbersIsRefusedByName) {
    BundleCopy bundle;
    bundle.editPack("map.dat", [](std::vector<PackEntry>& e) {
        for (PackEntry& entry : e)
            if (entry.name == "info.csv") entry.content = {'h', '\n', '\x89', 'P', 'N', 'G', '\n'};
    });
    EXPECT_EQ(play("", 10, bundle.path()), 1);
    expectOneLine("loading stopped at step 12 (map.dat): info.csv line 2: not whole numbers");
}

TEST_F(DamagedInputRunTest, AFigurePicturesChipTableCutShortNamesItsPackAndEntry) {
    for (const char* pack : {"vehicle2", "body"}) {
        SCOPED_TRACE(pack);
        BundleCopy bundle;
        bundle.editPack(std::string(pack) + ".dat", [pack](std::vector<PackEntry>& e) {
            cutEntries(e, std::string(pack) == "body" ? "body_" : "car_", ".opt");
        });
        EXPECT_EQ(play("", 10, bundle.path()), 1);
        expectOneLine("loading stopped at step 33 (" + std::string(pack) + ".dat): ");
        const std::string line = lines().empty() ? "" : lines()[0];
        EXPECT_NE(line.find(".opt, the chip table of "), std::string::npos) << line;
        EXPECT_NE(line.find(": it ends early"), std::string::npos) << line;
    }
}

TEST_F(DamagedInputRunTest, ACourseMapWithItsStartFarOutsideGivesTheRaceDayUpAndTheGameGoesOn) {
    // Every course's start point at x = 2147483647: the field of the slot
    // count, then the point.
    BundleCopy bundle;
    bundle.editPack("map.dat", [](std::vector<PackEntry>& e) {
        for (PackEntry& entry : e) {
            if (!entry.name.ends_with(".mab")) continue;
            const size_t at = 7 + 4 * static_cast<size_t>(static_cast<unsigned char>(entry.content.at(6)));
            entry.content.at(at) = '\x7f';
            for (size_t i = at + 1; i < at + 4; ++i)
                entry.content.at(i) = '\xff';
        }
    });
    // The rookie cup entered and on its race week, a car lined up, saved.
    lineUp(1);
    gameInt(GameInt::RACE_SPEED) = 1;
    EntryData* entry = app().entries.get(kRookieCup);
    entry->enter();
    gameInt(GameInt::SINGLE_ENTRY_ID) = kRookieCup;
    entry->weekCount = entry->getCurrentRace()->at(1);
    app().saveGame(false);
    // A tap every 20 frames in the middle: the race day's talks, "出発する",
    // the line-up's start, the practice run; the day is given up at its
    // loading, and the room goes on.
    std::string script = kLoad;
    for (int frame = 30; frame <= 600; frame += 20)
        script += std::to_string(frame) + " tap 160 282\n";
    EXPECT_EQ(play(script, 640, bundle.path()), 0) << program.consoleErrors();
    expectOneLine("the race day stopped: IllegalFileException(course");
    EXPECT_NE(lines().at(0).find(".mab: the start point (2147483647, "), std::string::npos) << lines().at(0);
    // The day was given up while it loaded (within a frame, so that the race
    // form never showed); the room went on to the run's last frame.
    const std::vector<std::string> forms = program.forms();
    EXPECT_EQ(std::count(forms.begin(), forms.end(), "form=3"), 0) << testing::PrintToString(forms);
    EXPECT_GE(std::count(forms.begin(), forms.end(), "form=2"), 2) << testing::PrintToString(forms);
}

TEST_F(DamagedInputRunTest, ASaveHoldingWhatNoGameWritesIsRefusedAtItsLoad) {
    app().saveGame(false);
    const std::string saves = saveFolder.string();
    const std::vector<char> good = fileBytes(saves + "/SAVE_1");
    struct Case {
        const char* what;
        std::function<void(Property&)> edit;
    };
    const Case cases[] = {
        {"a figure at x NaN",
         [](Property& game) {
             // Slot 1: one figure, person 0 at (NaN, 0): serial, id, kind, x,
             // y, elevation, velocity, direction, the motion's four values,
             // no commands.
             std::vector<char> figure = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, '\x7f', '\xc0', 0, 0};
             figure.resize(4 + Human::RECORD_BYTES + 4, 0);
             game.byteArrays.at(1) = figure;
         }},
        {"money no addition reaches", [](Property& game) { game.longs.at(0) = 9000000000000000000LL; }},
        {"a team name of 300 letters", [](Property& game) { game.strings.at(0) = String(std::string(300, 'A')); }},
        {"a team name holding a control character",
         [](Property& game) { game.strings.at(0) = String(std::string("A\0B\x08", 4)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(saves + "/SAVE_1", good);
        // The stored game with its tables, as the save writes them.
        editSave(1, c.edit);
        EXPECT_EQ(play(kLoad, 40), 0) << program.consoleErrors();
        expectOneLine("the load of slot 1 failed: IllegalFileException()");
        EXPECT_EQ(program.forms().back(), "form=5") << "the title's message over the slot window";
    }
}

TEST_F(DamagedInputRunTest, ARunStoppedBetweenAGameAndItsSettingsLeavesTheTitlesLineAgreeingWithTheGame) {
    useSaveFolder();
    app().saveGame(false);
    // The next save of slot 0 stops after the game's record: the settings,
    // written after it, still hold the last save's line.
    struct StoppedBeforeTheSettings : FileUserDefaults {
        using FileUserDefaults::FileUserDefaults;
        bool setData(const std::string& key, const std::vector<char>& data) override {
            return key != "SAVE_0" && FileUserDefaults::setData(key, data);
        }
    };
    app().gameRecord->longs.at(AppData::MONEY) += 1234;
    setStandardUserDefaults(std::make_unique<StoppedBeforeTheSettings>(saveFolder.string()));
    app().saveGame(false);
    useSaveFolder();

    // The next start: the title's line of slot 0 ("saves" 2, its money 6)
    // is the game's as it was saved.
    EXPECT_EQ(play("", 20), 0) << program.consoleErrors();
    EXPECT_TRUE(lines().empty()) << program.consoleErrors();
    Property settings;
    settings.load(RecordStore::loadRecord(0, 0));
    EXPECT_EQ(settings.strings.at(6).text, std::to_string(app().gameRecord->longs.at(AppData::MONEY)));
    EXPECT_EQ(settings.strings.at(2).text, app().gameRecord->strings.at(AppData::TEAM_NAME).text);
}

TEST_F(DamagedInputRunTest, SettingsHoldingWhatNoGameWritesAreKeptAsideForTheDefaults) {
    app().saveGame(false);
    const std::vector<char> good = fileBytes(saveFolder.string() + "/SAVE_0");
    // A slot summary's team name that is no UTF-8, and one that holds a
    // control character.
    for (const char* name : {"\xff\xfe broken", "a\nb"}) {
        SCOPED_TRACE(name);
        writeFile(saveFolder.string() + "/SAVE_0", good);
        fs::remove(saveFolder / "SAVE_0-damaged");
        editSave(0, [name](Property& settings) { settings.strings.at(2) = String(name); });
        EXPECT_EQ(play("", 20), 0) << program.consoleErrors();
        expectOneLine("settings record unreadable (IllegalFileException()), kept as SAVE_0-damaged;");
        EXPECT_TRUE(fs::exists(saveFolder / "SAVE_0-damaged"));
    }

    // A settings entry that is no regular file: unreadable, replaced.
    fs::remove(saveFolder / "SAVE_0");
    ASSERT_EQ(::mkfifo((saveFolder / "SAVE_0").c_str(), 0600), 0);
    EXPECT_EQ(play("", 20), 0) << program.consoleErrors();
    const std::vector<std::string> found = lines();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back(), "settings record unreadable (IllegalFileException()); starting with the default settings "
                            "and the saved games' summaries")
        << program.consoleErrors();
    EXPECT_TRUE(fs::is_regular_file(saveFolder / "SAVE_0"));
}

TEST_F(DamagedInputRunTest, ASaveFolderThatTakesNoWritesPlaysWithoutSavingAndSaysSoOnce) {
    // The folder would lie under a regular file: it can never be made.
    writeFile(saveFolder.string() + "/file", {'x'});
    const std::string saves = saveFolder.string() + "/file/saves";
    // The title's message answered ("了解"), a new game from the title, its
    // opening answered, then the room's "セーブ": the save fails.
    EXPECT_EQ(play("6 tap 160 270\n14 tap 260 310\n20 tap 160 260\n26 tap 160 295\n28 answer 3\n106 answer 0\n"
                   "112 tap 40 437\n",
                   140, "", saves),
              0)
        << program.consoleErrors();
    const std::vector<std::string> forms = program.forms();
    ASSERT_GE(forms.size(), 3u);
    EXPECT_EQ(forms[1], "form=5") << "the title's message came first";
    const std::vector<std::string> found = lines();
    ASSERT_GE(found.size(), 2u) << program.consoleErrors() << testing::PrintToString(program.forms());
    EXPECT_EQ(found[0], "pitwall: cannot make the save folder " + saves + "/: Not a directory; games will not be saved");
    EXPECT_EQ(found[1], "the game was not saved: not saved = SAVE_1");
    EXPECT_EQ(found.size(), 2u) << program.consoleErrors();
    EXPECT_FALSE(fs::exists(saves));
}

TEST_F(DamagedInputRunTest, ASaveFolderReplacedWhileARunPlaysIsWrittenOnlyByTheRunThatHoldsIt) {
    // The first run, this process: its save folder held, slot 0 saved.
    const fs::path saves = saveFolder / "saves";
    const fs::path moved = saveFolder / "saves.old";
    SaveFolderLock lock;
    std::string why;
    ASSERT_EQ(lock.take(saves.string(), why), SaveFolderLock::Outcome::Held) << why;
    setStandardUserDefaults(std::make_unique<FileUserDefaults>(saves.string(), lock.descriptor()));
    app().saveGame(false);

    // Between two of its saves the folder is moved away and a copy put in
    // its place.
    fs::rename(saves, moved);
    fs::copy(moved, saves, fs::copy_options::recursive);

    // A second run, the executable, takes the copy: not turned away, it
    // loads slot 0 and saves it ("セーブ", "了解").
    EXPECT_EQ(play(kLoad + "22 answer 5\n200 answer 0\n210 tap 40 437\n216 tap 160 269\n", 240, "",
                   saves.string()),
              0)
        << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    const std::vector<char> secondRuns = fileBytes((saves / "SAVE_1").string());
    const std::vector<char> settings = fileBytes((saves / "SAVE_0").string());

    // The first run saves again, with more money: into the folder it holds,
    // saying once that its path leads elsewhere now.
    app().gameRecord->longs.at(AppData::MONEY) += 1000;
    testing::internal::CaptureStderr();
    app().saveGame(false);
    app().saveGame(false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("save store: the save folder " + saves.string() + "/ is no longer the folder this run holds"),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(fileBytes((saves / "SAVE_1").string()), secondRuns) << "the second run's game stays as it saved it";
    EXPECT_EQ(fileBytes((saves / "SAVE_0").string()), settings);
    // The record behind its 8 bytes of checksum.
    const std::vector<char> stored = fileBytes((moved / "SAVE_1").string());
    ASSERT_GT(stored.size(), 8u);
    Property held;
    held.load(new ByteArray(std::vector<char>(stored.begin() + 8, stored.end())));
    EXPECT_EQ(held.longs.at(AppData::MONEY), app().gameRecord->longs.at(AppData::MONEY));
    setStandardUserDefaults(nullptr);
}

TEST_F(DamagedInputRunTest, ALockFileThatIsAFolderOrALinkLeavesTheFoldersLockAndItsSaves) {
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a folder");
        const fs::path saves = saveFolder / (link ? "linked" : "folder");
        fs::create_directories(saves);
        if (link)
            fs::create_symlink(saveFolder / "elsewhere", saves / ".lock");
        else
            fs::create_directory(saves / ".lock");
        EXPECT_EQ(play("", 10, "", saves.string()), 0) << program.consoleErrors();
        EXPECT_TRUE(lines().empty()) << program.consoleErrors();
        EXPECT_TRUE(fs::exists(saves / "SAVE_0")) << "the settings of a first start";
        EXPECT_FALSE(fs::exists(saveFolder / "elsewhere")) << "nothing written through the link";
    }
}

} // namespace
