/*
 * Checks events, items and trainings, which share one pattern: a condition or an unlock runs a
 * script, and the script changes the game record. The tests therefore judge a script by its
 * traces, such as money, story flags, delayed events, the script name and the run counts. Items
 * and trainings are also saved, reset and loaded again to see that their state returns.
 */
#include "TeamFixture.h"

using EventsAndItemsTest = TeamFixture;

TEST_F(EventsAndItemsTest, EventsRunByNumberAndCountTheirRuns)
{
    // Ids 2 and 0 give an array of three with a gap at 1, which the calls with index 1 rely on.
    load("events.txt", {EventRow{.id = "2", .checkGroup = 1, .script = "7,4&5,20"}.line(), EventRow{.id = "0"}.line()});
    g().gameRecord->strings[0] = String("Team Blue");
    EXPECT_EQ(g().eventsById.length, 3);
    EXPECT_EQ(g().eventsById.get(2), g().events.get(2));

    // No run counts yet: nothing is counted, and none is done.
    EventData* e = g().events.get(2);
    EXPECT_TRUE(e->isPending());
    g().eventRunCounts.assign(3, 0);
    // checkCondition runs the event itself when the condition is met, so together with fire the
    // count comes to 2.
    EXPECT_TRUE(e->checkCondition());
    EXPECT_FALSE(e->isPending());
    e->fire();
    EXPECT_EQ(g().eventRunCounts[2], 2);
    // Both runs set the flag and park the rest, named after the team.
    EXPECT_EQ(g().gameRecord->ints[GameInt::STORY_FLAGS], 4);
    ASSERT_EQ(g().delayEvents.size(), 2);
    EXPECT_EQ(g().delayEvents.elementAt(1)->text.text, "Team Blue");
    EXPECT_EQ(g().delayEvents.elementAt(1)->scriptId, 2);

    const std::vector<int> params = {7};
    const long long money = g().gameRecord->longs[0];
    g().runEvent(0, String("A\tB"), &params);
    EXPECT_EQ(g().gameRecord->longs[0], money + 100);
    EXPECT_EQ(g().scriptName.text, "A\tB");
    EXPECT_EQ(g().scriptParams, params);
    // The three indexes lie below the array, in its gap and just past its end. Such a call gives
    // null and runs no script, so the money stays as it was.
    for (int index : {-1, 1, 3}) {
        EXPECT_EQ(g().runEvent(index, String(""), nullptr), nullptr);
        EXPECT_FALSE(g().isEventDone(index));
    }
    EXPECT_EQ(g().gameRecord->longs[0], money + 100);

    // A run marked directly stays inside the counts.
    g().eventRunCounts.assign(1, 0);
    // Event 2 has no place in a list of one count: the mark is dropped and the list does not grow.
    g().markEventRun(2);
    g().markEventRun(0);
    EXPECT_EQ(g().eventRunCounts, std::vector<int>{1});
    EXPECT_TRUE(g().isEventDone(0));
    EXPECT_FALSE(g().isEventDone(2));
}

TEST_F(EventsAndItemsTest, TheStringTableKeepsEveryLine)
{
    EventData::loadStringTable(String(" one \r\n\ntwo\n"));
    // Lines are trimmed, and empty ones keep their place so that later indexes do not shift. The
    // text after the last line break counts too, which makes four.
    ASSERT_EQ(EventData::stringTable.length, 4);
    EXPECT_EQ(EventData::stringTable.get(0)->text, "one");
    EXPECT_EQ(EventData::stringTable.get(1)->text, "");
    EXPECT_EQ(EventData::stringTable.get(2)->text, "two");
    // The table is static and would outlive this test, so it is emptied here.
    EventData::stringTable = Ary<String>();
}

TEST_F(EventsAndItemsTest, ItemsNameThePartOrBodyTheyGive)
{
    load("partsType.txt", {PartTypeRow{.icon = 4}.line(), PartTypeRow{.icon = 9}.line()});
    load("parts.txt", fullRows("parts.txt", 4));
    // Part 3 gets the second type, whose icon is 9, and rank 2, so the script "9,3" must lead to
    // exactly these values.
    g().parts.get(3)->typeId = 1;
    g().parts.get(3)->rank = 2;
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{}.line(), CarBodyRow{.rank = 4}.line()});
    const struct {
        std::string resultScript;
        int icon, rank;
    } cases[] = {
        {"", 5, -1},
        {"9,3&0,10", 9, 2},
        {"12,2", 5, 4},
        {"0,10&9,3", 5, -1},
    };
    // The first command of the script decides: 9 names a part and 12 a car body. A body gives its
    // rank but leaves the item's own icon 5, and in "0,10&9,3" the part comes second and is not
    // used.
    for (const auto& c : cases) {
        const std::string row = "Item|1|5|0|0|10|0||0|||" + c.resultScript + "|text|0";
        load("items.txt", {row});
        EXPECT_EQ(g().items.get(0)->getIcon(), c.icon) << c.resultScript;
        EXPECT_EQ(g().items.get(0)->getTargetRank(), c.rank) << c.resultScript;
    }
    load("items.txt", {ItemRow{.rank = 0}.line(), ItemRow{.rank = 5}.line()});
    EXPECT_EQ(g().items.get(0)->getResearchWork(), 8000);
    EXPECT_EQ(g().items.get(1)->getResearchWork(), 100000);
}

