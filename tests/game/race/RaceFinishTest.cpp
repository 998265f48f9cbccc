// The end of a race: final times (own, extrapolated or none), places and
// times made to agree, points and prizes, the race record and standings,
// wins and the phases queued after the race.
#include "ResultsFixture.h"

#include "game/data/RaceRecord.h"

#include <climits>

namespace {

// The time of a car that has none. As the largest int it compares as slower than any real time,
// but adding to it would overflow.
constexpr int NO_TIME = INT_MAX;

// Owns the map of the tests that need a lap length; the game state only holds a bare pointer to
// it.
class RaceFinishTest : public ResultsFixture {
  protected:
    // A map whose lap is 1,000 units long.
    void lapLength() {
        // The map is neither loaded nor built, only its length is set. A further call in a loop of
        // cases frees the previous map, so the game state is pointed at the new one before the
        // race is stepped.
        map = std::make_unique<Map>();
        map->courseLength = 1000.0f;
        g().map = map.get();
    }
    // The game state lets go of the map before it is freed, and the base class tears down last
    // because g() is still used here.
    void TearDown() override {
        g().map = nullptr;
        map.reset();
        ResultsFixture::TearDown();
    }
    std::unique_ptr<Map> map;
};

TEST_F(RaceFinishTest, UnfinishedRivalsGetTimesFromTheirDrivingOrTheirQualifying) {
    struct Case {
        const char* name;
        bool timingStarted;
        float distance;
        std::vector<long long> lapTimes;
        int lap;
        bool wrecked;
        int expected;
    };
    // A time is extrapolated over the 3,000 units of the race: 30,000 ms for 1,000 units gives
    // 90,000, and 10,000 ms for 500 gives 60,000. At 300 units, less than a third of a lap, that
    // would give 90,000 too, but three times the qualifying time is used instead. A wrecked car
    // gets no time however far it drove.
    const Case cases[] = {
        // One lap length driven of three, 30,000 ms so far.
        {"one lap driven", true, 1000.0f, {20000, 10000, 0}, 1, false, 90000},
        {"half a lap driven", true, 500.0f, {10000, 0, 0}, 0, false, 60000},
        {"not started", false, 0.0f, {0, 0, 0}, 0, false, 3 * 21000},
        {"under a third of a lap", true, 300.0f, {9000, 0, 0}, 0, false, 3 * 21000},
        {"wrecked", true, 2000.0f, {20000, 20000, 0}, 2, true, NO_TIME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished race ignores further steps, so each case needs a new day.
        day = RaceDay();
        entry(3);
        lapLength();
        // Both finished cars are ahead of the rival and faster than every expected time, so the
        // step that makes times agree with places leaves the rival's time alone.
        finisher(0, 0, 0, 40000);
        finisher(1, 2, 1, 45000);
        Human* rival = car(2, 3, 2, 21000);
        rival->timingStarted = c.timingStarted;
        rival->raceDistance = c.distance;
        rival->lapTimes = c.lapTimes;
        rival->lap = c.lap;
        rival->wrecked = c.wrecked;
        // The team's only car is home, so a single step closes the race without waiting for the
        // rival.
        results().stepRace(false);
        EXPECT_EQ(rival->finishTime, c.expected);
        EXPECT_TRUE(rival->finished);
        EXPECT_EQ(day.resultRows[2][RaceDay::RACE_TIME], c.expected);
        EXPECT_EQ(day.resultRows[2][RaceDay::POINTS], c.wrecked ? 0 : EntryData::getPoints(2));
    }
}

TEST_F(RaceFinishTest, TimesFollowPlacesAndDifferInTheHundredths) {
    struct Case {
        const char* name;
        std::vector<int> times;
        std::vector<int> expected;
    };
    // Times are shown in hundredths, so two cars must not share one. 61239 falls into the
    // hundredth of 61234 and becomes 61249; 61245 then collides with that new value, not with the
    // original, and becomes 61255. A car behind but faster is set 50 ms after the one ahead: 70000
    // becomes 70050.
    const Case cases[] = {
        {"same hundredth", {61234, 61239}, {61234, 61249}},
        {"three in a row", {61234, 61239, 61245}, {61234, 61249, 61255}},
        {"behind but faster, last row", {61234, 70000, 65000}, {61234, 70000, 70050}},
        // A car behind one without a time keeps its own time.
        {"behind a car without time", {61234, NO_TIME, 65000}, {61234, NO_TIME, 65000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        day = RaceDay();
        entry(3);
        std::vector<Human*> cars;
        for (size_t i = 0; i < c.times.size(); ++i)
            cars.push_back(finisher(i == 0 ? 0 : static_cast<int>(i), static_cast<int>(i),
                                    static_cast<int>(i), c.times[i]));
        results().stepRace(false);
        // The adjusted times have to reach both the result rows and the figures, as both are read
        // later.
        EXPECT_EQ(column(RaceDay::RACE_TIME), c.expected);
        for (size_t i = 0; i < cars.size(); ++i)
            EXPECT_EQ(cars[i]->finishTime, c.expected[i]);
    }
}

// The team's cars hold places 0 and 2, with a finished rival between them and a running one
// behind.
TEST_F(RaceFinishTest, GivingUpPutsThePlayersRunningCarsLastWithoutTimeOrPoints) {
    entry(3);
    Human* first = car(0, 0, 0);
    Human* second = car(0, 1, 2);
    Human* rivalA = finisher(1, 2, 1, 60000);
    Human* rivalB = car(2, 3, 3, 21000);
    results().stepRace(true);

    // The second of the team's cars handled ends last.
    EXPECT_EQ(first->position, 2);
    // Each car is moved to the end in turn: first goes behind rivalB, then second goes behind
    // first, which leaves the rivals at 0 and 1.
    EXPECT_EQ(second->position, 3);
    EXPECT_EQ(rivalA->position, 0);
    EXPECT_EQ(rivalB->position, 1);
    EXPECT_EQ(column(RaceDay::TEAM), (std::vector<int>{1, 2, 0, 0}));
    // The rival still running gets 3 * 21000 = 63000 from its qualifying time, while the cars that
    // gave up get no time at all.
    EXPECT_EQ(column(RaceDay::RACE_TIME), (std::vector<int>{60000, 63000, NO_TIME, NO_TIME}));
    EXPECT_EQ(column(RaceDay::POINTS),
              (std::vector<int>{EntryData::getPoints(0), EntryData::getPoints(1), 0, 0}));
    EXPECT_EQ(screen().states, (std::vector<int>{3}));
    EXPECT_EQ(day.phase, RaceResults::PHASE_AFTER_RACE);
    EXPECT_EQ(runs(259), 1);
    // The race is over for good: a second give-up changes nothing.
    results().stepRace(true);
    EXPECT_EQ(screen().states, (std::vector<int>{3}));
    EXPECT_EQ(day.event->standings->racesRun, 1);
}

TEST_F(RaceFinishTest, ThePhasesAfterTheRaceDependOnTheEventAndThePlace) {
    struct Case {
        const char* name;
        bool series;
        bool lastRace;
        bool sponsor;
        int playerPlace;
        std::vector<int> queue;
        // The series standings before the race: team, points.
        std::vector<std::vector<int>> standings = {{0, 100}, {1, 0}, {2, 0}, {3, 0}};
    };
    // Read the queues by comparing rows: a series adds 8 and 9 after 7, and a sponsor adds 10
    // after 11. The end depends on the outcome: 14 for second place, 15 for the leader after the
    // last race, otherwise 16, 1, 17.
    const Case cases[] = {
        {"single race, fourth", false, false, false, 3, {3, 6, 7, 11, 16, 1, 17}},
        {"single race with a sponsor, second", false, false, true, 1, {3, 6, 7, 11, 10, 14}},
        {"series race, fourth", true, false, true, 3, {3, 6, 7, 8, 9, 11, 10, 16, 1, 17}},
        // The team leads the standings after the last race: the champion's
        // ceremony; second or not in the standings: no ceremony at all.
        {"last series race, fourth, leading", true, true, false, 3, {3, 6, 7, 8, 9, 11, 15}},
        {"last series race, fourth, second",
         true,
         true,
         false,
         3,
         {3, 6, 7, 8, 9, 11, 16, 1, 17},
         {{1, 200}, {0, 100}, {2, 0}, {3, 0}}},
        {"last series race, fourth, not listed",
         true,
         true,
         false,
         3,
         {3, 6, 7, 8, 9, 11, 16, 1, 17},
         {{1, 100}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        day = RaceDay();
        entry(3);
        g().contractedSponsors.removeAllElements();
        if (c.sponsor) g().contractedSponsors.addElement(new Integer(0));
        if (c.series) {
            day.event->kind = EntryData::SERIES;
            day.event->races = {{0, 1, 3, 1000, 0}, {0, 2, 3, 1000, 0}};
            day.event->raceIndex = c.lastRace ? 1 : 0;
            day.event->startStandings();
            // The case's rows replace those of the new standings, so they are assigned after
            // startStandings. Without a row for team 0 the team must not pass for the leader.
            day.event->standings->teamRows = c.standings;
        }
        // The player takes playerPlace and teams 1 to 3 fill the other places in order; team only
        // advances when a rival is placed. For playerPlace 1 the teams finish 1, 0, 2, 3. Times a
        // second apart need no adjustment.
        for (int place = 0, team = 1; place < 4; ++place) {
            const int time = 50000 + 1000 * place;
            if (place == c.playerPlace)
                finisher(0, 0, place, time);
            else
                finisher(team, team + 1, place, time), team += 1;
        }
        teamRows();
        results().stepRace(false);
        EXPECT_EQ(day.phase, RaceResults::PHASE_AFTER_RACE);
        EXPECT_EQ(queue(), c.queue);
    }
}

TEST_F(RaceFinishTest, TheRaceGoesIntoTheRecordTheStandingsAndThePodium) {
    entry(3);
    // Not a multiple of ten, so the rounding of the prizes shows.
    day.event->prize = 1234;
    // The cars are added out of finishing order, so the rows checked below must have been sorted
    // by place.
    Human* player = finisher(0, 0, 1, 61000);
    finisher(1, 2, 0, 60000);
    finisher(2, 3, 2, 62000);
    Human* last = car(3, 4, 3);
    last->wrecked = true;
    teamRows();
    results().stepRace(false);

    // Prizes by place, rounded down to tens: second 617 -> 610, fourth 246 -> 240.
    EXPECT_EQ(column(RaceDay::PRIZE), (std::vector<int>{1230, 610, 370, 240}));
    // The wrecked car in fourth place scores nothing, yet it still gets its prize of 240.
    EXPECT_EQ(column(RaceDay::POINTS), (std::vector<int>{EntryData::getPoints(0), EntryData::getPoints(1),
                                                         EntryData::getPoints(2), 0}));
    RaceRecord* record = day.event->standings->get(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->finishRows,
              (std::vector<std::vector<int>>{{1, 2, 60000}, {0, 0, 61000}, {2, 3, 62000}, {3, 4, NO_TIME}}));
    // Each row is team, points and place counted from 0; the car without a time has -1 in place of
    // its 3.
    EXPECT_EQ(record->pointsRows, (std::vector<std::vector<int>>{{1, EntryData::getPoints(0), 0},
                                                                 {0, EntryData::getPoints(1), 1},
                                                                 {2, EntryData::getPoints(2), 2},
                                                                 {3, 0, -1}}));
    // The player's team row: driver, points of the race, total and place
    // before and after.
    const std::vector<int>& team = day.standingRows[0];
    // Row 0 still belongs to the player's team although it came second. Columns 4 and 5 are the
    // total and place before the race, 6 and 7 those after it.
    EXPECT_EQ(team[0], 0);
    EXPECT_EQ(team[2], 0);
    EXPECT_EQ(team[3], EntryData::getPoints(1));
    EXPECT_EQ(team[4], 0);
    EXPECT_EQ(team[5], 0);
    EXPECT_EQ(team[6], EntryData::getPoints(1));
    EXPECT_EQ(team[7], 1);
    // Places count from 0, so 1 means second; the three podium records are indexed by the same
    // place.
    EXPECT_EQ(results().podiumPlace, 1);
    ASSERT_EQ(results().podiumRecords.size(), 3u);
    EXPECT_EQ(results().podiumRecords[1], day.resultRows[1]);
    // The win goes to the rival: the team's count stays.
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RACES_WON), 0);
    EXPECT_EQ(player->position, 1);
}

// The counterpart of the race above, which the team lost: here its driver 0 takes place 0, and one
// step must raise the team's count and the driver's own counter by exactly one.
TEST_F(RaceFinishTest, AWinCountsForTheDriverAndTheTeam) {
    entry(3);
    finisher(0, 0, 0, 60000);
    finisher(1, 2, 1, 61000);
    finisher(2, 3, 2, 62000);
    results().stepRace(false);
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RACES_WON), 1);
    EXPECT_EQ(g().characters.get(0)->raceCounters.at(1), 1);
    EXPECT_EQ(results().podiumPlace, 0);
}

} // namespace
