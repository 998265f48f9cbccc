/*
 * Checks how typed text is measured and judged, and how the hint about its maximum length is
 * worded. The first tests pass values straight to the functions; the fixture tests look strings up
 * in a bundle directory, with the language chosen through a hook. Bundle root and hook are shared
 * state, so the fixture resets them after each test. Parsed strings are kept between lookups, so a
 * test writes its files before it first reads them.
 */
#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/Language.h"
#include "core/TempDir.h"
#include "engine/Console.h"
#include "engine/app/LocalizedStrings.h"
#include "engine/app/TextEntryCheck.h"

namespace {

const std::string kKanji7 = "日本語漢字名前"; // seven kanji

// Width is counted in code units, not characters: a surrogate pair costs 2 + 2 = 4. Half-width
// katakana count 1 each although they lie far above U+00C0.
TEST(TextEntryCheck, WidthCountsUtf16UnitsHalfOrFull) {
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},
        {"abcdefghijklmn", 14},
        {"\xC2\xBF", 1},                 // U+00BF, the last half-width unit below U+00C0
        {"\xC3\xA9", 2},                 // é, U+00E9
        {"\xC3\x80", 2},                 // U+00C0
        {"\xEF\xBD\xB1\xEF\xBD\xB2", 2}, // half-width katakana U+FF71 U+FF72
        {"\xEF\xBC\xA1\xEF\xBD\x9E", 2}, // full-width Latin U+FF21, U+FF5E
        {"\xE3\x82\xA2", 2},             // katakana U+30A2
        {"\xF0\x9F\x8F\x81", 4},         // U+1F3C1: a surrogate pair, two full-width units
        {"\xFF", 1},                     // not UTF-8: one U+FFFD
    };
    for (const Case& c : cases)
        EXPECT_EQ(textEntryWidth(c.text), c.width) << c.text;
    EXPECT_EQ(textEntryWidth(kKanji7), 14);
}

// The limit is twice maxLength in half-width units. Order matters where two results could apply:
// fourteen kanji and a slash are 29 units against 14 but still forbidden, and empty text stays
// empty even at a maximum of 0.
TEST(TextEntryCheck, StatusChecksEmptyThenForbiddenThenWidth) {
    struct Case {
        std::string text;
        int maxLength;
        int status;
    };
    // One é case is split into two literals because a hex escape would take the following a as
    // another hex digit. The text with a NUL needs its explicit length of 3, or it would end after
    // the A.
    const Case cases[] = {
        {kKanji7, 7, kTextEntryValid},
        {kKanji7 + "a", 7, kTextEntryTooWide},
        {"abcdefghijklmn", 7, kTextEntryValid},
        {"abcdefghijklmno", 7, kTextEntryTooWide},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, kTextEntryValid}, // 2 x 3 full = 6
        {"\xC3\xA9\xC3\xA9\xC3\xA9"
         "a",
         3, kTextEntryTooWide},
        {"", 7, kTextEntryEmpty},
        {"", 0, kTextEntryEmpty},
        {"a/b", 7, kTextEntryForbidden},
        {"a|b", 7, kTextEntryForbidden},
        {"<", 7, kTextEntryForbidden},
        {">", 7, kTextEntryForbidden},
        {"\xC2\xA5", 7, kTextEntryForbidden},              // ¥
        {kKanji7 + kKanji7 + "/", 7, kTextEntryForbidden}, // before the width
        {"a\\b", 7, kTextEntryValid},                      // a backslash is allowed
        {std::string("A\0B", 3), 7, kTextEntryForbidden},   // control characters: C0, DEL, C1
        {"\x1B[31mX", 7, kTextEntryForbidden},
        {"a\nb", 7, kTextEntryForbidden},
        {"a\x7F", 7, kTextEntryForbidden},
        {"a\xC2\x9B", 7, kTextEntryForbidden},
        {"\xC2\xA0", 7, kTextEntryValid}, // the no-break space after them
        {"a", 0, kTextEntryTooWide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textEntryStatus(c.text, c.maxLength), c.status) << c.text << " max " << c.maxLength;
}

// The count of %d places must equal the count of numbers, or there is no result at all; a partly
// filled text is never returned here.
TEST(TextEntryCheck, FormatsFillTheirPlacesInOrderAndOnlyWhenTheyAllMatch) {
    EXPECT_EQ(formatNumbers("全角%d文字（半角%d文字）", {7, 14}), "全角7文字（半角14文字）");
    EXPECT_EQ(formatNumbers("Up to %d", {14}), "Up to 14");
    EXPECT_EQ(formatNumbers("100%% %d", {3}), "100% 3");
    EXPECT_EQ(formatNumbers("%s %x %n %", {}), "%s %x %n %") << "nothing but %d is a place";
    EXPECT_EQ(formatNumbers("none", {}), "none");
    EXPECT_EQ(formatNumbers("%d %d", {1}), std::nullopt);
    EXPECT_EQ(formatNumbers("%d", {1, 2}), std::nullopt);
    EXPECT_EQ(formatNumbers("no place", {1}), std::nullopt);
}

