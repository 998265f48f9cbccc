/*
 * Tests the keys file that travels with a bundle, and the parser for strings files. Key words and
 * checksum pairs are encoded and decoded in memory first; then a keys file is written into a
 * bundle folder and registered, after which a scrambled resource must load as plain text. The
 * decoding tests start from filled keys, so that it shows whether a call changed or emptied them.
 */
#include "BundleFixture.h"

#include "core/BundleKeys.h"
#include "core/StringsFile.h"

namespace {

// Eleven words and two pairs; the sizes and offsets in the tests below rest on these counts. The
// words include -1, 0 and both ends of the int range, to catch sign errors.
BundleKeys sample()
{
    BundleKeys keys;
    keys.keyWords = {0x01020304, -1, 0x7fffffff, 0, 5, 6, 7, 8, 9, 10, static_cast<int>(0x80000000u)};
    keys.checksums = {crc32Of({'x'}), 0xC6DD3518LL, 0x359A67D0LL, 0};
    return keys;
}

} // namespace

TEST(BundleKeysFormat, RoundTripAndLayout)
{
    const std::vector<char> bytes = encodeBundleKeys(sample());
    // Magic, word count, 11 words, pair count, 2 pairs, trailing checksum.
    ASSERT_EQ(bytes.size(), 4u + 4 + 44 + 4 + 32 + 8);
    EXPECT_EQ(std::string(bytes.data(), 4), "PWK1");
    // Numbers are stored high byte first: the count 11 sits in the last of bytes 4 to 7, and the
    // first word 0x01020304 fills bytes 8 to 11 as 1, 2, 3, 4.
    EXPECT_EQ(bytes[7], 11);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[11], 0x04);
    BundleKeys back;
    std::string error;
    ASSERT_TRUE(decodeBundleKeys(bytes, back, error)) << error;
    EXPECT_EQ(back.keyWords, sample().keyWords);
    EXPECT_EQ(back.checksums, sample().checksums);
}

TEST(BundleKeysFormat, DamageIsRefusedWithAReason)
{
    const std::vector<char> good = encodeBundleKeys(sample());
    std::vector<char> flipped = good;
    // The words start at byte 8, so byte 20 is the first byte of the fourth word. Magic and counts
    // stay intact, which leaves the trailing checksum to notice the change.
    flipped[20] ^= 1;
    // Nine bytes take the 8-byte trailing checksum and one byte of the last pair.
    std::vector<char> truncated(good.begin(), good.end() - 9);
    std::vector<char> notKeys = good;
    notKeys[0] = 'X';
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    for (const Case& c : {Case{"a changed byte", flipped}, Case{"a cut file", truncated},
             Case{"another file", notKeys}, Case{"no bytes", {}}}) {
        BundleKeys keys = sample();
        std::string error;
        EXPECT_FALSE(decodeBundleKeys(c.bytes, keys, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(keys.keyWords, sample().keyWords) << c.what << " changed the keys";
    }
}

// The opposite order to the file's, where the high byte comes first.
TEST(BundleKeysFormat, KeyBytesTakeEachWordLowByteFirst)
{
    const std::vector<char> key = scrambleKeyBytes({0x04030201, static_cast<int>(0xF0E0D0C0)});
    EXPECT_EQ(key, (std::vector<char>{1, 2, 3, 4, char(0xC0), char(0xD0), char(0xE0), char(0xF0)}));
}

// A suite name of its own, because gtest does not let TEST and TEST_F share one.
class BundleKeysFile : public BundleTest {};

// A missing keys file counts as success and empties the keys passed in.
TEST_F(BundleKeysFile, AFolderWithoutKeysChecksNothing)
{
    BundleKeys keys = sample();
    std::string error;
    EXPECT_TRUE(loadBundleKeys(keys, error));
    EXPECT_TRUE(keys.keyWords.empty());
    EXPECT_TRUE(keys.checksums.empty());
}

TEST_F(BundleKeysFile, TheKeysOfTheFolderOpenItsScrambledFiles)
{
    BundleKeys keys;
    keys.keyWords = {0x11223344, 0x55667788};
    ByteArray stored(bytesOf("abcdefghij"));
    setScrambleKey(scrambleKeyBytes(keys.keyWords));
    scramble(&stored);
    // Cleared so that the key used for loading can only come from the keys file.
    setScrambleKey({});
    const std::vector<char> storedBytes(stored.data, stored.data + stored.length);
    keys.checksums = {sum("s.txt"), crc32Of(storedBytes)};
    bundle.write("s.txt", storedBytes);
    bundle.write(BUNDLE_KEYS_FILE, encodeBundleKeys(keys));

    std::string error;
    ASSERT_TRUE(registerBundleKeys(error)) << error;
    EXPECT_EQ(text(loadResource(String("s.txt"))), "abcdefghij");

    // The magic and one byte of the count: the file breaks off early, and the error must name it.
    bundle.write(BUNDLE_KEYS_FILE, std::vector<char>{'P', 'W', 'K', '1', 0});
    BundleKeys loaded;
    EXPECT_FALSE(loadBundleKeys(loaded, error));
    EXPECT_NE(error.find(BUNDLE_KEYS_FILE), std::string::npos) << error;
}

TEST(StringsFile, ReadsKeysAndValuesAndRefusesFaults)
{
    std::vector<StringsEntry> entries;
    std::string error;
    ASSERT_TRUE(parseStringsFile("# note\r\n\nbuttonOK = 決定\r\nPick a Music1=曲 = 1\n  a =\n", entries, error))
        << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "buttonOK");
    EXPECT_EQ(entries[0].value, "決定");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].key, "Pick a Music1");
    // Only the first "=" separates; later ones belong to the value.
    EXPECT_EQ(entries[1].value, "曲 = 1");
    EXPECT_EQ(entries[2].value, "");

    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : {Case{"a = 1\nno equals sign\n", "line 2: no \"=\""}, Case{" = value\n", "line 1: the key is empty"},
             Case{"a = 1\nb = 2\na = 3\n", "line 3: the key \"a\" was given on line 1"}}) {
        entries.clear();
        EXPECT_FALSE(parseStringsFile(c.text, entries, error)) << c.text;
        // Only the start of the message is compared, so more text may follow the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
}

// "%%" is a literal percent sign and is not counted. Any other use of "%", also a lone one at the
// end, gives -1.
TEST(StringsFile, CountsNumberPlaces)
{
    EXPECT_EQ(countNumberPlaces("全角%d文字（半角%d文字）"), 2);
    EXPECT_EQ(countNumberPlaces("Up to %d characters, 100%%"), 1);
    EXPECT_EQ(countNumberPlaces("plain"), 0);
    EXPECT_EQ(countNumberPlaces("%s"), -1);
    EXPECT_EQ(countNumberPlaces("50%"), -1);
}
