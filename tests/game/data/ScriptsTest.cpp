/*
 * Runs scripts against a game in progress and checks the money, flags, tables, parked events and
 * screens they leave behind. A script is a list of steps joined by &, each a step number followed
 * by its arguments. runScript and runEvent take the steps in order until one opens a window or
 * waits: a window carries the remaining steps as its continuation and closing it runs them, while
 * a wait parks them in delayEvents for stepDelayEvents to count down. Both find the script again
 * by its id, so a script that has to go on after such a break must belong to a table.
 */
#include "ScriptFixture.h"

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"

#include <climits>

using ScriptsTest = ScriptFixture;

TEST_F(ScriptsTest, MoneyStepsBookTheOtherCategory)
{
    // Step 0 adds its argument to the money: 5000 - 500 + 300 = 4800. The ledger keeps the two
    // amounts apart and positive, spending in row 1 and income in row 0, in both tables.
    AppData::Script s = script("0,-500&0,300");
    EXPECT_EQ(g().runScript(&s, String(""), nullptr, 0), nullptr);
    EXPECT_EQ(money(), 5000 - 200);
    for (int table = 0; table < 2; ++table) {
        EXPECT_EQ(g().ledger[table][1][5], 500);
        EXPECT_EQ(g().ledger[table][0][5], 300);
    }
    // A null script changes nothing.
    EXPECT_EQ(g().runScript(nullptr, String("x"), nullptr, 0), nullptr);
    EXPECT_EQ(money(), 4800);
}

TEST_F(ScriptsTest, AWaitWithAnHourCountsFromThatHour)
{
    // Pays 500, waits for 3 passes counted from hour 12, then takes 40 research data. The step to
    // resume at is 2, the one after the wait.
    events({{"0", "0,-500&5,3,12&14,-40"}});
    g().gameRecord->longs[0] = 1000;
    setHour(11);
    g().runEvent(0, String(""), nullptr);
    EXPECT_EQ(money(), 500);
    ASSERT_EQ(g().delayEvents.size(), 1);
    const DelayEvent* parked = g().delayEvents.elementAt(0);
    EXPECT_EQ(parked->scriptId, 0);
    EXPECT_EQ(parked->resumeStep, 2);
    EXPECT_EQ(parked->delay, 3);
    EXPECT_EQ(parked->option, 12);

    // At hour 11 the count has not begun, so the delay stays 3.
    g().stepDelayEvents();
    EXPECT_EQ(g().delayEvents.elementAt(0)->delay, 3);
    setHour(12);
    // These two passes at hour 12 bring the delay from 3 to 1, and the research data is still
    // untouched.
    for (int pass = 1; pass <= 2; ++pass) {
        g().stepDelayEvents();
        EXPECT_EQ(researchData(), 30) << pass;
    }
    // Later passes count whatever the hour.
    setHour(13);
    // The third counted pass takes the delay to 0 and runs the last step. 30 - 40 stops at 0
    // instead of going negative.
    g().stepDelayEvents();
    EXPECT_EQ(researchData(), 0);
    EXPECT_EQ(g().delayEvents.size(), 0);
    // The payment before the wait is not repeated when the script resumes.
    EXPECT_EQ(money(), 500);
}

TEST_F(ScriptsTest, TheDelayedPassLeavesEventsParkedDuringItToTheNextPass)
{
    // Step 7 sets bits in the story flags, so the bits 1, 4 and 8 tell which of the three events
    // has reached its end.
    events({{"0", "5,1&5,1&7,1"}, {"1", "5,1,12&7,4"}, {"2", "5,2,12&7,8"}});
    setHour(12);
    for (int e = 0; e < 3; ++e) {
        g().runEvent(e, String(""), nullptr);
    }
    // Event 0 resumes and parks itself again at its second wait, event 1 finishes and sets 4, and
    // event 2 goes from 2 to 1. If the newly parked event were counted in this same pass, flag 1
    // would be set as well.
    g().stepDelayEvents();
    // Event 0 parked again; event 1 ran in the first pass at hour 12.
    EXPECT_EQ(storyFlags(), 4);
    ASSERT_EQ(g().delayEvents.size(), 2);
    // The event parked during the pass stands behind event 2 and resumes after its second wait.
    EXPECT_EQ(g().delayEvents.elementAt(1)->resumeStep, 2);
    g().stepDelayEvents();
    EXPECT_EQ(storyFlags(), 4 | 8 | 1);
    EXPECT_EQ(g().delayEvents.size(), 0);
}

