/*
 * Follows the races a team can enter from the rows of entries.txt through unlocking, entering,
 * running and scoring to the saved game. Entering makes the standings; a race record then goes
 * into their next slot, and the team rows are added up and sorted again. Teams, circuits and
 * events are loaded in SetUp, before the entries. Race results come either from simulateRace with
 * fixed draws or from records written by hand.
 */
#include "TeamFixture.h"

#include "game/data/EntryRecord.h"

class EntriesTest : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        load("teams.txt", idRows("teams.txt", {"0", "1", "2", "3", "4", "5"}));
        load("circuits.txt", {CircuitRow{}.line()});
        // Events lie at the index of their id, as the reads of eventRunCounts[249] show, so the
        // counts are sized from the array's length after the load and not from the three rows.
        load("events.txt", idRows("events.txt", {"165", "166", "249"}));
        g().eventRunCounts.assign(static_cast<size_t>(g().events.length), 0);
    }

    // Returns the text thrown by the load. An accepted row gives "(loaded)", so good and bad rows
    // can share one table of cases.
    std::string loadFailure(const EntryRow& row)
    {
        try {
            load("entries.txt", {row.line()});
        } catch (const std::string& what) {
            return what;
        }
        return "(loaded)";
    }

    // A finished race: pointsRows {team, points, place}, finishRows {team,
    // driver, time}.
    static RaceRecord* race(std::vector<std::vector<int>> pointsRows, std::vector<std::vector<int>> finishRows = {})
    {
        // The tests hand this record to addRace and do not delete it themselves.
        RaceRecord* r = new RaceRecord();
        r->pointsRows = pointsRows;
        r->finishRows = finishRows;
        return r;
    }

    static std::vector<int> standingTeams(EntryRecord& record)
    {
        std::vector<int> teams;
        for (const std::vector<int>& row : record.teamRows) {
            teams.push_back(row[0]);
        }
        return teams;
    }

    static EntryRecord* standingsOf(std::vector<int> teams, int races)
    {
        EntryRecord* record = new EntryRecord();
        for (int team : teams) {
            record->teamRows.push_back({team, 0});
        }
        // The slots get empty records at once, yet EntryRecord::get still returns null for a race
        // that has not been run.
        record->raceSlots = Ary<RaceRecord>(races);
        for (int i = 0; i < races; ++i) {
            record->raceSlots.set(i, new RaceRecord());
        }
        return record;
    }
};

TEST_F(EntriesTest, PrizesAndPointsByPlace)
{
    load("entries.txt", {EntryRow{.prize = 1234}.line(),
                            EntryRow{.kind = 1, .prize = 1234, .races = "0,1,3,500,0&0,2,3,2000,0"}.line()});
    EntryData* single = g().entries.get(0);
    // Prizes are cut down to tens: of 1234 the first place gets 1230, and the second gets half,
    // 617, as 610. The cases from place 11 on stay at 90, and -1 pays like first place.
    const struct {
        int place, prize;
    } prizes[] = {{0, 1230}, {1, 610}, {2, 370}, {4, 180}, {11, 90}, {12, 90}, {40, 90}, {-1, 1230}};
    for (const auto& c : prizes) {
        EXPECT_EQ(single->getPrize(c.place), c.prize) << c.place;
        EXPECT_EQ(single->getPrize(1, c.place), c.prize) << c.place;
    }
    EntryData* series = g().entries.get(1);
    // The first argument is the race. A series pays from the race's own row: race 1 offers 2000,
    // so second place gets 1000.
    EXPECT_EQ(series->getPrize(1, 1), 1000);
    EXPECT_EQ(series->getPrize(0, 0), 500);
    EXPECT_EQ(series->getRaceImage(1), series->image);

    // Place 8 is the last to earn a point; larger places give 0 and do not fail.
    const struct {
        int place, points;
    } points[] = {{0, 13}, {1, 10}, {2, 8}, {8, 1}, {9, 0}, {40, 0}};
    for (const auto& c : points) {
        EXPECT_EQ(EntryData::getPoints(c.place), c.points) << c.place;
    }
}

