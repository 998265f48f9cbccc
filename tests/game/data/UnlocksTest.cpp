/*
 * Checks how conditions written in the tables decide when records open. A condition string is
 * parsed and evaluated against the game record and the loaded tables. Records are sorted into
 * check groups, each with a cursor that the unlock pass moves along, one unlock at a time with a
 * cooldown between, while calendar countdowns reopen the later groups. The last test checks that
 * validateTables refuses conditions, rows and scripts that name something absent. Tables must be
 * loaded and reset before buildCheckLists, and the lists built before a pass is run.
 */
#include "TeamFixture.h"

#include "core/StringUtils.h"
#include "game/data/EventData.h"

#include <map>

class UnlocksTest : public TeamFixture {
protected:
    // A condition is a list of clauses joined by &, all of which must hold. Each clause gives a
    // negation, a kind and then the values of that kind; with no clause at all the answer is true.
    bool holds(const char* conditions)
    {
        return g().checkConditions(BaseData::parseCondition(String(conditions)));
    }

    // People of check group 1 with these condition columns.
    void groupOnePeople(std::vector<std::string> conditions)
    {
        std::vector<std::string> rows;
        for (const std::string& c : conditions) {
            rows.push_back(PersonRow{.checkGroup = 1, .unlockConditions = c}.line());
        }
        load("charas.txt", rows);
        // The records are reset before the lists are built, so each person starts from state 0 and
        // a later state of 1 can only come from an unlock.
        for (Character* p : g().characters.data) {
            p->reset();
        }
        g().buildCheckLists();
    }
};

