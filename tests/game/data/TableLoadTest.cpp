/*
 * Checks how loadTable() turns text lines into tables and which lines it refuses. Tables with an
 * id column end up indexed by id, with null in the gaps, while the others number their records by
 * line. A refused load throws a std::string that names the file and, for a bad row, the line;
 * loadFailure() turns that into a value to compare. The tests also hold the loader to leaving the
 * old table in place when a load fails.
 */
#include "GameStateFixture.h"

#include "TableRows.h"

#include <string>
#include <vector>

namespace {

std::string loadFailure(AppData& game, const char* file, std::vector<std::string> lines)
{
    // Catches only the std::string that the loader throws; another exception type would pass
    // through and fail the test by itself.
    try {
        game.loadTable(String(file), tableLines(lines));
    } catch (const std::string& what) {
        return what;
    }
    return "(loaded)";
}

} // namespace

using TableLoadTest = GameStateFixture;

TEST_F(TableLoadTest, IdTablesAreReorderedByIdWithGapsLeftNull)
{
    AppData& g = game();
    // Two rows make three slots, since the length is the highest id plus one: id 2 goes to slot 2,
    // id 0 to slot 0, and slot 1 stays null.
    g.loadTable(String("sponsors.txt"), tableLines(idRows("sponsors.txt", {"2", "0"})));
    ASSERT_EQ(g.sponsors.length, 3);
    EXPECT_EQ(g.sponsors.get(0)->id, 0);
    EXPECT_EQ(g.sponsors.get(1), nullptr);
    EXPECT_EQ(g.sponsors.get(2)->id, 2);

    g.loadTable(String("circuits.txt"), tableLines(idRows("circuits.txt", {"0", "1", "5"})));
    ASSERT_EQ(g.circuits.length, 6);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(g.circuits.get(i), nullptr);
    }
}

TEST_F(TableLoadTest, ReindexingKeepsTheRecordsAndHandlesEmptyTables)
{
    AppData& g = game();
    Ary<EventData> table(2);
    String second(tableLines({EventRow{.id = "0"}.line()})->get(0)->text);
    String first(tableLines({EventRow{.id = "2"}.line()})->get(0)->text);
    // The records start in the wrong slots on purpose: a has id 2 in slot 0 and b has id 0 in slot
    // 1.
    EventData* a = new EventData(0, &first);
    EventData* b = new EventData(1, &second);
    table.set(0, a);
    table.set(1, b);
    // Kind 2 stands for the events. The table is rearranged in place and the same pointer comes
    // back, with the two records moved rather than copied.
    EXPECT_EQ(g.reindexById(&table, 2), &table);
    ASSERT_EQ(table.length, 3);
    EXPECT_EQ(table.get(0), b);
    EXPECT_EQ(table.get(1), nullptr);
    EXPECT_EQ(table.get(2), a);

    // A later record with the same id replaces the earlier one.
    String sameId(first);
    Ary<EventData> twins(2);
    twins.set(0, new EventData(0, &sameId));
    EventData* later = new EventData(1, &sameId);
    twins.set(1, later);
    g.reindexById(&twins, 2);
    ASSERT_EQ(twins.length, 3);
    EXPECT_EQ(twins.get(2), later);

    // An unknown kind or a table of another kind is left as it is.
    g.reindexById(&table, 7);
    g.reindexById(&table, 0);
    EXPECT_EQ(table.length, 3);

    Ary<EventData> empty;
    // Even an empty table comes out with one slot, and that slot is null, so code that walks a
    // reindexed table must test for null from slot 0 on.
    g.reindexById(&empty, 2);
    ASSERT_EQ(empty.length, 1);
    EXPECT_EQ(empty.get(0), nullptr);
}