TEST_F(ScriptsTest, AWindowCarriesTheRestOfItsScript)
{
    events({{"0", "2,1&7,1"}, {"1", "7,2&2,1"}, {"2", "5,40&2,1"}});
    // The first field of a talk line is the speaker, and -1 stands for the event stamp of the run.
    // Step 2,1 picks the second line, so the speaker is expected to be 12.
    g().talkLines = texts({"0\t-1\tunused", "-1\t-1\tHello <0>"});
    g().gameRecord->strings[0] = String("Blue");
    g().gameRecord->ints[GameInt::EVENT_STAMP] = 12;

    SubFormRequest* talk = g().runEvent(0, String(""), nullptr);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(top(), talk);
    EXPECT_EQ(kept(talk)->shows, "talk");
    // Without message arguments the run's values (the team name) fill it.
    EXPECT_EQ(talk->title.text, "-1\t-1\tHello Blue");
    EXPECT_EQ(talk->speaker, 12);
    EXPECT_EQ(storyFlags(), 0);
    // Changed while the window is open, to show that the continuation puts back the stamp of its
    // own run, 12, and does not go on with 40.
    g().gameRecord->ints[GameInt::EVENT_STAMP] = 40;
    closeTop();
    EXPECT_EQ(storyFlags(), 1);
    // The stamp of the run is back for the rest of it.
    EXPECT_EQ(g().gameRecord->ints[GameInt::EVENT_STAMP], 12);

    // A window opened by the last step carries nothing.
    talk = g().runEvent(1, String(""), nullptr);
    // The flag step comes before the talk, so its bit 2 joins the earlier 1 at once, without
    // waiting for the window to close.
    EXPECT_EQ(storyFlags(), 3);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getContinuation(), nullptr);
    closeTop();

    // A talk after a wait opens 40 room steps later with the stamp of the
    // moment it was parked.
    g().runEvent(2, String(""), nullptr);
    // The parked event keeps the stamp 12 it was parked with; this new value must not reach the
    // talk.
    g().gameRecord->ints[GameInt::EVENT_STAMP] = 99;
    // 39 passes leave a delay of 1, so nothing may be open yet. The 40th opens the talk.
    for (int step = 1; step < 40; ++step) {
        g().stepDelayEvents();
    }
    EXPECT_EQ(shownCount(), 0);
    g().stepDelayEvents();
    ASSERT_EQ(shownCount(), 1);
    EXPECT_EQ(top()->speaker, 12);
}

TEST_F(ScriptsTest, TalksAndMessagesTakeTheirValuesFromTheStringTable)
{
    // The table has one text per line: 0 is "<0> won" and 1 is "by <1>".
    EventData::loadStringTable(String("<0> won\nby <1>"));
    g().talkLines = texts({"3\t-1\t<0>|<1>"});
    g().eventMessages = texts({"Piece <0>, <1>"});
    // The lookup key is the filled values joined by a tab, so the translation happens after the
    // run's values are put in and before the talk line is filled.
    hooks.localized["A won\tby B"] = "A won!\tby B!";

    AppData::Script talk = script("2,0,0,1");
    g().runScript(&talk, String("A\tB"), nullptr, 0);
    EXPECT_EQ(top()->title.text, "3\t-1\tA won!|by B!");
    EXPECT_EQ(top()->speaker, 3);

    // The same texts in the opposite order. Their joined form has no translation, so they appear
    // unchanged.
    AppData::Script message = script("4,0,1,0");
    SubFormRequest* window = g().runScript(&message, String("A\tB"), nullptr, 0);
    EXPECT_EQ(kept(window)->shows, "event message");
    EXPECT_EQ(window->title.text, "Piece by B, A won");

    // Numbers outside their tables raise before anything opens.
    for (const char* steps : {"2,1", "2,0,2", "4,1", "3,0"}) {
        AppData::Script s = script(steps);
        EXPECT_THROW(g().runScript(&s, String(""), nullptr, 0), std::out_of_range) << steps;
    }
    EXPECT_EQ(shownCount(), 2);
    // The string table is static and outlives the test, so it is emptied for the tests that
    // follow.
    EventData::stringTable = Ary<String>();
}