class LengthHintTest : public ::testing::Test {
  protected:
    void SetUp() override { setBundleRoot(bundle.path()); }
    void TearDown() override {
        setBundleRoot("");
        setLanguageHook({});
    }
    void useLanguage(int language) {
        // Captured by value, because the hook is called after this function has returned.
        setLanguageHook([language] { return language; });
    }

    TempDir bundle;
};

TEST_F(LengthHintTest, TheLocalisedFormatTakesTwoNumbersInJapaneseAndOneInEnglish) {
    bundle.write("Japanese.lproj/strings.txt",
                 std::string("keyboardInputMax = 全角%d文字（半角%d文字）まで\n"));
    bundle.write("English.lproj/strings.txt", std::string("keyboardInputMax = Up to %d characters\n"));
    useLanguage(0);
    EXPECT_EQ(textEntryLengthHint(7, true), "全角7文字（半角14文字）まで");
    useLanguage(1);
    EXPECT_EQ(textEntryLengthHint(7, false), "Up to 14 characters");
}

// Three places against two numbers, then two against one: formatNumbers refuses both, so the hint
// falls back to bare numbers, where 14 is 2 x 7.
TEST_F(LengthHintTest, AFormatWithTheWrongPlacesShowsTheNumbersAlone) {
    bundle.write("Japanese.lproj/strings.txt", std::string("keyboardInputMax = %d %s %d %d\n"));
    bundle.write("English.lproj/strings.txt", std::string("keyboardInputMax = %n%n%d%d\n"));
    useLanguage(0);
    EXPECT_EQ(textEntryLengthHint(7, true), "7 / 14");
    useLanguage(1);
    EXPECT_EQ(textEntryLengthHint(7, false), "14");
}

// Comment and blank lines are skipped, the carriage return and the spaces around key and value are
// dropped, and a last line without a newline still counts.
TEST_F(LengthHintTest, StringsComeFromTheLanguageFolderAndFallBackToTheirKey) {
    bundle.write("Japanese.lproj/strings.txt", std::string("# comment\n"
                                                           "buttonBack = 戻る\r\n"
                                                           "\n"
                                                           "Pick a Music1=曲 = 選択\n"));
    bundle.write("English.lproj/strings.txt", std::string("buttonBack=Back"));
    useLanguage(0);
    EXPECT_EQ(localizedString("buttonBack"), "戻る");
    EXPECT_EQ(localizedString("Pick a Music1"), "曲 = 選択") << "split at the first =";
    EXPECT_EQ(localizedStrings().size(), 2u);
    EXPECT_EQ(localizedString("buttonOK"), "buttonOK");
    useLanguage(1);
    EXPECT_EQ(localizedString("buttonBack"), "Back") << "read again for the other folder";

    // The language stays the same and only the root changes, so strings cached by folder name
    // alone would still answer Back.
    TempDir other;
    setBundleRoot(other.path());
    EXPECT_EQ(localizedString("buttonBack"), "buttonBack") << "no file: every key stands for itself";
}

// One bad line rejects the whole file: buttonBack on the valid first line is not found either. The
// second lookup must not report again.
TEST_F(LengthHintTest, AStringsFileThatDoesNotParseIsReportedAndShowsTheKeys) {
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& line) { lines.push_back(line); });
    bundle.write("English.lproj/strings.txt", std::string("buttonBack = Back\nno equals sign here\n"));
    useLanguage(1);
    EXPECT_EQ(localizedString("buttonBack"), "buttonBack");
    EXPECT_EQ(localizedString("buttonBack"), "buttonBack");
    // Removed before the assertion, because ASSERT_EQ leaves the test on failure and the sink
    // refers to the local vector.
    setConsoleSink({});
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_EQ(lines[0], "English.lproj/strings.txt: line 2: no \"=\" between a key and its value");
}

TEST_F(LengthHintTest, TheDevelopmentBundleShipsEveryStringInBothLanguages) {
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    // Must stop the test here, since building a std::string from a null pointer is undefined.
    ASSERT_NE(build, nullptr);
    setBundleRoot(std::string(build) + "/bundle");
    for (int language : {0, 1}) {
        useLanguage(language);
        for (const char* key : {"buttonOK", "buttonBack", "keyboardInputMax", "keyboardInputNone",
                                "keyboardInputSystem", "Pick a Music1"})
            EXPECT_TRUE(localizedStrings().has(key)) << key << " in " << getLanguageFolder();
        const std::string& format = localizedString("keyboardInputMax");
        EXPECT_TRUE(language == 0 ? formatNumbers(format, {7, 14}).has_value()
                                  : formatNumbers(format, {14}).has_value())
            << format;
    }
}

} // namespace
