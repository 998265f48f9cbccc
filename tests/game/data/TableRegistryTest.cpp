/*
 * Checks work done on whole tables: the new-game reset, rebuilding the people, and saving and
 * loading a table as one block. A table block is a count byte followed by the blocks of the
 * records that exist, in slot order. Since null slots write nothing, a block can only be read into
 * a table with the same gaps. The reset also ties tables together, because entry rows give drivers
 * their teams and several tables feed the check groups.
 */
#include "TeamFixture.h"

#include "game/data/TableBlock.h"

using TableRegistryTest = TeamFixture;

TEST_F(TableRegistryTest, ResetTablesGivesEveryRecordItsNewGameState)
{
    // The order matters for the people and the entries: a person's team goes back to -1 in the
    // reset, and the teams given by the entry rows have to stand afterwards.
    EXPECT_EQ(std::vector<std::string>(AppData::tableResetOrder, AppData::tableResetOrder + 12),
        (std::vector<std::string>{"chips.txt", "charas.txt", "teams.txt", "circuits.txt", "entries.txt",
            "sponsors.txt", "carBodies.txt", "drives.txt", "items.txt", "trainings.txt", "partsType.txt",
            "parts.txt"}));
    load("chips.txt", {ChipRow{.flags = 1}.line()});
    load("charas.txt", fullRows("charas.txt", 4));
    load("teams.txt", idRows("teams.txt", {"0", "3", "5"}));
    load("circuits.txt", {CircuitRow{.flags = 1}.line()});
    // In a rival the first number is the team and the third the driver. Driver 1 gets team 3 from
    // the first row and team 5 from the second; driver 2 gets team 5.
    load("entries.txt", {EntryRow{.rivals = "3,0,1,1,1,1&5,0,2,1,1,1"}.line(),
                            EntryRow{.rivals = "5,0,1,1,1,1", .checkGroup = 2, .flags = 1}.line()});
    load("sponsors.txt", {SponsorRow{.flags = 1}.line()});
    load("carBodies.txt", {CarBodyRow{.flags = 1}.line()});
    load("drives.txt", {DriveRow{.flags = 1}.line()});
    load("items.txt", {ItemRow{.flags = 1}.line()});
    load("trainings.txt", {TrainingRow{.flags = 1}.line()});
    load("partsType.txt", {PartTypeRow{.flags = 1}.line()});
    load("parts.txt", {PartRow{.flags = 1}.line()});
    load("events.txt", {EventRow{.checkGroup = 2}.line()});
    // Stale teams from an earlier game. Person 3 is in no rival row and must drop to -1, while
    // person 1 must lose the 9.
    g().characters.get(3)->team = 0;
    g().characters.get(1)->team = 9;
    g().resetTables();

    EXPECT_EQ(g().chips.get(0)->state, 1);
    EXPECT_EQ(g().teams.get(0)->state, 1);
    EXPECT_TRUE(g().circuits.get(0)->isNew);
    EXPECT_TRUE(g().entries.get(1)->isNew);
    EXPECT_TRUE(g().sponsors.get(0)->isNew);
    EXPECT_TRUE(g().carBodies.get(0)->isNew);
    EXPECT_TRUE(g().drives.get(0)->isNew);
    EXPECT_TRUE(g().items.get(0)->isNew);
    EXPECT_TRUE(g().trainings.get(0)->isNew);
    EXPECT_TRUE(g().partsTypes.get(0)->isNew);
    // With the same flag a part starts in state 2, where a chip or a team starts in state 1.
    EXPECT_EQ(g().parts.get(0)->state, 2);
    // Rival drivers belong to their row's team; the last row wins.
    EXPECT_EQ(g().characters.get(1)->team, 5);
    EXPECT_EQ(g().characters.get(2)->team, 5);
    EXPECT_EQ(g().characters.get(3)->team, -1);
    // Every check list is closed until its group is opened.
    ASSERT_EQ(g().checkGroups.length, 6);
    // Group 2 holds the second entry and the event, which both name it. A cursor equal to the
    // length, here 2, leaves nothing to check, and that is what closed means.
    EXPECT_EQ(g().checkGroups.get(2)->length, 2);
    EXPECT_EQ(g().checkCursors[2], 2);
}

TEST_F(TableRegistryTest, ThePeopleAreBuiltAfreshFromTheirLines)
{
    load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "B"}.line()});
    Character* before = g().characters.get(1);
    before->reset();
    before->fee = 999;
    g().rebuildCharacters();
    ASSERT_EQ(g().characters.length, 2);
    // Pointers to people taken before rebuildCharacters() no longer lead to the records in the
    // table, and changes made to the old records, such as the fee of 999, are lost.
    EXPECT_NE(g().characters.get(1), before);
    EXPECT_EQ(g().characters.get(1)->name.text, "B");
    EXPECT_EQ(g().characters.get(1)->fee, 0);
}

TEST_F(TableRegistryTest, TablesInIdOrderSaveTheirRecordsPastTheGaps)
{
    load("circuits.txt", idRows("circuits.txt", {"0", "2", "3"}));
    for (CircuitData* c : g().circuits.data) {
        if (c != nullptr) {
            c->reset();
            // The lap is derived from the id, so a block read into the wrong slot would show up as
            // a wrong time.
            c->bestLap = 1000 + c->id;
        }
    }
    ByteArrayOutputStream out;
    writeTableBlock(&out, g().circuits);
    const std::vector<char> bytes = out.toByteVector();
    // The table length, then three blocks of 9 bytes; the gap writes nothing.
    EXPECT_EQ(bytes.size(), 1 + 3 * 9u);
    // The count is the table length with the gap included, 4, and not the three records written.
    EXPECT_EQ(bytes[0], 4);
    for (CircuitData* c : g().circuits.data) {
        if (c != nullptr) {
            c->reset();
        }
    }
    ByteArrayInputStream in(bytes);
    readTableBlock(&in, g().circuits);
    EXPECT_EQ(in.available(), 0);
    EXPECT_EQ(g().circuits.get(2)->bestLap, 1002);
    EXPECT_EQ(g().circuits.get(3)->bestLap, 1003);

    // A count past the table reads only the table's records; a shorter count
    // leaves the others as they were.
    load("trainings.txt", fullRows("trainings.txt", 2));
    g().trainings.get(1)->setState(1);
    // The count says 5, three blocks of 3 bytes follow, and the table has two records. One count
    // byte and two blocks are read, 7 of the 10 bytes, which leaves 3.
    const std::vector<char> longerBytes = {5, 0, 1, 1, 0, 1, 1, 0, 1, 1};
    ByteArrayInputStream longer(longerBytes);
    readTableBlock(&longer, g().trainings);
    EXPECT_EQ(longer.available(), 3);
    EXPECT_TRUE(g().trainings.get(0)->isNew);
    const std::vector<char> shorterBytes = {1, 0, 0, 0};
    ByteArrayInputStream shorter(shorterBytes);
    readTableBlock(&shorter, g().trainings);
    EXPECT_EQ(g().trainings.get(0)->state, 0);
    EXPECT_EQ(g().trainings.get(1)->state, 1);
}
