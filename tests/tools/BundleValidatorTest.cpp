// The bundle validator: the bundle the build made, read as the game reads it.
// The checker walks every pack, table, list, script, picture, bank and sound
// the program or the data name, and damaged copies show that faults are found
// and named. The game's own boot loader reads it in BundleLoaderTest.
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

// Runs checkBundle and checkProgramTexts on the built bundle, which must give no problems, and on
// damaged copies and a made-up source folder, which must give the expected ones. Each test gets
// its own temporary folder for saves, copies and probe sources, and TearDown resets the
// process-wide state before deleting it. Without PITWALL_BUILD_DIR the bundle path is empty, so
// SetUp fails and the test body does not run.
fs::path builtBundle() {
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    return build != nullptr ? fs::path(build) / "bundle" : fs::path();
}

// Gives one line per problem and an empty string for none. A negative row means the problem
// belongs to no row, and the row is left out.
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
        // Points the user defaults into the temporary folder, so that saves written during a test
        // go there and not to a user's own.
        setStandardUserDefaults(std::make_unique<FileUserDefaults>((scratch / "saves").string()));
    }
    // Also runs after a failed SetUp; scratch may then still be empty, and remove_all finds
    // nothing to delete. The defaults store is replaced before the folder it points into goes.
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

TEST_F(BundleValidator, FaultsOfABundleAreFoundAndNamed) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so each damage works from
        // the folder it is passed.
        void (*damage)(const fs::path& bundle);
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a changed byte of a pack",
         [](const fs::path& b) {
             // Opening for both reading and writing keeps the file's content, where writing alone
             // would truncate it. One byte is overwritten in place and the pack keeps its length.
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
        // The copy does not overwrite existing files and would throw on them, so the previous
        // case's folder has to go first.
        fs::remove_all(scratch / "bundle");
        const fs::path copy = copyOfBundle();
        c.damage(copy);
        const std::vector<BundleProblem> problems = checkBundle(copy.string());
        // One damage can cause several problems: the strings file cut to a single line lacks more
        // than buttonBack. A case passes if any problem has exactly its file and contains its
        // reason.
        bool found = false;
        for (const BundleProblem& p : problems) {
            found = found || (p.file == c.file && p.reason.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << describe(problems);
    }
}

TEST_F(BundleValidator, EveryTextOfTheProgramHasItsEnglish) {
    const char* code = std::getenv("PITWALL_SOURCE_DIR");
    ASSERT_NE(code, nullptr);
    std::vector<std::string> files;
    const std::vector<BundleProblem> problems = checkProgramTexts(builtBundle().string(), code, &files);
    EXPECT_TRUE(problems.empty()) << describe(problems);
    EXPECT_GT(files.size(), 100u) << "the program's folders were read";
}

TEST_F(BundleValidator, AProgramTextWithoutEnglishIsNamedByFileAndLine) {
    const fs::path code = scratch / "code";
    fs::create_directories(code / "game" / "screens");
    std::ofstream(code / "game" / "screens" / "Probe.cpp")
        << "void a() { show(\"スタート\"); }\n"
           "void b() { show(\"未訳の文\"); show(\"Plain\"); }\n"
           "void c() { log(\"ログ\"); } // untranslated: a console line\n"
           "void d() { show(\"未訳\\t戻る\"); show(\"最新号\\nが発行されました\"); }\n";
    // The text under tests has to be passed over; reported, it would make a third problem.
    fs::create_directories(code / "tests");
    std::ofstream(code / "tests" / "Ignored.cpp") << "void e() { show(\"テストの文\"); }\n";
    const std::vector<BundleProblem> problems = checkProgramTexts(builtBundle().string(), code.string());
    // Stops the test on any other count, because the lines below index both problems.
    ASSERT_EQ(problems.size(), 2u) << describe(problems);
    EXPECT_EQ(problems[0].file, "game/screens/Probe.cpp");
    EXPECT_EQ(problems[0].row, 1) << "line 2";
    EXPECT_NE(problems[0].reason.find("\"未訳の文\" has no English"), std::string::npos)
        << problems[0].reason;
    EXPECT_NE(problems[0].reason.find("assets/texts/program.txt"), std::string::npos);
    EXPECT_EQ(problems[1].row, 3);
    // The quotes close right after the first piece, which shows that it was looked up apart from
    // the piece behind the tab.
    EXPECT_NE(problems[1].reason.find("\"未訳\" has no English"), std::string::npos)
        << "each piece of a tabbed text";
}
