/*
 * Pins the exact text that the money, unit, number and pattern formatters and the small string
 * helpers produce. Part of the result depends on shared state: the language held by a
 * LanguageScope and, for money, the currency entry of the settings record. Tests that depend on it
 * set it up before formatting and compare against tables with one text per language or currency.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/GlobalObjects.h"
#include "engine/EngineTestSupport.h"
#include "game/data/AppData.h"
#include "game/screens/MyFormBase.h"
#include "game/screens/TextFunctions.h"

namespace {

// The three columns of the money tables.
enum Column { kYenJapanese, kYenEnglish, kDollars };

class TextFormattingTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The settings are reached through a shared AppData instance and not through the fixture,
        // so they are cleared here to keep one test's choice out of the next.
        instancePool.removeAllElements();
        clearStatics();
    }
    // Language and currency of a column; the settings record is made anew.
    std::unique_ptr<enginetest::LanguageScope> use(Column c) {
        // The scope is returned because the language holds only while it lives; the caller must
        // keep it until the formatting is done.
        auto scope = std::make_unique<enginetest::LanguageScope>(c == kYenJapanese);
        AppData* data = AppData::getInstance();
        data->resetSettings();
        // Entry 17 picks the currency, 1 for dollars and 0 for yen. It is written after the reset,
        // which would otherwise undo it.
        data->settingsRecord.ints.at(17) = c == kDollars ? 1 : 0;
        return scope;
    }
};

TEST_F(TextFormattingTest, MoneyInEveryCurrencyAndLanguage) {
    struct Case {
        const char* unit;
        long long value;
        const char* cells[3];
    };
    // 万 counts ten thousands, so 12345万円 is ¥123,450K, and at 100 yen to the dollar $1,234.5K.
    // Plain 円 is divided by 100 and cut towards zero: 1550 gives $15 and -1550 gives $-15. For
    // -5万円 the whole part is zero, yet the sign must survive as $-0.5K.
    const Case cases[] = {
        {"万円", 12345, {"12,345万円", "¥123,450K", "$1,234.5K"}},
        {"万", 1234567, {"1,234,567万", "¥12,345,670K", "$123,456.7K"}},
        {"万円", 0, {"0万円", "¥0K", "$0.0K"}},
        {"万円", 5, {"5万円", "¥50K", "$0.5K"}},
        {"万円", -15, {"-15万円", "¥-150K", "$-1.5K"}},
        {"万円", -5, {"-5万円", "¥-50K", "$-0.5K"}},
        {"円", 1550, {"1,550円", "¥1,550", "$15"}},
        {"円", -1550, {"-1,550円", "¥-1,550", "$-15"}},
        {"\\", 1500, {"\\1,500", "¥1,500", "$15"}},
        {"pt", 250, {"250pt", "250pt", "2pt"}},
        // Beyond the 64-bit range once multiplied by ten.
        {"万円",
         LLONG_MAX,
         {"9,223,372,036,854,775,807万円", "¥92,233,720,368,547,758,070K", "$922,337,203,685,477,580.7K"}},
        {"万円",
         LLONG_MIN,
         {"-9,223,372,036,854,775,808万円", "¥-92,233,720,368,547,758,080K", "$-922,337,203,685,477,580.8K"}},
    };
    // The column is also the index into cells, so the enumerators must keep the order of the
    // table's texts.
    for (Column column : {kYenJapanese, kYenEnglish, kDollars}) {
        auto scope = use(column);
        for (const Case& c : cases)
            EXPECT_EQ(MyFormBase::formatMoney(String(c.unit), c.value).text, c.cells[column])
                << c.unit << " " << c.value << " column " << column;
    }
}

TEST_F(TextFormattingTest, UnitsInJapaneseAndEnglish) {
    struct Case {
        const char* unit;
        long long value;
        const char* japanese;
        const char* english;
    };
    const Case cases[] = {{"万", 12345, "12,345万", "123,450k"},
                          {"万円", -250, "-250万円", "-2,500k"},
                          {"人", 1500, "1,500人", "1,500"}};
    for (bool japanese : {true, false}) {
        enginetest::LanguageScope language(japanese);
        for (const Case& c : cases)
            EXPECT_EQ(MyFormBase::formatUnit(String(c.unit), c.value).text, japanese ? c.japanese : c.english)
                << c.unit << " " << c.value;
    }
}

TEST_F(TextFormattingTest, NumbersAreGroupedByThree) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {3000000000LL, "3,000,000,000"},
        // The digits of the most negative value come from its unsigned magnitude.
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(std::string(MyFormBase::formatNumber(value)), text) << value;
}

TEST_F(TextFormattingTest, PatternsAreLocalisedThenFilled) {
    enginetest::LanguageScope japanese(true);
    // One string carries all the values, split at its tabs: 3 fills <0>, 4 fills <1> and 2 fills
    // <2>.
    EXPECT_EQ(MyFormBase::format(String("<0>年<1>月<2>週"), String("3\t4\t2")).text, "3年4月2週");
    EXPECT_EQ(MyFormBase::format(String("<0>人 <1>"), 12).text, "12人 <1>")
        << "a placeholder without a value stays";
    EXPECT_EQ(MyFormBase::format(String("<0>と<0>"), String(" a \t")).text, "aとa")
        << "every occurrence, trimmed";
}

TEST_F(TextFormattingTest, PaddingAndContains) {
    EXPECT_EQ(std::string(padLeft(String("7"), 2, '0')), "07");
    EXPECT_EQ(std::string(padLeft(String("123"), 2, '0')), "123") << "never cut";
    // The half-width ｱ takes three bytes in UTF-8, so a width of 4 leaves room for one space.
    EXPECT_EQ(std::string(padLeft(String("ｱ"), 4, ' ')), " ｱ") << "the width counts bytes";
    EXPECT_TRUE(contains(String("1,234万円"), "万"));
    EXPECT_FALSE(contains(String("1,234円"), "万"));
    EXPECT_EQ(charToString('\\'), "\\");
}

} // namespace
