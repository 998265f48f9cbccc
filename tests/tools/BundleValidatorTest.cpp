// The bundle validator: the bundle the build made, read as the game reads it.
// The checker walks every pack, table, list, script, picture, bank and sound
// the program or the data name; the game's own table loader and course list
// reader then load it in both languages; and damaged copies show that faults
// are found and named.
#include "core/BundleFiles.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/Language.h"
#include "core/RecordStore.h"
#include "core/StringArray.h"
#include "core/StringUtils.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"
#include "tools/bundle/BundleCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

fs::path builtBundle() {
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    return build != nullptr ? fs::path(build) / "bundle" : fs::path();
}

std::string describe(const std::vector<BundleProblem>& problems) {
    std::string text;
    for (const BundleProblem& p : problems) {
        text += p.file + (p.row >= 0 ? " row " + std::to_string(p.row) : "") + ": " + p.reason + "\n";
    }
    return text;
}

class BundleValidator : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(builtBundle())) << "the build has made no bundle at " << builtBundle();
        char pattern[] = "/tmp/pitwall-validator-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        setStandardUserDefaults(std::make_unique<FileUserDefaults>((scratch / "saves").string()));
    }
    void TearDown() override {
        instancePool.removeAllElements();
        setResourceChecksums({}, false);
        setScrambleKey({});
        setBundleRoot("");
        setLanguageHook({});
        setStandardUserDefaults(nullptr);
        clearStatics();
        fs::remove_all(scratch);
    }

    // Registers the key and table of the bundle folder as the application
    // frame does at start.
    void openBundle(const fs::path& folder) {
        setBundleRoot(folder.string());
        std::string error;
        ASSERT_TRUE(registerBundleKeys(error)) << error;
    }

    fs::path copyOfBundle() {
        const fs::path copy = scratch / "bundle";
        fs::copy(builtBundle(), copy, fs::copy_options::recursive);
        return copy;
    }

    fs::path scratch;
};

} // namespace

TEST_F(BundleValidator, TheBuiltBundleIsSound) {
    const std::vector<BundleProblem> problems = checkBundle(builtBundle().string());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST_F(BundleValidator, TheGameLoadsEveryTableAndTheCourseListInBothLanguages) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "Japanese" : "English");
        setLanguageHook([language] { return language; });
        openBundle(builtBundle());
        AppData& game = *AppData::getInstance();
        const StringArray& packs = *AppData::nameTables.get(1);
        std::vector<String> names;
        for (const String* name : packs.slots) {
            names.push_back(*name);
        }
        RecordStore::setDataFileNames(names);

        ByteArray* archive = RecordStore::loadRecord(1, 0);
        ASSERT_NE(archive, nullptr) << "the text archive is missing";
        JarInflater xls(archive);
        for (const char* table : AppData::tableFileNames) {
            Ary<String>* lines = readLines(&xls, String(table), false);
            EXPECT_GT(lines->length, 0) << table;
            try {
                game.loadTable(String(table), lines);
            } catch (const std::string& failure) {
                ADD_FAILURE() << failure;
            }
        }
        try {
            game.validateTables();
        } catch (const std::string& failure) {
            ADD_FAILURE() << failure;
        }
        // The unlock actions below run scripts that show event messages.
        std::unique_ptr<ByteArray> messages(xls.getBytes(String("evtmsgs.txt")));
        ASSERT_NE(messages, nullptr) << "the text archive has no evtmsgs.txt";
        game.eventMessages = *split(String(messages.get()), String("|"), true, false, false);
        EXPECT_GT(game.eventMessages.length, 0);
        EXPECT_EQ(game.events.length, 274);
        EXPECT_GE(game.characters.length, 61);
        EXPECT_EQ(game.characterLines.length, game.characters.length);
        EXPECT_GE(game.chips.length, 27);
        EXPECT_GE(game.carBodies.length, 7);
        EXPECT_GE(game.entries.length, 4);
        for (int id = 0; id < game.teams.length; ++id) {
            ASSERT_NE(game.teams.get(id), nullptr) << "team ids have a gap at " << id;
        }

        ByteArray* mapBytes = RecordStore::loadRecord(1, 15);
        ASSERT_NE(mapBytes, nullptr);
        JarInflater map(mapBytes);
        std::unique_ptr<ByteArray> info(map.getBytes(String("info.csv")));
        ASSERT_NE(info, nullptr);
        game.loadCourseInfo(String(info.get()));
        ASSERT_EQ(game.courseInfo.size(), 1u);
        EXPECT_EQ(game.courseInfo[0], (std::vector<int>{1000, 0, 0, 64, 64}));
        // "course00.gif" is found as the .png the bundle ships.
        EXPECT_GE(map.indexOf(String("course00.gif")), 0);
        EXPECT_GE(map.indexOf(String("course00.mab")), 0);

        // A new game's table reset, its unlock sweep and one unlock pass of
        // the room run over the bundle's conditions and unlock actions.
        delete game.gameRecord;
        game.gameRecord = AppData::newGameRecord();
        game.eventRunCounts.assign(static_cast<size_t>(game.events.length), 0);
        game.resetTables();
        game.sweepUnlocks();
        game.runUnlockPass();
        EXPECT_EQ(game.characters.get(1)->state, 1) << "the starting driver is not available";
        EXPECT_EQ(game.characters.get(3)->state, 0) << "person 3 joins in May, not at the start";
        EXPECT_EQ(game.entries.get(0)->state, 1);
        EXPECT_EQ(game.entries.get(2)->state, 0) << "the junior series opens after the opening event";
        game.markEventRun(100);
        game.gameRecord->ints[1] = 4;
        game.unlockCooldown = 0;
        game.checkCursors.assign(6, 0);
        for (int pass = 0; pass < 400 && game.entries.get(2)->state == 0; ++pass) {
            game.runUnlockPass();
        }
        EXPECT_EQ(game.entries.get(2)->state, 1) << "the junior series opens in May after the opening";

        std::unique_ptr<ByteArray> strings(
            readBundleFile(String(std::string(getLanguageFolder()) + "/strings.txt")));
        EXPECT_NE(strings, nullptr) << getLanguageFolder();

        instancePool.removeAllElements();
        clearStatics();
    }
}

TEST_F(BundleValidator, FaultsOfABundleAreFoundAndNamed) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& bundle);
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a changed byte of a pack",
         [](const fs::path& b) {
             std::fstream f(b / "com.dat", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('\x7f');
         },
         "com.dat", "the loader refuses it: IllegalFileException()"},
        {"a missing pack", [](const fs::path& b) { fs::remove(b / "road.dat"); }, "road.dat",
         "the bundle has no road.dat"},
        {"a missing key file", [](const fs::path& b) { fs::remove(b / "keys.bin"); }, "keys.bin",
         "the bundle has no key file"},
        {"a missing sound", [](const fs::path& b) { fs::remove(b / "se_select.wav"); }, "snd.inf",
         "the sound file se_select.wav is missing"},
        {"a missing string",
         [](const fs::path& b) { std::ofstream(b / "English.lproj" / "strings.txt") << "buttonOK = OK\n"; },
         "English.lproj/strings.txt", "the string \"buttonBack\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch / "bundle");
        const fs::path copy = copyOfBundle();
        c.damage(copy);
        const std::vector<BundleProblem> problems = checkBundle(copy.string());
        bool found = false;
        for (const BundleProblem& p : problems) {
            found = found || (p.file == c.file && p.reason.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << describe(problems);
    }
}
