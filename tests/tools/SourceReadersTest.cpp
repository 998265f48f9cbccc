// The readers of the bundle's sources: record files, tables, text lists and
// translation pairs, with the faults they name by file and line.
#include "tools/bundle/RecordFile.h"
#include "tools/bundle/TableBuilder.h"
#include "tools/bundle/TableLayouts.h"
#include "tools/bundle/TextBuilder.h"
#include "tools/bundle/Translations.h"

#include "game/data/AppData.h"

#include "SourceLines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Turns short source texts into records and feeds them to the table and list builders, then
// compares the built text and the collected translations, or the exact message of the fault. A
// text first becomes numbered lines, then a RecordFile, and a builder joins the records while it
// adds Japanese and English pairs to the Translations it is given. That object gathers pairs over
// several calls, so in a test that reuses it the order of the calls decides what its table holds.
// The translation pair reader skips the record step and works on the numbered lines.
RecordFile records(const std::string& text) {
    return parseRecordFile("r.txt", sourceLines(text));
}

const std::string teamDefaults = "[defaults]\ntext =\nflags = 1\n";

} // namespace

TEST(RecordFiles, DefaultsRangesAndRecordOrder) {
    // The range [0-2] makes three records and [3] the fourth. In a range {id} becomes the number
    // of the record, so record 2 has b = x2.
    const RecordFile file = records("# note\n[defaults]\na = 1\n[0-2]\nb = x{id}\n\n[3]\na = 2\nb = y\n");
    ASSERT_EQ(file.records.size(), 4u);
    EXPECT_EQ(file.records[2].id, 2);
    EXPECT_EQ(file.lookup(file.records[2], "b")->value, "x2");
    // A field the record doesn't give comes from the defaults, and one it does give wins: a is 1
    // for record 1 but 2 for record 3.
    EXPECT_EQ(file.lookup(file.records[1], "a")->value, "1");
    EXPECT_EQ(file.lookup(file.records[3], "a")->value, "2");
    // A field found neither in the record nor in the defaults gives a null pointer, so a caller
    // must check before reading its value.
    EXPECT_EQ(file.lookup(file.records[3], "c"), nullptr);

    struct Case {
        const char* text;
        const char* fault;
    };
    // A repeated record is reported at its second header and names the line of the first. Defaults
    // must come before any record, even if that record is still empty.
    for (const Case& c : {
             Case{"a = 1\n", "r.txt:1: a field comes before the first [header]"},
             Case{"[0]\n[1]\n[0]\n", "r.txt:3: record 0 was given on line 1"},
             Case{"[2-1]\n", "r.txt:1: the range [2-1] ends below its start"},
             Case{"[0]\njust text\n", "r.txt:2: a line holds \"key = value\", a [header] or a # comment"},
             Case{"[x]\n", "r.txt:1: the record number \"x\" is no whole number"},
             Case{"[0]\n[defaults]\n", "r.txt:2: [defaults] comes before the first record"},
         }) {
        EXPECT_EQ(faultOf([&] { records(c.text); }), c.fault) << c.text;
    }
}

TEST(TableSources, TheLayoutsAreThoseTheGameLoads) {
    ASSERT_EQ(tableLayouts().size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        // Position matters as well as name: layout i must describe the file at index i of the
        // game's own list.
        EXPECT_STREQ(tableLayouts()[i].file, AppData::tableFileNames[i]);
    }
    EXPECT_EQ(findTableLayout("charas.txt")->columns.size(), 22u);
    EXPECT_EQ(findTableLayout("entries.txt")->columns.size(), 18u);
    EXPECT_EQ(findTableLayout("chips.txt")->columns.size(), 16u);
}