TEST_F(UnlocksTest, ConditionsOnTheGameRecord)
{
    // Both are references into the record, so the loop below changes the game's own values between
    // evaluations without loading anything again.
    std::vector<int>& ints = g().gameRecord->ints;
    long long& money = g().gameRecord->longs[0];
    // Two values after the kind are an inclusive range and one is a lower bound. Year and month
    // are stored from 0 but compared from 1, so year 1 satisfies 0,3,2 and month 3 satisfies
    // 0,4,4,4. The tick is divided by 3600 first: 18000 / 3600 + 1 = 6 fits 0,6,6,6, while 21600
    // gives 7. The unknown kind 99 behaves like a value of 0: it holds without a bound and fails a
    // lower bound of 1.
    const struct {
        const char* conditions;
        long long money;
        int year, month, tick, research;
        bool expected;
    } cases[] = {
        {"", 0, 0, 0, 0, 0, true},
        {"0,0", 0, 0, 0, 0, 0, false},
        {"1,0", 0, 0, 0, 0, 0, true},
        {"0,1,5000", 5000, 0, 0, 0, 0, true},
        {"0,1,5000", 4999, 0, 0, 0, 0, false},
        {"1,1,5000", 4999, 0, 0, 0, 0, true},
        {"0,1,0,4999", -1, 0, 0, 0, 0, false},
        {"0,1,0,4999&1,3,3", 4999, 1, 0, 0, 0, true},
        {"0,1,0,4999&1,3,3", 4999, 2, 0, 0, 0, false},
        {"0,1,5000", 5000000000LL, 0, 0, 0, 0, true},
        {"0,3,2", 0, 1, 0, 0, 0, true},
        {"0,3,2", 0, 0, 0, 0, 0, false},
        {"0,4,4,4", 0, 0, 3, 0, 0, true},
        {"0,4,4,4", 0, 0, 4, 0, 0, false},
        {"0,6,6,6", 0, 0, 0, 18000, 0, true},
        {"0,6,6,6", 0, 0, 0, 21600, 0, false},
        {"0,8,30", 0, 0, 0, 0, 30, true},
        {"0,99", 0, 0, 0, 0, 0, true},
        {"0,99,1", 0, 0, 0, 0, 0, false},
        {"2,0", 0, 0, 0, 0, 0, false},  // any negation but 1 leaves the result
        {"0", 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        money = c.money;
        ints[0] = c.year;
        ints[1] = c.month;
        ints[3] = c.tick;
        ints[22] = c.research;
        EXPECT_EQ(holds(c.conditions), c.expected) << c.conditions << " money " << c.money << " year " << c.year;
    }
}

TEST_F(UnlocksTest, ConditionsOnTheTables)
{
    load("events.txt", idRows("events.txt", {"0", "7"}));
    // The run counts are indexed by event id, not by row, so id 7 needs eight entries although
    // only two events are loaded. Asking for event 9, past the end, is simply false.
    g().eventRunCounts.assign(8, 0);
    load("charas.txt", fullRows("charas.txt", 2));
    g().characters.get(1)->setState(1);
    load("entries.txt", fullRows("entries.txt", 6));
    // Results count from 0, so 2 is a third place. Kind 14 holds when the result is below its last
    // value, which is 1 if left out: 0,14,5,3 holds, 0,14,5,2 and 0,14,5 do not.
    g().entries.get(5)->bestResult = 2;
    g().entries.get(2)->setState(1);
    load("parts.txt", {PartRow{.maxUpgradeLevel = 4}.line(), PartRow{}.line(), PartRow{}.line(), PartRow{}.line()});
    g().parts.get(3)->upgradeLevel = 2;
    // State 2 is enough for kind 12, so the check is not for state 1 alone.
    g().parts.get(1)->setState(2);
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.maxUpgradeLevel = 2}.line()});
    // Four levels of 2 out of a maximum of 2 each make 8 of 8, which is the 100 percent that
    // 0,11,2001,100 asks for. A first value of 1000 + index picks one part and 2000 + index one
    // car body.
    g().carBodies.get(1)->upgradeLevels = {2, 2, 2, 2};
    g().carBodies.get(0)->setState(1);

    const struct {
        const char* conditions;
        bool expected;
    } cases[] = {
        {"0,2,7", false}, {"0,2,9", false},
        {"0,7,1", true}, {"0,7,0", false},
        {"0,9,2", true}, {"0,9,1", false},
        {"0,12,1", true}, {"0,12,0", false},
        {"0,13,0", true}, {"0,13,1", false},
        {"0,14,5", false}, {"0,14,5,3", true}, {"0,14,5,2", false}, {"0,14,4", false},
        // Upgrade steps: parts 2, body 1 8; levels of the team 4 + 3 * 5 + 20 + 8.
        {"0,10,10", true}, {"0,10,11", false}, {"0,10,0,9", false},
        {"0,10,1003,2", true}, {"0,10,1003,3", false},
        {"0,11,2001,100", true}, {"0,11,2000,1", false},
        {"0,11,0,21,21", true},   // 10 * 100 / 47
        {"0,11,1000,0,0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holds(c.conditions), c.expected) << c.conditions;
    }
    g().eventRunCounts[7] = 1;
    EXPECT_TRUE(holds("0,2,7"));
    g().entries.get(4)->bestResult = 0;
    EXPECT_TRUE(holds("0,14,4"));

    // A part without upgrade levels counts as fully upgraded.
    load("parts.txt", {PartRow{.maxUpgradeLevel = 0}.line()});
    // With a maximum of 0 the share of levels reached would be a division by zero, so this case
    // needs an answer of its own.
    EXPECT_TRUE(holds("0,11,1000,100"));
}

TEST_F(UnlocksTest, OnePassUnlocksOneRecordThenWaits)
{
    groupOnePeople({"", "", "0,0"});
    Character* first = g().characters.get(0);
    Character* second = g().characters.get(1);
    // The draw is added to a base of 40 when a record opens, so 25 gives a cooldown of 65.
    drawValues({25});
    g().runUnlockPass();
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(second->state, 0);
    EXPECT_EQ(g().unlockCooldown, 65);
    // Each pass during the cooldown only takes one off it. The pass that brings it to 0 opens
    // nothing either, so the second person has to wait for the pass after it.
    for (int i = 0; i < 65; ++i) {
        g().runUnlockPass();
    }
    EXPECT_EQ(second->state, 0);
    EXPECT_EQ(g().unlockCooldown, 0);
    drawValues({0});
    g().runUnlockPass();
    EXPECT_EQ(second->state, 1);
    EXPECT_EQ(g().unlockCooldown, 40);
    // The third person's conditions never hold; the pass goes past it.
    g().unlockCooldown = 0;
    g().runUnlockPass();
    EXPECT_EQ(g().characters.get(2)->state, 0);
    // A cursor equal to the length of its list means the group is done; three people give 3.
    EXPECT_EQ(g().checkCursors[1], 3);
}

