/*
 * Checks AppData's static text formatters against tables of inputs and expected strings, then two
 * services that keep state: the settings log and the course list. The log is followed through an
 * append and a load from the save folder. The course list is filled once and then offered bad
 * text, which must leave it as it was.
 */
#include "GameStateFixture.h"

#include "core/Multibyte.h"
#include "core/TestSupport.h"

#include <boost/lexical_cast.hpp>

#include <climits>

using TextServicesTest = GameStateFixture;

// LLONG_MIN has no positive counterpart in a long long, so code that negates first and groups
// afterwards would overflow on it.
TEST_F(TextServicesTest, NumbersAreGroupedByThree)
{
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234567, "-1,234,567"},
        {100000, "100,000"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppData::formatWithCommas(c.value).text, c.text) << c.value;
    }
}

TEST_F(TextServicesTest, PaddedNumbersAndLapTimes)
{
    EXPECT_EQ(AppData::padNumber(7, 3, '0').text, "007");
    EXPECT_EQ(AppData::padNumber(1234, 2, '0').text, "1234");
    // The sign counts towards the width and the fill goes before it; a number wider than asked,
    // such as 1234 above, is not cut.
    EXPECT_EQ(AppData::padNumber(-5, 3, '0').text, "0-5");
    // Hundredths are cut, not rounded: 599999 ms stays at 9:59.99 and 5 ms gives 0:00.00.
    const struct {
        int ms;
        const char* text;
    } laps[] = {
        {65300, "1:05.30"},
        {599999, "9:59.99"},
        {600000, "10:00.00"},
        {5, "0:00.00"},
        {2147483647, "ﾘﾀｲｱ"},
        {-1, "-:--:--"},
    };
    for (const auto& c : laps) {
        EXPECT_EQ(AppData::formatLapTime(c.ms).text, c.text) << c.ms;
    }
}

TEST_F(TextServicesTest, TheLogKeepsItsLast1024CharactersAndIsSaved)
{
    AppData& g = game();
    g.resetSettings();
    std::string joined;
    for (int i = 0; i < 1020; ++i) {
        joined += i % 2 == 0 ? "ア" : "b";
    }
    // The log holds 1,020 characters, so ten more exceed the limit by six and the oldest six go.
    // The multibyte ア makes a limit counted in bytes fail.
    g.settingsRecord.strings[10] = String(joined);
    g.appendLog(String("0123456789"));
    joined += "0123456789";
    const std::string log = g.settingsRecord.strings[10].text;
    EXPECT_EQ(mbLength(1, log), 1024);
    // Characters 7 to 1,030 of the joined text.
    EXPECT_TRUE(log == String(joined).substring(6));

    instancePool.removeAllElements();
    useSaveFolder();
    ASSERT_TRUE(game().loadSystem());
    EXPECT_TRUE(game().settingsRecord.strings[10].text == log);
}

TEST_F(TextServicesTest, CourseRowsFollowTheHeaderWithoutTheirFirstValue)
{
    AppData& g = game();
    g.loadCourseInfo(String("no,a,b\n1, 10,20\r\n\n  \n2,30\n3"));
    EXPECT_EQ(g.courseInfo, (std::vector<std::vector<int>>{{10, 20}, {30}, {}}));

    // A file the race or the course pictures could not use is refused by
    // name and line, and the rows read before stay.
    const struct {
        const char* text;
        const char* failure;
    } refused[] = {
        {"header only", "info.csv: the course list names no course"},
        {"h\n\n \n", "info.csv: the course list names no course"},
        {"h\n1,2\n1,x\n5,6", "info.csv line 3: not whole numbers separated by commas"},
        {"h\n0x3,4", "info.csv line 2: not whole numbers separated by commas"},
        {"h\n\x89PNG\r\n\x1a", "info.csv line 2: not whole numbers separated by commas"},
        {"h\n0,40,0,0,64,32\n1,2147483647,0,0,64,32", "info.csv line 3: the value 2147483647 is outside 0..32767"},
        {"h\n0,40,-1,0,64,32", "info.csv line 2: the value -1 is outside 0..32767"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        expectPlainText([&] { g.loadCourseInfo(String(c.text)); }, c.failure);
        // The list is still the one from the first load: even the good row 1,2 ahead of the bad
        // 1,x is not taken over.
        EXPECT_EQ(g.courseInfo, (std::vector<std::vector<int>>{{10, 20}, {30}, {}}));
    }
    g.loadCourseInfo(String("h\n0,32767,0,0,1,1"));
    EXPECT_EQ(g.courseInfo, (std::vector<std::vector<int>>{{32767, 0, 0, 1, 1}}));
}