TEST_F(ScriptsTest, AMagazineIssueShowsItsNoticeAboveTheNews)
{
    // <name> takes the team name and <0> the first value of the run text, here 7.
    g().newsTexts = {String("<name> on page <0>")};
    g().gameRecord->strings[0] = String("Blue");
    showRoom();
    events({{"0", "3,0&7,1"}});
    SubFormRequest* news = g().runEvent(0, String("7"), nullptr);
    // From the bottom: the room, the news, and the notice on top. runEvent returns the news, since
    // that is the window with the continuation.
    ASSERT_EQ(shownCount(), 3);
    EXPECT_EQ(g().standInForms.getForm(1), news);
    EXPECT_EQ(news->mode, 12);
    EXPECT_EQ(news->title.text, "Blue on page 7");
    EXPECT_EQ(top()->mode, 1);
    EXPECT_EQ(top()->title.text, "ﾃﾞｲﾘｰｸﾞﾗﾝﾌﾟﾘ最新号\nが発行されました");
    EXPECT_EQ(top()->choices.size(), 1u);
    closeTop();
    // Closing the notice must not resume the script; only closing the news does.
    EXPECT_EQ(storyFlags(), 0);
    g().standInForms.closeForm(news);
    EXPECT_EQ(storyFlags(), 1);
}

TEST_F(ScriptsTest, ParameterReferencesAreWrittenIntoTheScript)
{
    // An argument of INT_MIN + k stands for parameter k. With 5, 6, 7 the script becomes 0,7 and
    // 7,5, so the money rises by 7 and the flags become 5.
    events({{"0", "0," + std::to_string(INT_MIN + 2) + "&7," + std::to_string(INT_MIN)}});
    const std::vector<int> params = {5, 6, 7};
    g().runEvent(0, String(""), &params);
    EXPECT_EQ(money(), 5007);
    EXPECT_EQ(storyFlags(), 5);
    EXPECT_EQ(g().events.get(0)->script, (AppData::Script{{0, 7}, {7, 5}}));
    // A second run sees the values of the first.
    const std::vector<int> others = {1, 1, 1};
    // The references were overwritten in the table's own script, so the new parameters have no
    // effect and 7 is added again.
    g().runEvent(0, String(""), &others);
    EXPECT_EQ(money(), 5014);

    // Reference 3 with three parameters is one past the end. It raises before the money changes.
    AppData::Script beyond = script("0," + std::to_string(INT_MIN + 3));
    EXPECT_THROW(g().runScript(&beyond, String(""), &params, 0), std::out_of_range);
    EXPECT_EQ(money(), 5014);
}