TEST_F(UnlocksTest, GroupsReopenOnTheirCalendarCountdowns)
{
    load("charas.txt", {PersonRow{.checkGroup = 0}.line(), PersonRow{.checkGroup = 3}.line()});
    load("trainings.txt", {TrainingRow{.checkGroup = 3}.line()});
    load("sponsors.txt", {SponsorRow{.checkGroup = 5}.line()});
    for (Character* p : g().characters.data) {
        p->reset();
    }
    g().trainings.get(0)->reset();
    g().sponsors.get(0)->reset();
    g().buildCheckLists();
    // People come before trainings within a group, whatever their table, so person 1 opens first
    // and the training after it.
    ASSERT_EQ(g().checkGroups.get(3)->length, 2);
    EXPECT_EQ(g().checkGroups.get(3)->get(0), static_cast<BaseData*>(g().characters.get(1)));
    // Groups 3 and 5 start with the cursor at the end of their lists, 2 and 1, which is how a
    // closed group looks to the pass. Reopening a group means setting its cursor back to 0.
    EXPECT_EQ(g().checkCursors, (std::vector<int>{0, 0, 0, 2, 0, 1}));

    // Closed until the calendar opens the group.
    g().runUnlockPass();
    EXPECT_EQ(g().characters.get(1)->state, 0);
    g().stepCheckCountdowns(false, true, false);
    // The countdown is set to 80 and the same call already takes one off, hence 79. The 79 calls
    // that follow bring it to 0, and only then does the cursor go back.
    EXPECT_EQ(g().gameRecord->ints[47], 79);
    for (int i = 0; i < 79; ++i) {
        g().stepCheckCountdowns(false, false, false);
    }
    EXPECT_EQ(g().checkCursors[3], 0);
    g().runUnlockPass();
    EXPECT_EQ(g().characters.get(1)->state, 1);
    // The unlock just made started a new cooldown; without clearing it the next pass would only
    // count down.
    g().unlockCooldown = 0;
    g().runUnlockPass();
    EXPECT_EQ(g().trainings.get(0)->state, 1);

    // Group 5 only at a month index divisible by 3.
    g().gameRecord->ints[1] = 4;
    // Month 4 is not divisible by 3, so the third flag starts slot 48 (120 - 1) but leaves slot 49
    // at 0. With month 6 below, slot 49 starts too, at 160 - 1.
    g().stepCheckCountdowns(true, false, true);
    EXPECT_EQ(g().gameRecord->ints[46], 39);
    EXPECT_EQ(g().gameRecord->ints[48], 119);
    EXPECT_EQ(g().gameRecord->ints[49], 0);
    g().gameRecord->ints[1] = 6;
    g().stepCheckCountdowns(false, false, true);
    EXPECT_EQ(g().gameRecord->ints[49], 159);

    // A record of group 0 is never looked at; the new-game sweep opens every
    // record whose conditions hold.
    EXPECT_EQ(g().characters.get(0)->state, 0);
    // The sweep does not wait for the calendar: the countdown of group 5 still stands at 159, yet
    // its sponsor opens.
    g().sweepUnlocks();
    EXPECT_EQ(g().sponsors.get(0)->state, 1);
    EXPECT_EQ(g().characters.get(0)->state, 0);
}

