/*
 * Checks how a resource name leads to a file in the bundle and what is done to its bytes on the
 * way. The fixture's tests write small files into a temporary bundle, load them by name and
 * compare the text, so the copy that was chosen shows in the result. Checksums, key, language hook
 * and density search are process-wide settings, and clearStatics stands for the start of a new
 * frame. The tests at the end use no bundle folder and cover suffixes and the choice of language.
 */
#include "BundleFixture.h"

#include "core/InputStream.h"
#include "core/ResourceConnection.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Unwraps the String objects so that whole lists compare, and print, as std::string.
std::vector<std::string> texts(const std::vector<String>& list)
{
    std::vector<std::string> out;
    for (const String& s : list) {
        out.push_back(s.text);
    }
    return out;
}

} // namespace

TEST_F(BundleTest, CandidatePaths)
{
    setLanguageHook([] { return 0; });
    EXPECT_EQ(texts(*getCandidatePaths("x.gif")),
        std::vector<std::string>({"drawable-mdpi/Japanese.lproj/x.png", "drawable-mdpi/x.png", "drawable-hdpi/Japanese.lproj/x.png",
            "drawable-hdpi/x.png", "drawable-xhdpi/Japanese.lproj/x.png", "drawable-xhdpi/x.png", "drawable-ldpi/Japanese.lproj/x.png",
            "drawable-ldpi/x.png", "Japanese.lproj/x.png", "x.png"}));
    // Without a hook the language follows the locale variables, so the English.lproj expected
    // below needs a run whose locale is not Japanese.
    setLanguageHook({});
    for (const String& path : *getCandidatePaths("a/b.mld")) {
        // rfind with position 0 is a starts-with test: the folder of the name stays in front of
        // the density and language folders. The last 6 characters are "/b.ogg", as .mld is looked
        // up as .ogg.
        EXPECT_EQ(path.text.rfind("a/", 0), 0u) << path.text;
        EXPECT_EQ(path.text.substr(path.text.size() - 6), "/b.ogg") << path.text;
    }
    searchDensityFolders = false;
    EXPECT_EQ(texts(*getCandidatePaths("a/x.dat")), std::vector<std::string>({"a/English.lproj/x.dat", "a/x.dat"}));
    EXPECT_THROW(getCandidatePaths(""), std::out_of_range);
}

// Each write adds a copy, and the load after it shows whether that copy wins. The ldpi copy beats
// both the plain and the English one, and hdpi beats ldpi. No clearStatics is needed in between,
// because folders changed within the last seconds are asked every time.
TEST_F(BundleTest, DensityFoldersArePreferred)
{
    bundle.write("x.png", "plain");
    EXPECT_EQ(text(loadResource("x.png")), "plain");
    EXPECT_EQ(text(loadResource("x.gif")), "plain");
    bundle.write("drawable-ldpi/x.png", "low");
    EXPECT_EQ(text(loadResource("x.png")), "low");
    bundle.write("English.lproj/x.png", "english");
    EXPECT_EQ(text(loadResource("x.png")), "low");
    bundle.write("drawable-hdpi/x.png", "high");
    EXPECT_EQ(text(loadResource("x.png")), "high");
    searchDensityFolders = false;
    EXPECT_EQ(text(loadResource("x.png")), "english");
}

// Folders whose last change lies well in the past are read once a frame: a
// file added to one is found from the next frame on, and names are looked up
// in them without asking the file system again.
TEST_F(BundleTest, SettledFoldersAreListedOnceAFrame)
{
    // Each time an older change time of its own, as a change long ago would leave.
    int settled = 0;
    // Sets a folder's change time to 100 seconds ago on the first call, 99 on the second and so
    // on. It has to follow the writes, since adding an entry to a folder renews its change time.
    // ASSERT_EQ leaves only the lambda, so a failure here does not end the test.
    auto settle = [this, &settled](const std::string& folder) {
        const std::string path = bundle.path() + (folder.empty() ? "" : "/" + folder);
        const time_t when = std::time(nullptr) - 100 + settled++;
        const timespec old[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << path;
    };
    bundle.write("x.dat", "plain");
    bundle.write("English.lproj/other.dat", "other");
    settle("English.lproj");
    settle("");
    clearStatics();
    EXPECT_EQ(text(loadResource("x.dat")), "plain");
    EXPECT_EQ(loadResource("nowhere/x.dat"), nullptr);

    // Added in the same frame: the listings of this frame stand.
    bundle.write("English.lproj/x.dat", "english");
    // The write made the folder look fresh, so it is settled again; the next frame can then list
    // it once and find the new file.
    settle("English.lproj");
    EXPECT_EQ(text(loadResource("x.dat")), "plain");
    clearStatics();
    EXPECT_EQ(text(loadResource("x.dat")), "english");

    // A density folder made and settled is looked into from the next frame.
    bundle.write("drawable-hdpi/x.dat", "high");
    settle("drawable-hdpi");
    // Making drawable-hdpi also changed the root folder, so both need an old time.
    settle("");
    clearStatics();
    EXPECT_EQ(text(loadResource("x.dat")), "high");

    // A folder changed within the last seconds is asked every time.
    bundle.write("English.lproj/y.dat", "fresh");
    clearStatics();
    EXPECT_EQ(text(loadResource("y.dat")), "fresh");
    // This miss must not be remembered: writing y.dat made English.lproj fresh, so z.dat is found
    // in the same frame once it exists.
    EXPECT_EQ(loadResource("z.dat"), nullptr);
    bundle.write("English.lproj/z.dat", "now");
    EXPECT_EQ(text(loadResource("z.dat")), "now");
}

// The array belongs to staticObjects, so the tests do not delete what loadResource returns.
// Results of readBundleFile have no such owner and go into a unique_ptr.
TEST_F(BundleTest, LoadedBytesAreFrameScoped)
{
    bundle.write("t.txt", "abc");
    ByteArray* bytes = loadResource("t.txt");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->getOwner(), &staticObjects);
    EXPECT_EQ(loadResource("missing.txt"), nullptr);
    EXPECT_FALSE(bundleFileExists("missing.txt"));
    EXPECT_TRUE(bundleFileExists("t.txt"));
}