TEST_F(TableLoadTest, LineTablesKeepLineOrderAndThePeopleKeepTheirLines)
{
    AppData& g = game();
    const std::string y = PersonRow{.name = "y"}.line();
    g.loadTable(String("charas.txt"), tableLines({PersonRow{.name = "x"}.line(), y, PersonRow{.name = "z"}.line()}));
    ASSERT_EQ(g.characters.length, 3);
    EXPECT_EQ(g.characters.get(2)->id, 2);
    ASSERT_EQ(g.characterLines.length, 3);
    clearStatics();
    // The stored line has tabs where y has "|", so y goes through tableLines() before the two are
    // compared. Reading it after clearStatics() shows that the kept text does not depend on what
    // that call drops.
    EXPECT_EQ(g.characterLines.get(1)->text, tableLines({y})->get(0)->text);

    g.loadTable(String("parts.txt"), tableLines(fullRows("parts.txt", 2)));
    EXPECT_EQ(g.parts.length, 2);
    // The parts table has no id column: the id is the position of the line, counted from 0.
    EXPECT_EQ(g.parts.get(1)->id, 1);
}

TEST_F(TableLoadTest, FaultyLinesAreNamedAndLeaveTheTableAsItWas)
{
    AppData& g = game();
    // This chip must survive the failed loads below. The chip cases have a good first line and a
    // bad second one, so a loader that filled the live table row by row would be caught.
    g.loadTable(String("chips.txt"), tableLines(idRows("chips.txt", {"0"})));
    ChipModel* kept = g.chips.get(0);
    const struct {
        const char* file;
        std::vector<std::string> lines;
        const char* failure;
    } cases[] = {
        {"chips.txt", idRows("chips.txt", {"0", "x"}),
         "chips.txt line 2: a number column holds no whole number"},
        {"chips.txt", {idRow("chips.txt", "0"), "0"}, "chips.txt line 2: a column is missing"},
        {"events.txt", idRows("events.txt", {"3", "-1"}), "events.txt line 2: the id -1 is negative"},
        {"sponsors.txt", idRows("sponsors.txt", {"126", "127"}),
         "sponsors.txt line 2: the id 127 is above 126"},
        {"teams.txt", idRows("teams.txt", {"0", "200"}), "teams.txt line 2: the id 200 is above 126"},
        // An id sizes its table: a huge one is refused before anything is made.
        {"events.txt", idRows("events.txt", {"3", "100000000"}),
         "events.txt line 2: the id 100000000 is above 999"},
        {"chips.txt", idRows("chips.txt", {"0", "10000"}), "chips.txt line 2: the id 10000 is above 9999"},
        {"names.txt", {"0"}, "no data table is named names.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadFailure(g, c.file, c.lines), c.failure);
    }
    EXPECT_EQ(g.chips.length, 1);
    EXPECT_EQ(g.chips.get(0), kept);
}

TEST_F(TableLoadTest, TablesCountedInASavedByteHoldAtMost127Rows)
{
    AppData& g = game();
    for (const char* file : {"entries.txt", "carBodies.txt", "drives.txt", "items.txt", "trainings.txt", "parts.txt",
             "partsType.txt"}) {
        // 127 is the largest value of a signed byte, so both sides of the limit are tried on each
        // table.
        EXPECT_EQ(loadFailure(g, file, fullRows(file, 127)), "(loaded)") << file;
        EXPECT_EQ(loadFailure(g, file, fullRows(file, 128)),
            std::string(file) + " line 128: the table has 128 rows, more than 127");
    }
    std::vector<std::string> ids128;
    for (int i = 0; i < 128; ++i) {
        // The ids repeat after 99, so rows 100 to 127 carry 0 to 27. They stay below the id limit
        // of 126, and the row count alone causes the refusal.
        ids128.push_back(std::to_string(i % 100));
    }
    EXPECT_EQ(loadFailure(g, "teams.txt", idRows("teams.txt", ids128)), "teams.txt line 128: the table has 128 rows, more than 127");
    // The people and the events have no such limit.
    EXPECT_EQ(loadFailure(g, "charas.txt", fullRows("charas.txt", 128)), "(loaded)");
}
