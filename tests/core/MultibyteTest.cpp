/*
 * Checks the conversion between byte and character positions in text whose characters take one to
 * three bytes. The first argument selects the encoding: 1 is UTF-8, 0 is Shift-JIS, and 2 serves
 * as an unknown one. Inputs are spelled as bytes, so most results do not depend on how this source
 * is encoded. Split results are allocated for the caller, hence the unique_ptr.
 */
#include "TestSupport.h"
#include "core/Multibyte.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The two ints are the character's length in bytes and those bytes read as one big-endian number,
// not its Unicode code point.
std::vector<int> pair(const int* p)
{
    return {p[0], p[1]};
}

} // namespace

TEST(Multibyte, Utf8IndexMaps)
{
    const std::string text = byteText({0x61, 0xE3, 0x81, 0x82, 0x62});
    EXPECT_EQ(mbLength(1, text), 3);
    // The character index just past the last one maps to the end of the text, 5; beyond it the
    // answer is -1.
    const int byteIndexes[] = {0, 1, 4, 5, -1};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(mbByteIndex(1, text, c), byteIndexes[c]) << "char " << c;
    }
    struct Case {
        int byteIndex;
        int charIndex;
    };
    // A character is found by its last byte: the kana occupies bytes 1 to 3, so 3 gives character
    // 1 while 1 and 2 give -1. The end position 5 is refused here.
    for (const Case& c : std::vector<Case> {{0, 0}, {3, 1}, {4, 2}, {1, -1}, {2, -1}, {5, -1}, {-1, -1}}) {
        EXPECT_EQ(mbCharIndex(1, text, c.byteIndex), c.charIndex) << "byte " << c.byteIndex;
    }
    std::unique_ptr<std::vector<std::string>> chars(mbSplitChars(1, text));
    ASSERT_TRUE(chars);
    EXPECT_EQ(*chars, std::vector<std::string>({"a", byteText({0xE3, 0x81, 0x82}), "b"}));
}

TEST(Multibyte, Utf8CharacterDescriptions)
{
    const std::string yen = byteText({0xC2, 0xA5, 0x31});
    EXPECT_EQ(mbLength(1, yen), 2);
    EXPECT_EQ(pair(mbCharAt(1, yen.data(), 0)), std::vector<int>({2, 0xC2 * 256 + 0xA5}));
    EXPECT_EQ(pair(mbCharBefore(1, yen.data(), 2)), std::vector<int>({1, 0x31}));
    // mbCharBefore also takes the index of the last byte: 1 is the second byte of the yen sign.
    EXPECT_EQ(pair(mbCharBefore(1, yen.data(), 1)), std::vector<int>({2, 0xC2 * 256 + 0xA5}));
    std::unique_ptr<std::vector<std::string>> chars(mbSplitChars(1, yen));
    EXPECT_EQ(*chars, std::vector<std::string>({byteText({0xC2, 0xA5}), "1"}));
    EXPECT_EQ(mbLength(1, byteText({0xC3, 0x97})), 1);
    EXPECT_EQ(mbLength(1, "\r\n"), 2);
    const std::string kana = byteText({0xE3, 0x81, 0x82});
    EXPECT_EQ(pair(mbCharBefore(1, kana.data(), 2)), std::vector<int>({3, 0xE38182}));
}

TEST(Multibyte, EmptyTextAndUnknownEncoding)
{
    EXPECT_EQ(mbLength(1, ""), 0);
    // Empty text splits to null, not to an empty vector, so callers must test before using the
    // result.
    EXPECT_EQ(mbSplitChars(1, ""), nullptr);
    EXPECT_EQ(mbByteIndex(1, "", 0), 0);
    EXPECT_EQ(mbByteIndex(1, "", 1), -1);
    EXPECT_EQ(mbCharIndex(1, "", 0), 0);
    EXPECT_EQ(mbCharIndex(1, "", 1), -1);

    // An unknown encoding gives zero lengths, -1 or null instead of throwing.
    EXPECT_EQ(pair(mbCharAt(2, "a", 0)), std::vector<int>({0, 0}));
    EXPECT_EQ(mbLength(2, "abc"), 0);
    EXPECT_EQ(mbByteIndex(2, "abc", 1), -1);
    EXPECT_EQ(mbCharIndex(2, "abc", 1), -1);
    EXPECT_EQ(mbSplitChars(2, "abc"), nullptr);
}

TEST(Multibyte, ShiftJis)
{
    const std::string pairText = byteText({0x82, 0xA0});
    EXPECT_EQ(mbLength(0, pairText), 1);
    EXPECT_EQ(pair(mbCharAt(0, pairText.data(), 0)), std::vector<int>({2, 0x82 * 256 + 0xA0}));
    const std::string kana = byteText({0xB1});
    // A single byte is sign-extended, so 0xB1 comes out as -79, while two-byte characters are
    // combined from unsigned values.
    EXPECT_EQ(pair(mbCharAt(0, kana.data(), 0)), std::vector<int>({1, static_cast<signed char>(0xB1)}));
    const std::string broken = byteText({0x82, 0x20, 0x41});
    // 0x20 can't follow the lead byte 0x82, so both bytes are skipped and just the A is counted.
    EXPECT_EQ(mbLength(0, broken), 1);
    std::unique_ptr<std::vector<std::string>> chars(mbSplitChars(0, broken));
    EXPECT_EQ(*chars, std::vector<std::string>({"A"}));
    EXPECT_EQ(mbByteIndex(0, byteText({0x41, 0x82, 0xA0, 0x42}), 2), 3);
    EXPECT_EQ(mbCharIndex(0, byteText({0x41, 0x82, 0xA0, 0x42}), 2), 1);
    EXPECT_EQ(pair(mbCharBefore(0, pairText.data(), 1)), std::vector<int>({2, 0x82 * 256 + 0xA0}));
}

TEST(Multibyte, CutCharacters)
{
    const std::string cut = byteText({0x61, 0xE3, 0x81});
    EXPECT_EQ(mbLength(1, cut), 2);
    EXPECT_EQ(mbByteIndex(1, cut, 2), 3);
    EXPECT_EQ(mbCharIndex(1, cut, 2), 1);
    // The last argument limits the text to 3 bytes, so the three-byte character is described by
    // the two bytes present; a start at the limit gives zeros.
    EXPECT_EQ(pair(mbCharAt(1, cut.data(), 1, 3)), std::vector<int>({2, 0xE381}));
    EXPECT_EQ(pair(mbCharAt(1, cut.data(), 3, 3)), std::vector<int>({0, 0}));
    EXPECT_EQ(pair(mbCharBefore(1, cut.data(), 3, 3)), std::vector<int>({0, 0}));
    // Counting tolerates a cut character, splitting does not.
    EXPECT_THROW(mbSplitChars(1, cut), std::out_of_range);
}

TEST(Multibyte, JapaneseIsKanaKanjiAndTheWideForms) {
    struct Case {
        const char* text;
        bool japanese;
    };
    // Full-width digits and Japanese punctuation count as Japanese; geometric symbols and the yen
    // sign do not.
    for (const Case& c :
         {Case{"スタート", true}, Case{"ｻｲﾄ", true}, Case{"漢", true}, Case{"１", true}, Case{"、", true},
          Case{"Start", false}, Case{"▼■☆★○◎△×", false}, Case{"¥500", false}, Case{"", false}}) {
        EXPECT_EQ(mbHoldsJapanese(c.text), c.japanese) << c.text;
    }
}