// The table is a flat list of pairs: checksum of the requested name, then checksum of the content.
// x.gif passes although x.png is the file read, while asking for x.png itself fails because that
// name has no pair.
TEST_F(BundleTest, ChecksumTableDecides)
{
    bundle.write("x.png", "pic");
    bundle.write("img.dat", "one");
    bundle.write("img/img.dat", "two");
    bundle.write("other.txt", "unlisted");
    // The name is taken as passed: x.gif, and folders count.
    setResourceChecksums({sum("x.gif"), sum("pic"), sum("img/img.dat"), sum("two"), sum("img.dat"), sum("wrong"), sum("img.dat"), sum("one")}, false);
    EXPECT_EQ(text(loadResource("x.gif")), "pic");
    EXPECT_EQ(text(loadResource("img/img.dat")), "two");
    expectStringFailure([&] { loadResource("img.dat"); }, "IllegalFileException()"); // the first pair decides
    expectStringFailure([&] { loadResource("x.png"); }, "IllegalFileException()");
    expectStringFailure([&] { loadResource("other.txt"); }, "IllegalFileException()");
    // Existence is answered without the table, and a missing file gives null instead of a failure.
    EXPECT_TRUE(bundleFileExists("other.txt"));
    EXPECT_EQ(loadResource("missing.txt"), nullptr);
}

TEST_F(BundleTest, DescramblingAfterTheCheck)
{
    const std::vector<char> key = {0x11, 0x22};
    std::vector<char> stored = bytesOf("secret");
    // The key repeats over the bytes: 's' (0x73) is stored as 0x73 ^ 0x11 = 0x62, and 'e' (0x65)
    // as 0x65 ^ 0x22 = 0x47.
    for (size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<char>(stored[i] ^ key[i % 2]);
    }
    bundle.write("s.txt", stored);
    EXPECT_EQ(text(loadResource("s.txt")), std::string(stored.begin(), stored.end()));
    setScrambleKey(key);
    // The pair holds the checksum of the stored bytes, so the check has to come before the XOR;
    // checked afterwards, this file would be refused.
    setResourceChecksums({sum("s.txt"), crc32Of(stored)}, true);
    EXPECT_EQ(text(loadResource("s.txt")), "secret");
    // A bundle without keys registers empty settings: nothing checked or changed.
    setScrambleKey({});
    setResourceChecksums({}, true);
    EXPECT_EQ(text(loadResource("s.txt")), std::string(stored.begin(), stored.end()));
}