TEST_F(ScriptsTest, StepsChangeTheTablesAndTheRecord)
{
    load("charas.txt", fullRows("charas.txt", 2));
    load("entries.txt", fullRows("entries.txt", 2));
    load("carBodies.txt", fullRows("carBodies.txt", 1));
    load("trainings.txt", fullRows("trainings.txt", 1));
    g().resetTables();
    // Traced: 7,6 sets the flags to 6 and 8,2 clears bit 2, leaving 4. 14,-40 stops the research
    // data at 0 and 14,15 makes it 15. Steps 12, 15, 16 and 18 set a state in the bodies, entries,
    // trainings and people; 15 takes the state as a second argument and uses 1 without it. The
    // unknown step 99 is passed over.
    AppData::Script s = script("7,6&8,2&14,-40&14,15&12,0&15,0&15,1,3&16,0&18,1&99,1");
    g().runScript(&s, String(""), nullptr, 0);
    EXPECT_EQ(storyFlags(), 4);
    EXPECT_EQ(researchData(), 15);
    EXPECT_EQ(g().carBodies.get(0)->state, 1);
    EXPECT_EQ(g().entries.get(0)->state, 1);
    EXPECT_EQ(g().entries.get(1)->state, 3);
    EXPECT_EQ(g().trainings.get(0)->state, 1);
    EXPECT_EQ(g().characters.get(1)->state, 1);
    EXPECT_EQ(g().characters.get(0)->state, 0);

    AppData::Script outside = script("12,1");
    EXPECT_THROW(g().runScript(&outside, String(""), nullptr, 0), std::out_of_range);
    // A place of an id-indexed table without a record raises too.
    load("sponsors.txt", idRows("sponsors.txt", {"1"}));
    // The only sponsor has id 1, so place 0 exists but is empty.
    AppData::Script gap = script("10,0");
    EXPECT_THROW(g().runScript(&gap, String(""), nullptr, 0), std::out_of_range);
}

TEST_F(ScriptsTest, ScreenChanges)
{
    load("entries.txt", {EntryRow{.name = "Cup"}.line(), EntryRow{.name = "League B"}.line()});
    AppData::Script race = script("19,1");
    g().runScript(&race, String(""), nullptr, 0);
    EXPECT_TRUE(g().raceForm->ceremonyOnly);
    EXPECT_TRUE(g().isCurrentForm(g().raceForm));
    AppData::Script room = script("19,2");
    g().runScript(&room, String(""), nullptr, 0);
    EXPECT_TRUE(g().isCurrentForm(g().roomForm));
    // The room replaces the race form instead of being put on top of it.
    EXPECT_EQ(shownCount(), 1);

    AppData::Script promotion = script("19,3");
    // The box is open although the call returns null: the room form holds it as its pending box,
    // so the script is not tied to it.
    EXPECT_EQ(g().runScript(&promotion, String(""), nullptr, 0), nullptr);
    SubFormRequest* box = g().roomForm->getPendingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(top(), box);
    EXPECT_EQ(box->title.text, "League Bへ昇格しますか？");
    EXPECT_EQ(box->exitCode, 3);
    // The sentence and the league name are looked up separately, the sentence with its <0> still
    // in place.
    hooks.localized["<0>へ昇格しますか？"] = "Move up to <0>?";
    hooks.localized["League B"] = "the B League";
    g().runScript(&promotion, String(""), nullptr, 0);
    EXPECT_EQ(g().roomForm->getPendingBox()->title.text, "Move up to the B League?")
        << "in the language shown";
    box = g().roomForm->getPendingBox();
    ASSERT_EQ(box->choices.size(), 2u);
    EXPECT_EQ(box->choices[0].text, "はい");
    EXPECT_EQ(box->choices[1].text, "いいえ");

    ASSERT_NE(roomStandIn(), nullptr);
    // Values other than 0, so the check below can tell that step 19,4 resets the counters along
    // with setting the room state.
    roomStandIn()->stepCounters = {5, 6};
    AppData::Script roomState = script("19,4");
    g().runScript(&roomState, String(""), nullptr, 0);
    EXPECT_EQ(roomStandIn()->roomState, 3);
    EXPECT_EQ(roomStandIn()->stepCounters, (std::vector<int>{0, 0}));
}

TEST_F(ScriptsTest, WaitStepsOpenWaitScreens)
{
    // A continuation finds its script again by the script's id: the script
    // of a table.
    events({{"0", "6,4&6,5,1&0,1"}});
    // The first wait has no style argument, so the style is 0. Closing a wait screen runs the rest
    // of the script, which opens the second one; the money step is reached only after that one
    // closes.
    SubFormRequest* first = g().runEvent(0, String(""), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mode, 13);
    EXPECT_EQ(first->delayFrames, 4);
    EXPECT_EQ(first->delayStyle, 0);
    closeTop();
    EXPECT_EQ(top()->delayFrames, 5);
    EXPECT_EQ(top()->delayStyle, 1) << "the form below stays drawn";
    EXPECT_EQ(money(), 5000);
    closeTop();
    EXPECT_EQ(money(), 5001);
}