TEST(TableSources, RecordsBecomeTabSeparatedLinesWithTheirEnglish) {
    Translations translations;
    const BuiltText built =
        buildTable(*findTableLayout("teams.txt"),
                   records(teamDefaults + "[0]\nname = 赤組\nname.en = Reds\nteamClass = -1\ncolour = 0\n"
                                          "[1]\nname = Blue\nteamClass = 0\ncolour = 1\nflags = 0\n"),
                   translations);
    // The columns are the record number, name, class, colour, text and flags. The empty text from
    // the defaults still takes its place, which gives two tabs in a row. The second record
    // overrides flags with 0, and no line end follows the last line.
    EXPECT_EQ(built.text, "0\t赤組\t-1\t0\t\t1\n1\tBlue\t0\t1\t\t0");
    ASSERT_EQ(built.rows.size(), 2u);
    EXPECT_EQ(built.rows[1].line, 9);
    // Only the Japanese name needs an English one. "Blue" stands without name.en and adds no pair.
    ASSERT_EQ(translations.rows().size(), 1u);
    EXPECT_EQ(translations.tableText(), "赤組\tReds");
}

TEST(TableSources, FaultsNameTheFileAndLine) {
    struct Case {
        const char* source;
        const char* fault;
    };
    const TableLayout& teams = *findTableLayout("teams.txt");
    // A missing column is reported at the record's header, as it has no line of its own, while a
    // wrong or repeated one is reported where it stands. The record number is written by the
    // builder, so it must equal the position in the file and can't be given as a field.
    for (const Case& c : {
             Case{"[0]\nname = A\nteamClass = 0\n", "r.txt:4: record 0: the column \"colour\" is missing"},
             Case{"[0]\nname = A\nteamClass = 0\ncolour = red\n",
                  "r.txt:7: colour: \"red\" is no whole number"},
             Case{"[0]\nname = A\nteamClass = 0\ncolour = 0\nshade = 2\n",
                  "r.txt:8: \"shade\" is no column of teams.txt"},
             Case{"[0]\nname = A\nname = B\nteamClass = 0\ncolour = 0\n",
                  "r.txt:5: the column \"name\" is given twice"},
             Case{"[0]\nname = 赤\nteamClass = 0\ncolour = 0\n",
                  "r.txt:5: the English of \"name\" is missing (name.en)"},
             Case{"[1]\nname = A\nteamClass = 0\ncolour = 0\n",
                  "r.txt:4: record 1 comes where record 0 is due: the records of teams.txt are numbered 0, "
                  "1, 2, ... in order"},
             Case{"[0]\nid = 3\nname = A\nteamClass = 0\ncolour = 0\n",
                  "r.txt:5: \"id\" is no column of teams.txt"},
         }) {
        Translations translations;
        EXPECT_EQ(faultOf([&] { buildTable(teams, records(teamDefaults + c.source), translations); }),
                  c.fault)
            << c.source;
    }
    // An empty result means the value is good. 2147483648 is one more than a signed 32-bit integer
    // holds.
    EXPECT_EQ(checkColumnValue(ColumnKind::Groups, "1,2&&3"), "");
    EXPECT_EQ(checkColumnValue(ColumnKind::List, "1,,2"), "\"\" in the list \"1,,2\" is no whole number");
    EXPECT_EQ(checkColumnValue(ColumnKind::Integer, "2147483648"), "\"2147483648\" is no whole number");
}