TEST_F(EntriesTest, ColumnsTeamsAndLoadLimits)
{
    load("entries.txt", {EntryRow{.name = "ｽﾍﾟｲﾝﾚｰｽ", .rivals = "3,0,-1,1,1,1&3,0,4,1,1,1&5,0,-1,1,1,1"}.line()});
    EntryData* entry = g().entries.get(0);
    // Team 3 has two rival rows but counts once, next to team 5.
    EXPECT_EQ(entry->teamCount, 2);
    EXPECT_EQ(entry->subName.text, "ｱﾒﾘｶﾚｰｽ");
    EXPECT_EQ(entry->bestResult, -1);

    std::string eleven = "1,0,-1,1,1,1";
    for (int i = 0; i < 10; ++i) {
        eleven += "&1,0,-1,1,1,1";
    }
    const struct {
        EntryRow row;
        const char* failure;
    } cases[] = {
        {EntryRow{.rivals = ""}, "entries.txt line 1: the entry has no rival rows"},
        {EntryRow{.rivals = eleven}, "entries.txt line 1: the entry has 11 rival rows, more than 10"},
        {EntryRow{.kind = 1, .races = "0&0&0&0&0&0&0&0&0&0"}, "entries.txt line 1: the series has 10 races, more than 9"},
        {EntryRow{.rivals = "128,0,-1,1,1,1"}, "entries.txt line 1: the rival team 128 is outside 0 to 127"},
        {EntryRow{.rivals = "1,0,128,1,1,1"}, "entries.txt line 1: the rival driver 128 is outside -1 to 127"},
        {EntryRow{.kind = 0, .races = "0&0&0&0&0&0&0&0&0&0"}, "(loaded)"},
    };
    // Eleven rows and the number 128 lie one past their limits. Ten races are one too many for a
    // series, while the last case shows that a single entry takes them.
    for (const auto& c : cases) {
        EXPECT_EQ(loadFailure(c.row), c.failure);
    }
}