TEST_F(UnlocksTest, ConditionsAndRowsNamingNothingAreRefused)
{
    load("teams.txt", idRows("teams.txt", {"0", "1"}));
    load("circuits.txt", {CircuitRow{}.line()});
    load("carBodies.txt", {CarBodyRow{}.line()});
    load("parts.txt", {PartRow{}.line()});
    load("partsType.txt", {PartTypeRow{}.line()});
    load("items.txt", {ItemRow{}.line()});
    load("trainings.txt", {TrainingRow{}.line()});
    load("sponsors.txt", {SponsorRow{}.line()});
    load("entries.txt", {EntryRow{}.line()});
    // This row names person 0 before charas.txt is loaded. That is fine, because names are looked
    // up by validateTables and not while loading.
    load("events.txt", {EventRow{.id = "0", .conditions = "0,7,0"}.line()});
    load("charas.txt", {PersonRow{}.line()});
    EXPECT_NO_THROW(g().validateTables());
    // One valid row for each file the cases below spoil, used to put the table back afterwards.
    const std::map<std::string, std::string> sound = {{"events.txt", EventRow{}.line()},
        {"charas.txt", PersonRow{}.line()}, {"items.txt", ItemRow{}.line()}, {"trainings.txt", TrainingRow{}.line()},
        {"sponsors.txt", SponsorRow{}.line()}, {"entries.txt", EntryRow{}.line()}, {"parts.txt", PartRow{}.line()}};

    const struct {
        const char* file;
        std::vector<std::string> lines;
        const char* failure;
    } cases[] = {
        {"events.txt", {EventRow{.id = "3"}.line(), EventRow{.id = "1", .conditions = "0,7,40"}.line()},
            "events.txt line 2: the condition 0,7,40 names no person 40"},
        {"events.txt", {EventRow{.id = "0", .conditions = "0,1,5&0,12"}.line()},
            "events.txt line 1: the condition 0,12 is too short for its kind"},
        {"events.txt", {EventRow{.id = "0", .conditions = "1"}.line()},
            "events.txt line 1: the condition 1 is too short for its kind"},
        {"charas.txt", {PersonRow{}.line(), PersonRow{.unlockConditions = "0,14,3"}.line()},
            "charas.txt line 2: the condition 0,14,3 names no entry 3"},
        {"items.txt", {"Item|1|5|0|0|10|0||0|0,10,1002|||text|0"},
            "items.txt line 1: the condition 0,10,1002 names no part 2"},
        {"trainings.txt", {TrainingRow{.unlockConditions = "0,11,2005,100"}.line()},
            "trainings.txt line 1: the condition 0,11,2005,100 names no car body 5"},
        {"sponsors.txt", {SponsorRow{.id = "2", .unlockConditions = "0,13,1"}.line()},
            "sponsors.txt line 1: the condition 0,13,1 names no car body 1"},
        {"entries.txt", {EntryRow{.rivals = "2,0,-1,1,1,1"}.line()},
            "entries.txt line 1: the rival 2,0,-1,1,1,1 names no team"},
        {"entries.txt", {EntryRow{.rivals = "1,0,5,1,1,1"}.line()},
            "entries.txt line 1: the rival 1,0,5,1,1,1 names no person"},
        {"entries.txt", {EntryRow{.rivals = "1,3,-1,1,1,1"}.line()},
            "entries.txt line 1: the rival 1,3,-1,1,1,1 names no car body"},
        {"entries.txt", {EntryRow{.races = "4,1,3"}.line()}, "entries.txt line 1: the race 4,1,3 names no circuit"},
        {"parts.txt", {PartRow{}.line(), PartRow{.typeId = 1}.line()},
            "parts.txt line 2: the part type 1 is not in partsType.txt"},
        // Scripts: what their steps name in the text lists, the string table
        // and the tables; a value given to the run is known only then.
        {"events.txt", {EventRow{.script = "0,100&4,0"}.line()},
            "events.txt line 1: step 2 (4,0) of its script names evtmsgs.txt entry 0, which it does not have "
            "(0 entries)"},
        {"events.txt", {EventRow{.script = "2,0,3"}.line()},
            "events.txt line 1: step 1 (2,0,3) of its script names strtbl.txt entry 3, which it does not have "
            "(0 entries)"},
        {"events.txt", {EventRow{.script = "10,4"}.line()},
            "events.txt line 1: step 1 (10,4) of its script names sponsors.txt entry 4, which it does not have "
            "(1 entries)"},
    };
    // One talk, spoken by person 0, and no event message nor string.
    g().talkLines = Ary<String>(1);
    g().talkLines.set(0, new String("0\t-1\thello"));
    g().eventMessages = Ary<String>();
    // The string table is a static of EventData and not part of the game instance, so it is
    // emptied here whatever was in it before.
    EventData::stringTable = Ary<String>();
    // These two numbers at the very bottom of the int range mark values handed over when the event
    // runs, so they must not be looked up as list positions.
    load("events.txt", {EventRow{.script = "2,0,-2147483648&4,-2147483647"}.line()});
    EXPECT_NO_THROW(g().validateTables()) << "values given to the run";
    load("events.txt", {sound.at("events.txt")});
    for (const auto& c : cases) {
        load(c.file, c.lines);
        // validateTables reports by throwing a std::string. Reaching the line after the call means
        // the bad row was accepted, which is recorded as a failure without ending the loop.
        try {
            g().validateTables();
            ADD_FAILURE() << c.failure;
        } catch (const std::string& what) {
            EXPECT_EQ(what, c.failure);
        }
        // The sound table again for the next case.
        load(c.file, {sound.at(c.file)});
    }
}