TEST_F(BundleTest, NamesNeverLeaveTheBundle)
{
    TempDir outside;
    outside.write("secret.txt", "no");
    bundle.write("sub/ok.txt", "yes");
    bundle.write("sub/folder/inner.txt", "x");
    // Uses the real name of the other folder. If both temporary folders share a parent, the path
    // leads to an existing file, and null then means refused and not just missing.
    const std::string escape = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
    // The third name would resolve to a file inside the bundle and still gives null, so ".." is
    // refused wherever it leads. Folders give null too.
    for (const std::string& name : {escape, outside.path() + "/secret.txt", std::string("sub/../sub/ok.txt"), std::string("sub/folder"),
             std::string("sub"), std::string("..")}) {
        std::unique_ptr<ByteArray> bytes(readBundleFile(name));
        EXPECT_EQ(bytes, nullptr) << name;
    }
    std::unique_ptr<ByteArray> ok(readBundleFile("sub/ok.txt"));
    EXPECT_EQ(text(ok.get()), "yes");
    bundle.write("empty.txt", "");
    // An empty file is still a file: an array of length 0, not null.
    std::unique_ptr<ByteArray> empty(readBundleFile("empty.txt"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length, 0);
    ScopedEnv env;
    // With the variable and the root both gone there is no bundle to read from.
    env.set("PITWALL_BUNDLE", nullptr);
    setBundleRoot("");
    EXPECT_EQ(readBundleFile("sub/ok.txt"), nullptr);
}

TEST_F(BundleTest, BundleRootFromTheEnvironment)
{
    bundle.write("e.txt", "env");
    // SetUp's root names the same folder, so it is cleared first; otherwise the read could succeed
    // without the variable.
    setBundleRoot("");
    ScopedEnv env;
    env.set("PITWALL_BUNDLE", bundle.path().c_str());
    std::unique_ptr<ByteArray> bytes(readBundleFile("e.txt"));
    EXPECT_EQ(text(bytes.get()), "env");
}

TEST_F(BundleTest, OpenBundleStreams)
{
    bundle.write("drawable-xhdpi/f.bin", "xh");
    std::unique_ptr<InputStream> stream(openBundleStream("f.bin"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->available(), 2);
    EXPECT_EQ(openBundleFile("f.bin"), nullptr); // one path, no candidates
    std::unique_ptr<InputStream> direct(openBundleFile("drawable-xhdpi/f.bin"));
    EXPECT_NE(direct, nullptr);
}

// Of the first arguments tried, 3 gives the bytes, while 2 and 4 give null although the file
// exists. The bool changes nothing here.
TEST_F(BundleTest, ResourceConnections)
{
    bundle.write("load.dat", "packed");
    EXPECT_EQ(text(openResource(3, false, "load.dat")), "packed");
    EXPECT_EQ(text(openResource(3, true, "load.dat")), "packed");
    EXPECT_EQ(openResource(2, false, "load.dat"), nullptr);
    EXPECT_EQ(openResource(4, false, "load.dat"), nullptr);
    EXPECT_EQ(openResource(3, false, "missing.dat"), nullptr);
}

TEST(EndsWith, ExactSuffix)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool expected;
    };
    // "ab" and "x.da" cover a text shorter than the suffix and one that ends in part of it.
    for (const Case& c : std::vector<Case> {{"img", "/", false}, {"img/", "/", true}, {"system", ".dat", false},
             {"system.dat", ".dat", true}, {"ab", ".dat", false}, {"x.da", ".dat", false}, {"日本.dat", ".dat", true}}) {
        EXPECT_EQ(endsWith(c.text, c.suffix), c.expected) << c.text << " " << c.suffix;
    }
}

// The result is 0 for Japanese and 1 for everything else, Chinese included. The first variable
// that is neither null nor empty decides alone, in the order LC_ALL, LC_MESSAGES, LANG.
TEST(Language, FirstSetLocaleVariableDecides)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {nullptr, nullptr, "ja_JP.UTF-8", 0},
        {nullptr, nullptr, "ja", 0},
        {nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "zh_CN.UTF-8", 1},
        {"", "", "ja_JP.UTF-8", 0}, // empty counts as unset
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", 0},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", 1}, // LC_ALL wins, and C is English
        {"POSIX", nullptr, "ja_JP", 1},
        {"ja_JP.eucJP", "en_US", "en_US", 0},
        {nullptr, nullptr, "JA_JP", 1}, // locale names are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(Language, FolderFollowsTheHookOrTheEnvironment)
{
    struct Env {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    for (const Env& e : std::vector<Env> {{"ja_JP.UTF-8", nullptr, nullptr, 0}, {"", "C", "ja_JP.UTF-8", 1}, {nullptr, nullptr, "ja", 0},
             {nullptr, nullptr, nullptr, 1}, {"POSIX", nullptr, "ja_JP", 1}, {nullptr, "", "en_US.UTF-8", 1}}) {
        ScopedEnv env;
        // All three variables are set in every case, null ones included, so the locale of the test
        // run cannot decide a result.
        env.set("LC_ALL", e.lcAll);
        env.set("LC_MESSAGES", e.lcMessages);
        env.set("LANG", e.lang);
        EXPECT_EQ(languageFromEnvironment(), e.expected);
        EXPECT_STREQ(getLanguageFolder(), e.expected == 0 ? "Japanese.lproj" : "English.lproj");
    }
    setLanguageHook([] { return 0; });
    EXPECT_STREQ(getLanguageFolder(), "Japanese.lproj");
    setLanguageHook([] { return 1; });
    EXPECT_STREQ(getLanguageFolder(), "English.lproj");
    // No fixture cleans up after this test; a hook left behind would choose the language in later
    // tests.
    setLanguageHook({});
}