TEST_F(EntriesTest, StateUnlockEnterAndFinish)
{
    load("entries.txt", {EntryRow{.name = "Cup", .rivals = "3,0,-1,1,1,1&1,0,-1,1,1,1"}.line(),
                            EntryRow{.name = "Series", .kind = 1, .flags = 1}.line()});
    EntryData* single = g().entries.get(0);
    EntryData* series = g().entries.get(1);
    single->reset();
    series->reset();
    EXPECT_TRUE(single->isPending());
    EXPECT_TRUE(series->isNew);
    single->unlock();
    EXPECT_EQ(single->state, 1);
    EXPECT_TRUE(single->isNew);
    single->isNew = false;
    // The second unlock leaves the marker off and, as the count of notices shows, posts no second
    // message.
    single->unlock();
    EXPECT_FALSE(single->isNew);
    ASSERT_EQ(g().notices.size(), 1);
    EXPECT_EQ(noticeText(0), "新しいレースが追加されました");

    single->enter();
    EXPECT_EQ(single->entryCount, 1);
    // ints[23] holds the index of the single entry under way, and ints[24] that of the series;
    // finish puts them back to -1.
    EXPECT_EQ(g().gameRecord->ints[23], 0);
    ASSERT_NE(single->standings, nullptr);
    // The row names team 3 before team 1, but with no points yet the order is the player's team 0,
    // then 1, then 3.
    EXPECT_EQ(standingTeams(*single->standings), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(single->standings->raceSlots.length, 1);
    // -1 tells that the team has no result in this race, which is not the same as 0 points.
    EXPECT_EQ(single->getTeamPoints(0, 0), -1);
    EntryRecord* first = single->standings;
    single->enter();
    // Entering again moves the standings held so far to lastStandings, as the same object.
    EXPECT_EQ(single->lastStandings, first);
    single->finish();
    EXPECT_EQ(single->coolDown, 4);
    EXPECT_EQ(g().gameRecord->ints[23], -1);

    // The series' introduction (whose script brings 100) runs once.
    const long long money = g().gameRecord->longs[0];
    series->enter();
    series->enter();
    EXPECT_EQ(g().gameRecord->ints[24], 1);
    EXPECT_EQ(g().eventRunCounts[249], 1);
    EXPECT_EQ(g().gameRecord->longs[0], money + 100);
    series->finish();
    EXPECT_EQ(g().gameRecord->ints[24], -1);
}

TEST_F(EntriesTest, ASimulatedRaceScoresTheRivals)
{
    // Three rivals of even strength; their factors come from the draws.
    const std::string rivals = "3,0,-1,100,100,100&5,0,7,100,100,100&3,0,-1,100,100,100";
    load("entries.txt", {EntryRow{.name = "Cup", .races = "0,1,3,0,0", .rivals = rivals}.line(),
                            EntryRow{.name = "Series", .kind = 1, .races = "0,1,3,0,0", .rivals = rivals}.line()});
    for (EntryData* entry : g().entries.data) {
        // Entering comes first because it makes the standings that simulateRace fills. The draws
        // are set after it, right before the race, and go to the rivals in row order.
        entry->enter();
        // Laps of 77,700, 62,300 and 70,000 ms.
        drawValues({0, 39, 10});
        entry->simulateRace();
    }
    EntryData* single = g().entries.get(0);
    RaceRecord* r = single->standings->get(0);
    ASSERT_NE(r, nullptr);
    // Draws of 0, 39 and 10 make the factors 90, 129 and 100. Three laps then take 3 * 77,700 =
    // 233,100, 3 * 62,300 = 186,900 and 3 * 70,000 = 210,000 ms, and the rows are sorted by that
    // time.
    EXPECT_EQ(r->finishRows, (std::vector<std::vector<int>>{{5, 7, 186900}, {3, -1, 210000}, {3, -1, 233100}}));
    // Team 3 scores once, for its better car in second place; its slower car adds nothing. Team 0
    // had no car in the race, so its place is -1, and getTeamPoints answers -1 for it and not the
    // 0 of its row.
    EXPECT_EQ(r->pointsRows, (std::vector<std::vector<int>>{{5, 13, 0}, {3, 10, 1}, {0, 0, -1}}));
    EXPECT_EQ(single->standings->teamRows, (std::vector<std::vector<int>>{{5, 13}, {3, 10}, {0, 0}}));
    EXPECT_EQ(single->getTeamPosition(0, 3), 1);
    EXPECT_EQ(single->getTeamPoints(0, 3), 10);
    EXPECT_EQ(single->getTeamPoints(0, 0), -1);
    EXPECT_EQ(single->raceIndex, 0);

    // The last race of the series tells the player's standing.
    EXPECT_EQ(g().gameRecord->ints[17], 2);
    // Places count from 0 in the record but from 1 in the script name: the player is last of three
    // teams, so the value is 2 and the text ends in 3.
    EXPECT_EQ(g().scriptName.text, "Series\t3");
    EXPECT_EQ(g().eventRunCounts[165], 1);

    // A race of very slow laps still orders the cars below the time of a
    // car that did not finish.
    load("entries.txt", {EntryRow{.races = "0,1,50,0,0", .rivals = "1,0,-1,2000000000,0,0&3,0,-1,1,0,0"}.line()});
    EntryData* slow = g().entries.get(0);
    slow->enter();
    drawValues({0, 0});
    slow->simulateRace();
    // Fifty such laps would not fit in an int. The time is held at 2147483646, one below the
    // largest int, so the second car still counts as finished and earns 10 points.
    EXPECT_EQ(slow->standings->get(0)->finishRows[1][2], 2147483646);
    EXPECT_EQ(slow->standings->get(0)->pointsRows[1], (std::vector<int>{3, 10, 1}));
}

TEST_F(EntriesTest, StandingsOfTwoSeriesRaces)
{
    EntryRecord* record = standingsOf({0, 3, 5}, 2);
    record->addRace(race({{3, 13, 0}, {0, 10, 1}, {5, 8, 2}}));
    record->addRace(race({{5, 13, 0}, {0, 10, 1}, {3, 8, 2}}));
    // Teams 5 and 3 both have 21 points and one first place, and team 0 has 20. Team 5, the winner
    // of the latest race, stands ahead of team 3.
    EXPECT_EQ(standingTeams(*record), (std::vector<int>{5, 3, 0}));
    EXPECT_EQ(record->teamRows[0][1], 21);
    EXPECT_EQ(record->countPlace(5, 0), 1);
    EXPECT_EQ(record->get(1), record->raceSlots.get(1));
    delete record;

    // On equal points: the player first, then more first places.
    EntryRecord* ties = standingsOf({1, 2, 0, 4}, 3);
    ties->addRace(race({{2, 10, 0}, {1, 10, 1}, {0, 10, 2}, {4, 0, -1}}));
    // Teams 0, 1 and 2 have 10 points each. Team 0 leads although it came third, team 2 follows
    // with its win, and team 1 comes after it.
    EXPECT_EQ(standingTeams(*ties), (std::vector<int>{0, 2, 1, 4}));
    EXPECT_EQ(ties->get(1), nullptr);
    delete ties;
}

TEST_F(EntriesTest, AMidSeriesSaveRestoresRacesStandingsAndPlaces)
{
    load("entries.txt", {EntryRow{.kind = 1, .races = "0&0&0", .rivals = "3,0,-1,1,1,1&5,0,-1,1,1,1"}.line()});
    EntryData* entry = g().entries.get(0);
    entry->reset();
    // Before any participation both flags are 0.
    EXPECT_EQ(blockOf(*entry).size(), 1 + 1 + 6 * 4 + 1 + 1u);

    entry->setState(1);
    entry->enter();
    entry->standings->addRace(race({{3, 13, 0}, {5, 10, 2}, {0, 0, -1}},
        {{3, 2, 200000}, {3, 4, 210000}, {5, 1, 220000}, {0, 9, RaceRecord::DID_NOT_FINISH}}));
    entry->bestResult = 2;
    entry->wins = 1;
    const std::vector<char> bytes = blockOf(*entry);
    // Flags, six ints, and the standings: 3 race blocks, 3 rows, a count.
    EXPECT_EQ(bytes.size(), 1 + 1 + 24 + 1 + (1 + (1 + 6 + 1 + 24) + 2 + 2) + (1 + 6) + 1 + 1u);

    entry->reset();
    EntryRecord* before = entry->standings;
    EXPECT_EQ(loadBlock(*entry, bytes), 0);
    EXPECT_NE(entry->standings, before);
    EXPECT_EQ(entry->lastStandings, nullptr);
    EXPECT_EQ(entry->state, 1);
    EXPECT_EQ(entry->bestResult, 2);
    EXPECT_EQ(entry->wins, 1);
    // The load puts a new record in place, so the pointer is read after it.
    EntryRecord* standings = entry->standings;
    EXPECT_EQ(standings->racesRun, 1);
    EXPECT_EQ(standingTeams(*standings), (std::vector<int>{3, 5, 0}));
    EXPECT_EQ(standings->get(0)->finishRows.size(), 4u);
    // Places come back from the cars: team 5 finished third, team 0 not at all.
    EXPECT_EQ(standings->get(0)->pointsRows,
        (std::vector<std::vector<int>>{{3, 13, 0}, {5, 10, 2}, {0, 0, -1}}));
    // The place counts cars, not teams: both cars of team 3 came in ahead, which makes team 5's
    // place 2.
    EXPECT_EQ(entry->getTeamPosition(0, 5), 2);
    EXPECT_EQ(entry->getTeamPoints(0, 0), -1);
    // The slots not yet run were written as two zero counts each.
    EXPECT_TRUE(standings->raceSlots.get(2)->pointsRows.empty());

    // A flag byte other than 1 leaves the standings held as they were.
    std::vector<char> untouched = blockOf(*entry);
    // The cut keeps the entry's own fields; the two bytes added are the flags of standings and
    // lastStandings.
    untouched.resize(1 + 1 + 24);
    untouched.push_back(2);
    untouched.push_back(0);
    EXPECT_EQ(loadBlock(*entry, untouched), 0);
    EXPECT_EQ(entry->standings, standings);
}
