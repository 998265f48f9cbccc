/*
 * Drives the room's clock by hand and checks what falls due on the way: the autosave, month and
 * year changes, contracts, payday, rescue income and race days. An advance is 432 ticks and a week
 * 86,400, so a week takes 200 advances. Tests either put the date just before an event with
 * setDate or count the steps with advancesUntil, then read the game record, ledgers, notices,
 * event run counts and the screens above the room. The last test swaps the save store for one that
 * refuses writes.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "game/data/EntryRecord.h"

namespace {

class RoomCalendarTest : public RoomTest {
  protected:
    Character* ace() { return g().characters.get(0); }
    Group* group0() { return g().groups.get(0); }
    // A second group with Bee as its driver.
    void addSecondDriver() {
        Ary<Group> two(2);
        two.set(0, group0());
        two.set(1, new Group(1));
        g().groups = two;
        g().characters.get(1)->team = -1;
        g().groups.get(1)->addMember(g().characters.get(1));
    }
    // Advances until pred holds; the number of advances, or -1 after limit.
    template <class Pred> int advancesUntil(Pred pred, int limit = 400) {
        // The predicate is first tested after an advance, so a result of 59 means the 59th step,
        // and a condition that already holds still costs one step.
        for (int i = 1; i <= limit; ++i) {
            room->advanceTime(432);
            if (pred()) return i;
        }
        return -1;
    }
};

TEST_F(RoomCalendarTest, TheLastStepOfAWeekSavesTheOldDateThenStartsTheNextWeek) {
    // One step short of the end of the week: 85,968 + 432 = 86,400, where the tick returns to 0
    // and the week goes up.
    setDate(0, 3, 0, 85968);
    g().checkCursors.at(2) = 7;
    room->advanceTime(432);
    EXPECT_TRUE(isStored("SAVE_4")) << "the autosave of slot 1";
    EXPECT_EQ(g().settingsRecord.ints.at(9), 300) << "stamped with the old week (year 0, month 3, week 0)";
    EXPECT_EQ(date(2), 1);
    EXPECT_EQ(date(3), 0);
    EXPECT_EQ(date(GameInt::CHECK_COUNTDOWN2), 39);
    EXPECT_EQ(date(GameInt::CHECK_COUNTDOWN3), 79);
    // From 39 these 38 steps bring the countdown to 1 and leave the cursor at 7; the step after
    // them takes it to 0 and resets the cursor.
    for (int i = 0; i < 38; ++i)
        room->advanceTime(432);
    EXPECT_EQ(g().checkCursors.at(2), 7);
    room->advanceTime(432);
    EXPECT_EQ(g().checkCursors.at(2), 0) << "unlock-check group 2 searched again";
}

TEST_F(RoomCalendarTest, DecemberRollsIntoTheNextYearWithBothLedgersZeroed) {
    setDate(2, 11, 3, 85968);
    // An amount is booked first, so that the zeros below come from the year change and not from an
    // empty ledger.
    g().addLedger(0, 1, 250);
    room->advanceTime(432);
    EXPECT_EQ(date(0), 3);
    EXPECT_EQ(date(1), 0);
    EXPECT_EQ(date(2), 0);
    EXPECT_EQ(date(GameInt::CHECK_COUNTDOWN4), 119);
    EXPECT_EQ(date(GameInt::CHECK_COUNTDOWN5), 159);
    EXPECT_EQ(date(GameInt::MONTH_COUNT), 1);
    for (const auto& table : g().ledger)
        for (const auto& row : table)
            for (long long cell : row)
                EXPECT_EQ(cell, 0);
}

TEST_F(RoomCalendarTest, ContractsRunDownAtTheMonthChangeWithANoticeAMonthAhead) {
    setDate(0, 3, 3, 85968);
    // contractMonths drops by one at each month change. Going from 2 to 1 announces the renewal,
    // going from 1 to 0 adds no notice, and two drivers reaching 1 together share one notice that
    // gives their number instead of a name.
    ace()->contractMonths = 2;
    room->advanceTime(432);
    EXPECT_EQ(ace()->contractMonths, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"来月は<co=000080>Ace</co>選手の契約更新"});

    g().clearNotices();
    setDate(0, 4, 3, 85968);
    room->advanceTime(432);
    EXPECT_EQ(ace()->contractMonths, 0);
    EXPECT_TRUE(messages().empty());

    addSecondDriver();
    ace()->contractMonths = 2;
    g().characters.get(1)->contractMonths = 2;
    setDate(0, 5, 3, 85968);
    room->advanceTime(432);
    EXPECT_EQ(messages(), std::vector<std::string>{"来月は所属ドライバー２名の契約更新です"});
}

TEST_F(RoomCalendarTest, PaydayFallsOnThe59thStepOfTheFirstWeek) {
    setDate(0, 4, 0, 0);
    // A negative fee is money the driver brings in, so -500 raises the cash by 500.
    ace()->fee = -500;
    g().characters.get(2)->fee = 0; // the mechanics earn nothing
    const long long before = cash();
    // 58 steps reach tick 25,056 and 59 reach 25,488, so payday lies between them. The second part
    // below starts at 24,768 and lands on 25,200 in one step.
    EXPECT_EQ(advancesUntil([&] { return cash() != before; }), 59);
    EXPECT_EQ(cash(), before + 500);
    EXPECT_EQ(g().ledger.at(0).at(0).at(2), 500) << "bring-in money of the month";
    EXPECT_EQ(g().ledger.at(1).at(0).at(2), 500) << "and of the year";
    EXPECT_EQ(messages(), std::vector<std::string>{"持込金 <co=0000c8>500万円</co> 受け取りました"});

    // Salaries and bring-in together: one line in Japanese, both amounts.
    g().clearNotices();
    g().characters.get(2)->fee = 120;
    setDate(0, 5, 0, 25199 - 431);
    room->advanceTime(432);
    EXPECT_EQ(cash(), before + 500 + 500 - 120);
    EXPECT_EQ(g().ledger.at(0).at(1).at(3), 120);
    EXPECT_EQ(messages(), std::vector<std::string>{"給料 <co=c80000>120万</co>支払い 持込金 <co=0000c8>500万</co>入手"});
}

TEST_F(RoomCalendarTest, FortyAdvancesInARowWithLittleMoneyBringTheRescueIncomeOnce) {
    setDate(0, 4, 1, 0);
    cash() = 999;
    for (int i = 0; i < 38; ++i)
        room->advanceTime(432);
    // Exactly 1,000 is enough, 999 is not. After 38 low steps this one breaks the run, so the
    // income takes 40 new low steps and not just two more.
    cash() = 1000; // the 39th finds enough: the count starts again
    room->advanceTime(432);
    cash() = 999;
    EXPECT_EQ(advancesUntil([&] { return runs(104) > 0; }), 40);
    EXPECT_EQ(messages(), std::vector<std::string>{"臨時収入 <co=000080>3,000万円</co>を入手しました"});
    // Sixty steps are longer than another run of 40, so a repeated payment would have time to
    // show.
    for (int i = 0; i < 60; ++i)
        room->advanceTime(432);
    EXPECT_EQ(runs(104), 1);
}

TEST_F(RoomCalendarTest, RaceDaysComeOnTheirStepOfTheWeek) {
    load("entries.txt", {EntryRow{}.line(), EntryRow{.name = "Series", .kind = 1, .races = "0,1,3,0,0&0,3,3,0,0"}.line()});
    g().cars.set(0, new Car(1, 0, 0));
    showRoom();
    struct Case {
        int slot;
        int entry;
        int step;
        const char* label;
    };
    // The 34th step reaches tick 14,688 and the 17th 7,344, so the two kinds of race come up at
    // different times of the week.
    for (const Case& c : {Case{GameInt::SINGLE_ENTRY_ID, 0, 34, "single race"},
                          Case{GameInt::DOZAD_DOVU_ENTRY_ID, 1, 17, "Dozad Dovu"}}) {
        SCOPED_TRACE(c.label);
        // The slots are cleared for each case, or the entry of the case before would still be set.
        date(GameInt::SINGLE_ENTRY_ID) = -1;
        date(GameInt::DOZAD_DOVU_ENTRY_ID) = -1;
        date(GameInt::RACE_ENTRY_INDEX) = -1;
        date(c.slot) = c.entry;
        EntryData* entry = g().entries.get(c.entry);
        entry->weekCount = 1;
        entry->raceIndex = 0;
        setDate(0, 4, 1, 0);
        const int announced = runs(105);
        EXPECT_EQ(advancesUntil([&] { return room->childForm != nullptr; }, 60), c.step);
        auto* screen = dynamic_cast<SubForm*>(room->childForm);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mode, 20);
        EXPECT_EQ(screen->exitCode, 100) << "the mark the room knows its race-day screen by";
        EXPECT_EQ(runs(105), announced + 1);
        EXPECT_EQ(date(GameInt::RACE_ENTRY_INDEX), c.entry);
        // The child form has to be gone before the next case, since a room still holding one would
        // satisfy the predicate on the first step.
        room->takeChildResult();
    }
}

TEST_F(RoomCalendarTest, WithoutADriverTheRaceIsRunWithoutTheTeam) {
    date(GameInt::SINGLE_ENTRY_ID) = 0;
    g().entries.get(0)->weekCount = 1;
    // With driverId at -1 the race-day screen stays closed: event 111 runs and the race goes
    // straight into the entry's standings.
    group0()->driverId = -1;
    setDate(0, 4, 1, 14399 - 431);
    room->advanceTime(432);
    EXPECT_EQ(runs(111), 1);
    EXPECT_EQ(room->childForm, nullptr);
    ASSERT_NE(g().entries.get(0)->standings, nullptr);
    EXPECT_EQ(g().entries.get(0)->standings->racesRun, 1);
    EXPECT_NE(date(GameInt::LAST_RACE_RESULT), -1) << "the room moves the entry on with this result";
    // Until the room has taken the result (a second step of the same frame),
    // the race day is not found again.
    room->advanceTime(432);
    EXPECT_EQ(runs(111), 1);
    EXPECT_EQ(g().entries.get(0)->standings->racesRun, 1);
}

TEST_F(RoomCalendarTest, AnExpiredContractIsShownAtTheFirstHourOfTheWeekThatPasses) {
    showRoom();
    ace()->contractMonths = 0;
    setDate(0, 4, 1, 0);
    EXPECT_EQ(advancesUntil([&] { return screenOfMode(74) != nullptr; }, 20), 9) << "tick 3,888: hour 1";
    EXPECT_EQ(runs(187), 1);
    SubForm* screen = screenOfMode(74);
    EXPECT_EQ(screen->target.get(), ace());
    EXPECT_EQ(screen->values, std::vector<int>{0});
}

} // namespace

namespace {

// The test's save folder as a full disk or a read-only folder leaves it:
// every record reads, none can be written.
class FullFolder : public FileUserDefaults {
  public:
    using FileUserDefaults::FileUserDefaults;
    bool setData(const std::string&, const std::vector<char>&) override { return false; }
};

TEST_F(RoomCalendarTest, AnAutosaveTheFolderRefusesKeepsTheGameAndTheRecordBeforeIt) {
    auto failures = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : consoleLines)
            if (line.rfind("the game was not saved", 0) == 0) lines.push_back(line);
        return lines;
    };
    setDate(0, 3, 0, 85968);
    room->advanceTime(432);
    const std::vector<char> lastWeek = stored("SAVE_4");
    ASSERT_FALSE(lastWeek.empty());
    consoleLines.clear();
    g().notices.removeAllElements();

    setStandardUserDefaults(std::make_unique<FullFolder>(saveFolder.string()));
    // Two weeks pass without a record written: the game goes on and says so
    // once.
    for (int week = 0; week < 2; ++week) {
        // The tick is below 432 only just after a week change, so each call runs a whole week of
        // 200 steps, within the limit of 250.
        ASSERT_GT(advancesUntil([&] { return date(3) < 432; }, 250), 0);
    }
    EXPECT_EQ(date(2), 3) << "the weeks went on";
    EXPECT_EQ(stored("SAVE_4"), lastWeek);
    EXPECT_EQ(g().settingsRecord.ints.at(9), 300) << "the slot still shows the record it holds";
    EXPECT_EQ(failures(), std::vector<std::string>{"the game was not saved: not saved = SAVE_4"});
    const std::vector<std::string> notices = messages();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "ゲームをセーブできませんでした"), 1);

    // The next week tries again, and a later failure is told again.
    useSaveFolder();
    // The week that ends here is month 3, week 3, so the record now written is stamped 3 * 100 + 3
    // = 303.
    ASSERT_GT(advancesUntil([&] { return date(3) < 432; }, 250), 0);
    EXPECT_NE(stored("SAVE_4"), lastWeek);
    EXPECT_EQ(g().settingsRecord.ints.at(9), 303);
    setStandardUserDefaults(std::make_unique<FullFolder>(saveFolder.string()));
    ASSERT_GT(advancesUntil([&] { return date(3) < 432; }, 250), 0);
    EXPECT_EQ(failures().size(), 2u);
}

} // namespace