TEST_F(EventsAndItemsTest, ItemsOpenWithAMessageAndSaveTheirState)
{
    load("items.txt", {"Turbo|1|5|0|0|10|0||1||0,5||text|0", "Old|1|5|2|0|30|0||0||||text|0"});
    ItemData* locked = g().items.get(0);
    ItemData* counted = g().items.get(1);
    // Set before the reset to show that the reset keeps this counter.
    locked->counter1 = 8;
    locked->reset();
    counted->reset();
    EXPECT_EQ(locked->state, 0);
    EXPECT_FALSE(locked->isNew);
    EXPECT_EQ(locked->counter1, 8);
    EXPECT_EQ(locked->costLeft, 10);
    // A start count opens the item at once.
    EXPECT_EQ(counted->state, 1);
    EXPECT_TRUE(counted->isNew);
    EXPECT_EQ(counted->count, 2);

    // The message is looked up with its <0> still open, and the item's name is translated apart
    // from it. A name filled in before the lookup would make a key that the table does not hold.
    hooks.localized["『<co=0,0,200><0></co>』が研究出来ます"] = "<0> can be researched";
    hooks.localized["Turbo"] = "Turbocharger";
    locked->unlock();
    EXPECT_EQ(locked->state, 1);
    EXPECT_TRUE(locked->isNew);
    locked->isNew = false;
    locked->unlock();
    EXPECT_FALSE(locked->isNew);
    // Each unlock runs the script; the message shows once.
    EXPECT_EQ(g().gameRecord->longs[0], 5010);
    EXPECT_EQ(g().scriptName.text, "Turbo");
    ASSERT_EQ(g().notices.size(), 1);
    EXPECT_EQ(noticeText(0), "Turbocharger can be researched") << "the item's name in the language shown";

    locked->setState(ItemData::UNDER_RESEARCH);
    // A reset puts 10 here again, so the 0 read after the load must come from the block.
    locked->costLeft = 0;
    locked->counter2 = -4;
    locked->counter3 = 6;
    locked->count = 3;
    const std::vector<char> bytes = blockOf(*locked);
    EXPECT_EQ(bytes.size(), 22u);
    locked->reset();
    EXPECT_EQ(loadBlock(*locked, bytes), 0);
    EXPECT_EQ(locked->state, 2);
    EXPECT_EQ(locked->costLeft, 0);
    EXPECT_EQ(locked->counter1, 8);
    EXPECT_EQ(locked->counter2, -4);
    EXPECT_EQ(locked->counter3, 6);
    EXPECT_EQ(locked->count, 3);
}

TEST_F(EventsAndItemsTest, TrainingsOpenWithTheirScript)
{
    load("trainings.txt", {TrainingRow{.name = "Run", .unlockScript = "0,-10"}.line(), TrainingRow{.flags = 1}.line()});
    TrainingData* run = g().trainings.get(0);
    run->reset();
    g().trainings.get(1)->reset();
    EXPECT_EQ(run->state, 0);
    EXPECT_TRUE(g().trainings.get(1)->isNew);
    EXPECT_EQ(run->effects[0], std::vector<int>{1});
    EXPECT_EQ(run->cost, 10);
    EXPECT_EQ(TrainingData::ATTRIBUTE_SLOTS.values[4], 8);

    // Meeting the condition unlocks the training and runs its script, and the later unlock runs it
    // again: two times -10 takes the money from 5000 to 4980, and the ledger shows 20 as a
    // positive amount.
    EXPECT_TRUE(run->checkCondition());
    EXPECT_TRUE(run->isNew);
    run->isNew = false;
    run->unlock();
    EXPECT_FALSE(run->isNew);
    EXPECT_EQ(g().gameRecord->longs[0], 4980);
    EXPECT_EQ(g().ledger[0][1][5], 20);
    EXPECT_EQ(g().scriptName.text, "Run");

    const std::vector<char> bytes = blockOf(*run);
    EXPECT_EQ(bytes, (std::vector<char>{0, 1, 0}));
    // This training starts closed, so the reset takes the state to 0 and the 1 seen afterwards
    // comes from the block.
    run->reset();
    EXPECT_EQ(loadBlock(*run, bytes), 0);
    EXPECT_EQ(run->state, 1);
    EXPECT_FALSE(run->isNew);
}
