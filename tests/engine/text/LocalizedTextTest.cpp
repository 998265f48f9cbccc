#include "engine/EngineTestSupport.h"

#include "core/Ary.h"
#include "engine/text/LocalizedText.h"

#include <initializer_list>

namespace {

using namespace enginetest;

// Rows as the application frame hands them over.
Ary<Ary<String>>* rows(std::initializer_list<std::initializer_list<const char*>> lines) {
    auto* table = new Ary<Ary<String>>(static_cast<int>(lines.size()));
    int i = 0;
    for (auto line : lines) {
        auto* row = new Ary<String>(static_cast<int>(line.size()));
        int j = 0;
        for (const char* column : line)
            row->set(j++, new String(column));
        table->set(i++, row);
    }
    return table;
}

std::string shown(const char* text, bool byPieces = true) {
    return getLocalizedText(String(text), byPieces);
}

TEST(LocalizedTextTest, BeforeLoadingTextsShowAsTheyAre) {
    LanguageScope language(true);
    std::unique_ptr<Ary<Ary<String>>> none(rows({}));
    loadTextTable(none.get());
    EXPECT_EQ(shown("C:\\dir"), "C:¥dir");
    EXPECT_EQ(shown("名前\x08"), "名前");
}

TEST(LocalizedTextTest, LookupsByPiecesLineBreaksAndMarkers) {
    LanguageScope language(false);
    std::unique_ptr<Ary<Ary<String>>> table(rows({{"はい", "Yes"},
                                                  {"いいえ", "No"},
                                                  {"はい", "Second"},
                                                  {"一行<br>二行", "Two lines"},
                                                  {"短"}, // one column: left out
                                                  {"円\\", "Yen\\"}}));
    loadTextTable(table.get());
    const std::pair<const char*, const char*> cases[] = {
        {"はい", "Yes"},                     // the earlier row of a key wins
        {"unknown\\", "unknown¥"},           // no entry: unchanged but for the yen sign
        {"はい\tいいえ\t他", "Yes\tNo\t他"}, // pieces one by one
        {"一行\n二行", "Two lines"},         // retried with <br>
        {"三行\n四行", "三行\n四行"},
        {"はい\x08", "はい"}, // typed by the player: never translated
        {"短", "短"},
        {"円\\", "Yen¥"}, // outside Japanese the rows' backslashes are yen signs too
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(shown(text), expected) << text;
}

TEST(LocalizedTextTest, InJapaneseTheRowsKeepTheirBackslashes) {
    LanguageScope language(true);
    std::unique_ptr<Ary<Ary<String>>> table(rows({{"円\\", "Yen\\"}, {"a\\tb", "tab\\tkept"}}));
    loadTextTable(table.get());
    EXPECT_EQ(shown("円\\"), "円¥");              // the looked-up text has a yen sign, the key a backslash
    EXPECT_EQ(shown("a\tb", false), "tab\tkept"); // one text: its tab written as backslash-t
    EXPECT_EQ(shown("a\tb"), "a\tb");
    EXPECT_TRUE(isJapaneseLanguage());
    EXPECT_FALSE(isEnglishLanguage());
}

TEST(LocalizedTextTest, SoftKeyCaptions) {
    std::unique_ptr<Ary<Ary<String>>> table(rows({{"決定", "OK"}, {"決定", "Later"}, {"戻る\\", "Back\\"}}));
    loadSoftKeyTable(table.get());
    EXPECT_EQ(std::string(getSoftKeyText("決定")), "OK");
    EXPECT_EQ(std::string(getSoftKeyText("戻る¥")), "Back¥");
    EXPECT_EQ(std::string(getSoftKeyText("他")), "他");
    std::unique_ptr<Ary<Ary<String>>> none(rows({}));
    loadSoftKeyTable(none.get()); // empty rows change nothing
    EXPECT_EQ(std::string(getSoftKeyText("決定")), "OK");
}

} // namespace