// Sponsors 0 to 4 of the offers: targets 30, 10, 20, 10, 40 and categories
// 1, 0, 1, 0, 1; sponsor 5 runs the offer and has category 1.
class SponsorOfferTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        g().talkLines = texts({"0\t-1\toffer"});
        std::vector<std::string> rows;
        const int targets[] = {30, 10, 20, 10, 40};
        const int categories[] = {1, 0, 1, 0, 1};
        for (int i = 0; i < 5; ++i) {
            // The first five sponsors have flags 4 and the one that runs the offer does not.
            // Sponsors 1 and 3 share the target 10, so the order of equal targets is tested too.
            rows.push_back(SponsorRow{.id = std::to_string(i), .category = categories[i], .pointsTarget = targets[i],
                .flags = 4}
                               .line());
        }
        rows.push_back(SponsorRow{.id = "5", .category = 1, .unlockScript = "17,0&7,1"}.line());
        load("sponsors.txt", rows);
        g().resetTables();
        showRoom();
    }
};

TEST_F(SponsorOfferTest, OffersTheLowestTargetsAndTwoOfTheSameCategory)
{
    // Unlocking runs the sponsor's unlock script. The steps belong to sponsor 5, and so its
    // category 1 decides the second half of the offer.
    g().sponsors.get(5)->unlock();
    // Above the room: the unlock notice, then the talk beneath the offer
    // list.
    ASSERT_EQ(shownCount(), 4);
    EXPECT_EQ(shown(1)->mode, 53);
    SubFormRequest* talk = shown(2);
    EXPECT_EQ(kept(talk)->shows, "talk");
    EXPECT_EQ(top()->mode, 75);
    // Targets 10 and 10 (table order kept), then category 1: 20, 30.
    EXPECT_EQ(top()->values, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(storyFlags(), 0);
    // The rest of the script hangs on the talk and not on the list above it, so closing the talk
    // is what sets the flag.
    g().standInForms.closeForm(talk);
    EXPECT_EQ(storyFlags(), 1);
}

TEST_F(SponsorOfferTest, AScriptThatIsNoSponsorsOffersTwo)
{
    // Steps of no table (a script is known by its steps).
    AppData::Script alone = script("17,0&7,2");
    // With no sponsor behind the script there is no category to match, so the two lowest targets
    // are the whole offer. There is no unlock notice either, which makes the list the third form.
    g().runScript(&alone, String(""), nullptr, 0);
    EXPECT_EQ(shown(2)->values, (std::vector<int>{1, 3}));
    // A step on its own has no script at all.
    std::vector<int> step = {17, 0};
    g().runStep(&step, String(""), nullptr);
    EXPECT_EQ(shown(2)->values, (std::vector<int>{1, 3}));
}

TEST_F(SponsorOfferTest, NoCandidateOpensNothingAndTheScriptGoesOn)
{
    for (int i = 0; i < 5; ++i) {
        // With this state none of the five can be offered.
        g().sponsors.get(i)->setState(1);
    }
    AppData::Script s = script("17,0&7,1");
    // Since no window opens, the next step runs within the same call and the flag is set without
    // closing a form.
    EXPECT_EQ(g().runScript(&s, String(""), nullptr, 0), nullptr);
    EXPECT_EQ(shownCount(), 1);
    EXPECT_EQ(storyFlags(), 1);
}

TEST_F(ScriptsTest, ScriptIdsNameTheScriptColumnsOfTheTables)
{
    events({{"0", "0,1"}, {"1", "0,2"}});
    load("charas.txt", {PersonRow{.unlockScript = "0,1"}.line(), PersonRow{.unlockScript = "0,3"}.line()});
    load("sponsors.txt", {SponsorRow{.id = "0"}.line(), SponsorRow{.id = "2", .unlockScript = "0,4"}.line()});
    g().sponsors.get(2)->rewardScript = script("0,5");

    // An id is a column number times 1000 plus the row: 1001 is row 1 of the people, 9002 and
    // 10002 are sponsor 2's unlock and reward scripts. The pointers must lead into the tables, not
    // to copies.
    EXPECT_EQ(g().getScript(1), &g().events.get(1)->script);
    EXPECT_EQ(g().getScript(1001), &g().characters.get(1)->unlockScript);
    EXPECT_EQ(g().getScript(9002), &g().sponsors.get(2)->unlockScript);
    EXPECT_EQ(g().getScript(10002), &g().sponsors.get(2)->rewardScript);
    // A place without a record, a negative id and an id past the tables.
    EXPECT_EQ(g().getScript(9001), nullptr);
    EXPECT_EQ(g().getScript(-1), nullptr);
    EXPECT_EQ(g().getScript(12000), nullptr);
    // A row past the end of an existing column raises, unlike the empty place 9001, which gives
    // null.
    EXPECT_THROW(g().getScript(1005), std::out_of_range);

    // The search compares steps, not addresses. "0,1" is in event 0 and also in person 0, and the
    // events come first, so the id is 0 and not 1000.
    const struct {
        std::string steps;
        int id;
    } cases[] = {{"0,1", 0}, {"0,3", 1001}, {"0,4", 9002}, {"0,5", 10002}, {"0,6", -1}};
    for (const auto& c : cases) {
        AppData::Script s = script(c.steps);
        EXPECT_EQ(g().getScriptId(&s), c.id) << c.steps;
    }
    EXPECT_EQ(g().getScriptId(nullptr), -1);

    // A parked script whose id names nothing goes nowhere.
    DelayEvent orphan(-1, 0, 0, -1, 7, String(""), nullptr);
    EXPECT_EQ(g().resumeScript(orphan), nullptr);
    EXPECT_EQ(money(), 5000);
}

TEST_F(ScriptsTest, ScheduledScriptsRunWholeAfterTheirDelay)
{
    events({{"0", "0,10&0,20"}});
    g().gameRecord->ints[GameInt::EVENT_STAMP] = 3;
    const std::vector<int> params = {1};
    // A delay of 2 and no steps done yet, so the event resumes at step 0 with the stamp of this
    // moment.
    g().scheduleScript(&g().events.get(0)->script, String("v"), &params, 2);
    ASSERT_EQ(g().delayEvents.size(), 1);
    const DelayEvent* e = g().delayEvents.elementAt(0);
    EXPECT_EQ(e->resumeStep, 0);
    EXPECT_EQ(e->stamp, 3);
    EXPECT_EQ(e->params, params);
    g().stepDelayEvents();
    EXPECT_EQ(money(), 5000);
    // The second pass brings the delay to 0 and runs both steps in one go: 5000 + 10 + 20.
    g().stepDelayEvents();
    EXPECT_EQ(money(), 5030);
    EXPECT_EQ(g().scriptName.text, "v");
}

TEST_F(ScriptsTest, DelayedEventRecord)
{
    const std::vector<int> seven = {7};
    DelayEvent event(4005, 2, 40, 12, -1, String("AB"), &seven);
    ByteArrayOutputStream out;
    event.save(&out);
    // Five int32 fields (4005 is 0x0fa5), the text as a length and its bytes, then the parameter
    // count and the parameters, high byte first.
    const std::vector<char> expected = {0, 0, 0x0f, static_cast<char>(0xa5), 0, 0, 0, 2, 0, 0, 0, 0x28, 0, 0, 0,
        0x0c, -1, -1, -1, -1, 0, 0, 0, 2, 'A', 'B', 0, 0, 0, 1, 0, 0, 0, 7};
    EXPECT_EQ(out.toByteVector(), expected);

    DelayEvent read;
    // Filled beforehand, so a load that appended to the old parameters instead of replacing them
    // would fail.
    read.params = {1, 2, 3};
    ByteArrayInputStream in(expected);
    read.load(&in);
    EXPECT_EQ(read.scriptId, 4005);
    EXPECT_EQ(read.option, 12);
    EXPECT_EQ(read.stamp, -1);
    EXPECT_EQ(read.text.text, "AB");
    EXPECT_EQ(read.params, seven);

    ByteArrayOutputStream emptyOut;
    DelayEvent().save(&emptyOut);
    // Seven int32 values: the five fields, a text length of 0 and a parameter count of 0.
    EXPECT_EQ(emptyOut.toByteVector().size(), 28u);

    // A parameter count that the bytes cannot hold is refused.
    std::vector<char> huge = expected;
    // The count starts at offset 20 + 4 + 2 = 26. Changing its high byte claims 0x7f000001
    // parameters with four bytes left.
    huge[26] = 0x7f;
    ByteArrayInputStream hugeIn(huge);
    EXPECT_ANY_THROW(read.load(&hugeIn));
}

// The race-day events: the car's suitability, the driver's stamina and the
// series race, weighted 100, 100 and 10,000.
class RaceDayEventTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        std::vector<std::pair<std::string, std::string>> rows;
        for (int id = 231; id <= 239; ++id) {
            // Each event pays its own id, so the money gained names the event that ran.
            rows.emplace_back(std::to_string(id), "0," + std::to_string(id));
        }
        events(rows);
        load("charas.txt", fullRows("charas.txt", 1));
        load("carBodies.txt", fullRows("carBodies.txt", 1));
        load("circuits.txt", {CircuitRow{}.line()});
        // Entry 1 has two races, so race index 0 is its first and 1 its last.
        load("entries.txt", {EntryRow{}.line(), EntryRow{.kind = 1, .races = "0,1,3,0,0&0,2,3,0,0"}.line()});
        car = new Car(0, 0, 0);
        g().cars = Ary<Car>(1);
        g().cars.set(0, car);
        group = addGroups();
    }

    // The event that ran, by the money it brought; 0 for none.
    long long ranEvent() { return money() - 5000; }

    Car* car = nullptr;
    Group* group = nullptr;
};

