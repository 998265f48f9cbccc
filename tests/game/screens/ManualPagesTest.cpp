/*
 * Checks that the built-in manual stays within its line and width limits in both languages, and
 * that the boot screen appends the pages of the current language. Widths are measured on decoded
 * characters, because a Japanese character takes several bytes in UTF-8. The second test works on
 * the global manualPages and empties it before and after, so no other test sees its pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "game/screens/BootForm.h"
#include "game/screens/ManualPages.h"

namespace {

// The characters of a UTF-8 text.
std::vector<char32_t> characters(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the character, which holds only for whole, valid
        // UTF-8.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The shift keeps just the payload bits of the lead byte, 0x0F for three bytes. For ▼, E2
        // 96 BC, the value goes from 0x2 to 0x96 and then to 0x25BC.
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Columns of a Japanese line: half-width characters one, the others two.
int columns(const std::string& s) {
    int n = 0;
    // U+FF61 to U+FF9F are the half-width katakana forms, where a voicing mark is a character of
    // its own: ﾄﾞ takes two columns, as many as a single full-width ド.
    for (char32_t c : characters(s))
        n += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return n;
}

// Lines per page, the title included: English, Japanese.
const int kLines[32][2] = {{6, 7}, {6, 7}, {6, 7}, {6, 7}, {6, 7}, {5, 7}, {6, 7}, {6, 7},
                           {7, 7}, {4, 6}, {5, 7}, {6, 7}, {7, 7}, {6, 7}, {6, 7}, {4, 5},
                           {6, 7}, {5, 6}, {6, 7}, {6, 7}, {6, 7}, {5, 7}, {6, 7}, {6, 7},
                           {3, 4}, {6, 7}, {6, 7}, {6, 7}, {6, 7}, {7, 7}, {6, 7}, {1, 1}};

TEST(ManualPagesTest, ThePagesKeepTheirFormInBothLanguages) {
    for (bool english : {true, false}) {
        const std::vector<ManualPage>& pages = builtInManual(english);
        ASSERT_EQ(pages.size(), 32u);
        for (size_t p = 0; p < pages.size(); ++p) {
            const ManualPage& page = pages[p];
            ASSERT_FALSE(page.empty()) << p;
            EXPECT_LE(static_cast<int>(page.size()), kLines[p][english ? 0 : 1]) << "page " << p;
            // Pages 0 and 31 carry no title mark, so page 0 has its first line measured too. Page
            // 31 is left out of the loop below and compared as a whole.
            const bool titled = p >= 1 && p <= 30;
            EXPECT_EQ(page[0].rfind("▼", 0) == 0, titled) << "page " << p;
            for (size_t l = titled ? 1 : 0; l < page.size() && p < 31; ++l) {
                const std::string& line = page[l];
                EXPECT_EQ(line.find_first_of("\n<"), std::string::npos) << line;
                if (english) {
                    EXPECT_LE(characters(line).size(), 37u) << line;
                    for (char32_t c : characters(line))
                        EXPECT_TRUE(c < 0x80 || c == U'■' || c == U'☆' || c == U'★') << line;
                } else {
                    EXPECT_LE(columns(line), 24) << line;
                }
            }
        }
        EXPECT_EQ(pages[31], ManualPage{english ? "About the Game" : "(このゲームについて)"});
    }
    // Known titles at fixed positions reveal pages that have changed places, which the count of 32
    // would not.
    EXPECT_EQ(builtInManual(true)[12][0], "▼Drivers");
    EXPECT_EQ(builtInManual(false)[13][0], "▼ﾄﾞﾗｲﾊﾞｰのﾊﾟﾗﾒｰﾀｰ 1");
    EXPECT_EQ(builtInManual(false)[25][0], "▼レース－予選");
}

TEST(ManualPagesTest, TheBootAppendsThePagesOfTheDeviceLanguage) {
    manualPages.clear();
    {
        enginetest::LanguageScope english(false);
        BootForm::buildManualPages();
    }
    ASSERT_EQ(manualPages.size(), 32u);
    EXPECT_EQ(manualPages[31][0], "About the Game");
    {
        enginetest::LanguageScope japanese(true);
        BootForm::buildManualPages();
    }
    // Not emptied first: built once per run, the list holds 32 pages.
    ASSERT_EQ(manualPages.size(), 64u);
    // The second set begins at index 32, so its last page is at 32 + 31 = 63.
    EXPECT_EQ(manualPages[63][0], "(このゲームについて)");
    manualPages.clear();
}

} // namespace