TEST(TextSources, ListsJoinTheirEntriesAsTheLoaderSplitsThem) {
    Translations translations;
    const BuiltText talk =
        buildTalk("talk.txt",
                  records("[defaults]\nnumber = -1\n[0]\nspeaker = 3\npage = やあ\npage.en = Hi\npage = "
                          "...\n[1]\nspeaker = -1\npage = ok\n"),
                  translations);
    // Speaker comes before number whatever their order in the source, and the pages follow. A bar
    // and a line end stand between entries, not after the last. The English of a page goes to the
    // translations and leaves no trace here.
    EXPECT_EQ(talk.text, "3\t-1\tやあ\t...|\n-1\t-1\tok");
    const BuiltText news =
        buildNews("news.txt", records("[0]\nnumber = 5\ntitle = A\ntext = B\n"), translations);
    EXPECT_EQ(news.text, "5\tA\tB");
    const BuiltText strings =
        buildStringTable("strtbl.txt", records("[0]\ntext = a\n[1]\ntext =\n"), translations);
    // The line end separates the two entries. Nothing follows it because the second entry is
    // empty.
    EXPECT_EQ(strings.text, "a\n");
    EXPECT_EQ(translations.tableText(), "やあ\tHi");

    const BuiltText messages = buildMessages(
        "evtmsgs.txt", records("[0]\npage = 1&<0>!\npage = 2&やった\npage.en = Yes\n[1]\npage = 0&a&b\n"),
        translations);
    // Only the first "&" divides picture from caption, so "0&a&b" has the caption "a&b". The
    // translation is filed under the caption alone, without its picture number.
    EXPECT_EQ(messages.text, "1&<0>!\t2&やった|\n0&a&b") << "the English is the caption's";
    EXPECT_EQ(translations.tableText(), "やあ\tHi\nやった\tYes");
    // A bar inside a page would be taken for the end of an entry, so it is refused.
    for (const auto& [source, fault] : std::vector<std::pair<std::string, std::string>>{
             {"[0]\npage = 0&a|b\n", "r.txt:2: a text of this list holds no tab and no \"|\""},
             {"[0]\npage = a\n",
              "r.txt:2: a page of an event message is \"PICTURE&CAPTION\" with picture 0, 1 or 2"},
             {"[0]\npage = 3&a\n",
              "r.txt:2: a page of an event message is \"PICTURE&CAPTION\" with picture 0, 1 or 2"},
             {"[0]\ntext = a\n", "r.txt:2: \"text\" is no field of an event message"},
             {"[0]\n", "r.txt:1: an event message has at least one page"}})
        EXPECT_EQ(faultOf([&] { buildMessages("m", records(source), translations); }), fault) << source;
    EXPECT_EQ(faultOf([&] { buildTalk("t", records("[0]\nspeaker = 0\nnumber = 0\n"), translations); }),
              "r.txt:1: a talk entry has at least one page");
    // These records have no defaults, so speaker has no value to fall back on. The fault is placed
    // at the header of the record.
    EXPECT_EQ(faultOf([&] { buildTalk("t", records("[0]\nnumber = 0\npage = a\n"), translations); }),
              "r.txt:1: record 0: the field \"speaker\" is missing");
}

TEST(TextSources, TranslationPairsAndTheirConflicts) {
    Translations translations;
    readTranslationPairs("p.txt", sourceLines("# captions\nja = 戻る\nen = Back\n\nja = 戻る\nen = Back\n"),
                         translations);
    EXPECT_EQ(translations.rows().size(), 1u);
    EXPECT_EQ(faultOf([&] {
                  readTranslationPairs("p.txt", sourceLines("ja = 戻る\nen = Return\n"), translations);
              }),
              "p.txt:2: \"戻る\" is translated as \"Back\" at p.txt:3 and as \"Return\" here");
    // The fault belongs to the first "ja" line, which was still waiting for its English when the
    // next one came.
    EXPECT_EQ(faultOf([&] { readTranslationPairs("p.txt", sourceLines("ja = a\nja = b\n"), translations); }),
              "p.txt:1: this Japanese text has no \"en = \" line after it");
    EXPECT_EQ(faultOf([&] { readTranslationPairs("p.txt", sourceLines("en = b\n"), translations); }),
              "p.txt:1: an \"en = \" line follows a \"ja = \" line");

    // Quotes keep the blanks at the ends of a value.
    Translations quoted;
    // The quotes themselves are dropped from both texts, and the two blanks inside them stay.
    readTranslationPairs("p.txt", sourceLines("ja = \"  月給\"\nen = \"  Salary\"\n"), quoted);
    ASSERT_EQ(quoted.rows().size(), 1u);
    EXPECT_EQ(quoted.rows().front().japanese, "  月給");
    EXPECT_EQ(quoted.rows().front().english, "  Salary");
}