TEST_F(RaceDayEventTest, WeightsPickTheEvent)
{
    // The draw runs along the weights of the events that apply. In the fourth row suitability
    // takes 0 to 99 and stamina 100 to 199, so 150 picks stamina. At grade 2 suitability offers
    // nothing, so a draw of 0 falls to the next event that applies.
    const struct {
        int onRoad, stamina, entry, raceIndex, draw;
        long long event;
    } cases[] = {
        {60, -1, 0, 0, 0, 234},    // grade 0, no driver
        {80, -1, 0, 0, 0, 235},    // grade 1
        {95, -1, 0, 0, 0, 0},      // grade 2 and no driver: nothing to tell
        {101, 20, 0, 0, 150, 239}, // grade 3, then stamina below 30
        {95, 50, 0, 0, 0, 238},
        {95, 60, 0, 0, 0, 237},
        {95, -1, 1, 0, 0, 233},    // a series' first race
        {95, -1, 1, 1, 0, 231},    // its last race, the player not leading
    };
    for (const auto& c : cases) {
        // Back to the amount that ranEvent subtracts, so one row's gain does not count in the
        // next.
        g().gameRecord->longs[0] = 5000;
        car->params[11] = c.onRoad;
        // A negative stamina in the table means a group without a driver, which takes the stamina
        // events out of the draw.
        group->driverId = c.stamina < 0 ? -1 : 0;
        g().characters.get(0)->stamina = c.stamina;
        EntryData* entry = g().entries.get(c.entry);
        entry->raceIndex = c.raceIndex;
        drawValues({c.draw});
        g().runRaceDayEvent(entry, g().circuits.get(0), car, group);
        EXPECT_EQ(ranEvent(), c.event) << c.onRoad << " " << c.stamina << " " << c.entry;
        if (c.event != 0 && group->driverId == 0) {
            // An event told with a driver present leaves that driver's id, 0, as the stamp.
            EXPECT_EQ(g().gameRecord->ints[GameInt::EVENT_STAMP], 0);
        }
    }
}
