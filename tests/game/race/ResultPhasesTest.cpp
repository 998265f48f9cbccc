// The result phases step by step with scripted confirm presses: pauses and
// pages, the qualifying with the practice-run screen, prize money, season
// points, sponsors' advertising, experience with the level-up screen, the
// records and the prize message, and the line-up on the grid.
#include "ResultsFixture.h"

#include <climits>

namespace {

class ResultPhasesTest : public ResultsFixture {
  protected:
    // The queue given, its first phase taken.
    void start(std::vector<int> phases) {
        day.phaseQueue.assign(phases.begin(), phases.end());
        results().nextResultPhase();
    }
    void sponsor(int target, int points) {
        load("sponsors.txt", {SponsorRow{.pointsTarget = target}.line()});
        g().sponsors.get(0)->periodPoints = points;
        g().contractedSponsors.removeAllElements();
        g().contractedSponsors.addElement(new Integer(0));
    }
};

TEST_F(ResultPhasesTest, PausesAndPagesLastTheirSteps) {
    entry(3);
    for (int i = 0; i < 3; ++i)
        car(i, i, i);
    day.tableRows = 5;
    struct Case {
        int phase;
        int steps;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 6}, Case{18, 40}, Case{3, 35}, Case{16, 1}}) {
        SCOPED_TRACE(c.phase);
        start({c.phase, 99});
        EXPECT_EQ(stepsOfPhase(), c.steps);
        EXPECT_EQ(day.phase, 99);
    }
    // A press ends the panel's opening in the step of the press.
    start({3, 99});
    results().stepPhase();
    press();
    results().stepPhase();
    EXPECT_EQ(day.phase, 99);
}

TEST_F(ResultPhasesTest, QualifyingShowsARowEveryTwentyStepsAndAPressFillsTheTable) {
    entry(3);
    for (int i = 0; i < 3; ++i)
        car(i + 1, i + 2, i, 30000 - 1000 * i);
    start({4, 99});
    std::vector<int> shownAt;
    int steps = 0;
    while (day.phase == 4 && steps < 100) {
        const size_t before = day.qualifyingTable.size();
        results().stepPhase();
        steps += 1;
        if (day.qualifyingTable.size() > before) shownAt.push_back(steps);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(steps, 50);
    // Sorted by time, fastest first.
    EXPECT_EQ(day.qualifyingTable.front().at(RaceDay::QUALIFYING_TIME), 28000);

    day.qualifyingTable.clear();
    start({4, 99});
    press();
    results().stepPhase();
    EXPECT_EQ(day.qualifyingTable.size(), 3u);
    EXPECT_EQ(day.phase, 99);
}

TEST_F(ResultPhasesTest, ThePlayersQualifyingRunTakesTheTimeOfItsScreen) {
    entry(3);
    car(1, 2, 0, 25000);
    car(0, 0, 1, 40000);
    car(2, 3, 2, 30000);
    start({4, 99});
    for (int i = 0; i < 29; ++i)
        results().stepPhase();
    // Frame 9 of the second row: the practice run, with the time to beat.
    ASSERT_EQ(screen().opened.size(), 1u);
    EXPECT_EQ(screen().opened[0],
              (std::vector<int>{RaceResults::MODE_PRACTICE_RUN, day.resultRows[1][RaceDay::FIGURE],
                                day.circuit->id, 25000}));
    screen().childResult = 21000;
    results().stepPhase();
    EXPECT_FALSE(screen().hasChildScreen());
    EXPECT_EQ(day.resultRows[1][RaceDay::QUALIFYING_TIME], 21000);
    // Frame 10 sorts the table: the player's run is now the fastest.
    EXPECT_EQ(day.qualifyingTable.front().at(RaceDay::TEAM), 0);
    EXPECT_EQ(day.qualifyingTable.front().at(RaceDay::QUALIFYING_TIME), 21000);
}

TEST_F(ResultPhasesTest, PrizeMoneyIsPaidOnAPress) {
    entry(3);
    car(0, 0, 0);
    car(1, 2, 1);
    day.resultRows[0][RaceDay::PRIZE] = 500;
    day.resultRows[1][RaceDay::PRIZE] = 250;
    const long long money = g().gameRecord->longs.at(AppData::MONEY);
    start({7, 99});
    results().stepPhase();
    EXPECT_EQ(day.phase, 7);
    press();
    results().stepPhase();
    EXPECT_EQ(day.phase, 99);
    EXPECT_EQ(g().gameRecord->longs.at(AppData::MONEY), money + 500);
    EXPECT_EQ(g().gameRecord->longs.at(2), 500);
    EXPECT_EQ(g().ledger.at(0).at(0).at(0), 500);
    EXPECT_EQ(g().characters.get(0)->raceCounters.at(2), 500);
}

TEST_F(ResultPhasesTest, SeasonPointsCountOnePerStepAndTheStandingsReorder) {
    entry(3);
    // Standing rows: team, cars, driver, points to add, total shown, place
    // before, total after, place after.
    day.standingRows = {{0, 1, 0, 3, 10, 1, 13, 0}, {1, 1, 2, 1, 11, 0, 12, 1}};
    start({8, 9, 99});
    // Sorted by the place before the race.
    EXPECT_EQ(day.standingsTable[0][0], 1);
    int lastPoint = 0;
    int steps = 0;
    while (day.phase == 8 && steps < 100) {
        const int before = day.standingsTable[0][3] + day.standingsTable[1][3];
        results().stepPhase();
        steps += 1;
        if (day.standingsTable[0][3] + day.standingsTable[1][3] < before) lastPoint = steps;
    }
    EXPECT_EQ(lastPoint, 12);
    EXPECT_EQ(steps - lastPoint, 11);
    EXPECT_EQ(day.standingRows[1][4], 13);

    // A press counts every point at once, and the page stands its last ten
    // steps all the same.
    day.standingRows = {{0, 1, 0, 3, 10, 1, 13, 0}, {1, 1, 2, 1, 11, 0, 12, 1}};
    start({8, 9, 99});
    results().stepPhase();
    press();
    results().stepPhase();
    EXPECT_EQ(day.standingsTable[0][3] + day.standingsTable[1][3], 0);
    EXPECT_EQ(day.phase, 8);
    steps = 0;
    while (day.phase == 8 && steps < 100) {
        results().stepPhase();
        steps += 1;
    }
    EXPECT_EQ(steps, 11);

    // The rows leave one per step, the table is sorted by the new places and
    // the rows come back one per step; then a press.
    for (int i = 0; i < 8; ++i)
        results().stepPhase();
    EXPECT_EQ(day.standingsTable.size(), 1u);
    EXPECT_EQ(day.standingsTable[0][0], 0);
    results().stepPhase();
    EXPECT_EQ(day.standingsTable.size(), 2u);
    results().stepPhase();
    EXPECT_EQ(day.phase, 9);
    press();
    results().stepPhase();
    EXPECT_EQ(day.phase, 99);
}

TEST_F(ResultPhasesTest, SponsorGainsCountDownIntoTheGauge) {
    entry(3);
    sponsor(1000, 0);
    results().sponsorGains = {120};
    start({10, 99});
    results().sponsorGains = {120};
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
        results().stepPhase();
        if (i >= 9) seen.push_back(results().sponsorGains[0]);
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 8),
              (std::vector<int>{117, 114, 111, 108, 105, 102, 99, 97}));
    EXPECT_EQ(g().sponsors.get(0)->periodPoints, 120 - seen.back());

    // Past its goal a sponsor's gauge takes 10 a step; reaching it runs 241.
    sponsor(10, 5);
    start({10, 99});
    results().sponsorGains = {40};
    for (int i = 0; i < 10; ++i)
        results().stepPhase();
    EXPECT_EQ(results().sponsorGains[0], 39);
    for (int i = 0; i < 4; ++i)
        results().stepPhase();
    EXPECT_EQ(g().sponsors.get(0)->periodPoints, 10);
    EXPECT_EQ(runs(241), 1);
    results().stepPhase();
    EXPECT_EQ(results().sponsorGains[0], 40 - 5 - 10);
}

// The team's two cars first and second raise what every one of them
// advertises by a fifth; first and third do not.
TEST_F(ResultPhasesTest, AOneTwoFinishRaisesTheTeamsAdvertisingByAFifth) {
    AppData::setRandomSource([] { return 0; });
    auto advertised = [this](int second) {
        day.resultRows.clear();
        day.core.players.clear();
        entry(1);
        sponsor(100000, 0);
        day.audience = 50;
        const int places[] = {0, second, 3 - second};
        for (int i = 0; i < 3; ++i) {
            car(i < 2 ? 0 : 1, i, places[i])->car->params.at(5) = 100; // advertising effect
            day.resultRows.back().at(RaceDay::POSITION) = places[i];
            g().characters.get(i)->raceCounters.assign(4, 0);
        }
        start({RaceResults::PHASE_SPONSORS, 99});
        return g().characters.get(0)->raceCounters.at(3);
    };
    const int oneThree = advertised(2);
    const int oneTwo = advertised(1);
    EXPECT_GT(oneThree, 0);
    EXPECT_EQ(oneTwo, oneThree * 120 / 100) << oneThree;
}

TEST(AdvertisingBaseTest, HalvesEachTenAboveTheFirstTen) {
    for (auto [audience, base] :
         {std::pair{0, 0}, std::pair{50, 10}, std::pair{100, 15}, std::pair{1000, 43}}) {
        SCOPED_TRACE(audience);
        EXPECT_EQ(RaceResults::advertisingBase(audience), base);
    }
}

TEST_F(ResultPhasesTest, ExperienceGainsFollowPlaceAndPartsAndTheLaterRacerWins) {
    entry(3);
    Human* first = car(0, 0, 0);
    Human* fourth = car(0, 1, 3);
    Human* wrecked = car(0, 2, 1);
    wrecked->wrecked = true;
    for (Human* h : {first, fourth, wrecked}) {
        h->car->params.at(8) = 100;
        h->car->parts = {{0, 0, 0, 100, 1}};
    }
    drawValues({});
    start({11, 99});
    // Listed once each; one fitted part: 90 % of the efficiency 100, times
    // the place's 50 % (first) or 15 % (fourth), per cent: the fourth's 13
    // is written last. The wrecked car gains nothing.
    EXPECT_EQ(results().expItems, (std::vector<std::array<int, 2>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(results().expGains, (std::vector<int>{13, 13}));

    // A body at its last level gains nothing; its part still does.
    CarData* body = g().carBodies.get(1);
    body->expLevel = body->maxExpLevel;
    day.core.players = {first};
    start({11, 99});
    EXPECT_EQ(results().expGains, (std::vector<int>{0, 45}));
}

TEST_F(ResultPhasesTest, ExperienceFillsToTheNextLevelAndOpensTheLevelUps) {
    entry(3);
    Human* h = car(0, 0, 0);
    CarData* body = g().carBodies.get(1);
    const int need = body->getExpToNextLevel();
    ASSERT_GT(need, 0);
    h->car->parts = {{0, 0, 0, 100, 1}};
    PartsData* part = g().parts.get(0);
    start({11, 99});
    ASSERT_EQ(results().expItems, (std::vector<std::array<int, 2>>{{0, 1}, {1, 0}}));
    // The body is at its threshold already: its whole gain goes at once and
    // its experience stays.
    body->expPoints = need;
    results().expGains = {40, 5};
    part->expPoints = 0;
    for (int i = 0; i < 10; ++i)
        results().stepPhase();
    EXPECT_EQ(results().expGains, (std::vector<int>{0, 4}));
    EXPECT_EQ(body->expPoints, need);
    EXPECT_EQ(part->expPoints, 1);
    press();
    results().stepPhase();
    EXPECT_EQ(results().expGains, (std::vector<int>{0, 0}));
    ASSERT_TRUE(results().levelUps.has_value());
    EXPECT_EQ(*results().levelUps, (std::vector<std::array<int, 2>>{{0, 1}}));
    press();
    results().stepPhase();
    ASSERT_EQ(screen().opened.size(), 1u);
    EXPECT_EQ(screen().opened[0], (std::vector<int>{RaceResults::MODE_LEVEL_UPS, 0, 0, 1, h->colour}));
    EXPECT_EQ(body->expLevel, 1);
    results().stepPhase();
    EXPECT_FALSE(results().levelUps.has_value());
    EXPECT_EQ(day.phase, 99);
}

TEST_F(ResultPhasesTest, TheRecordsLeaveTheResultStopRepairsAndTellThePrize) {
    entry(3);
    day.event->prize = 1000;
    addGroups(2);
    g().groups.get(0)->task = Group::REPAIR;
    g().groups.get(1)->task = 1;
    car(1, 2, 0);
    Human* h = car(0, 0, 1);
    car(2, 3, 2);
    day.resultRows[1][RaceDay::POSITION] = 1;
    day.resultRows[1][RaceDay::RACE_TIME] = 61000;
    for (int best : {-1, 60000}) {
        SCOPED_TRACE(best);
        day.circuit->bestLap = best;
        start({16, 99});
        EXPECT_EQ(g().gameRecord->ints.at(GameInt::LAST_RACE_RESULT), 1);
        EXPECT_EQ(day.circuit->bestLap, best == -1 ? 61000 : 60000);
    }
    EXPECT_EQ(g().groups.get(0)->task, 0);
    EXPECT_EQ(g().groups.get(1)->task, 1);
    EXPECT_EQ(runs(163), 2);
    EXPECT_EQ(h->position, 1);
}

TEST_F(ResultPhasesTest, TheLineUpDrivesEachCarToItsGridSlot) {
    entry(3);
    Map& map = useSampleCourse(1);
    Human* h = car(0, 0, 0);
    day.qualifyingTable = day.resultRows;
    start({12, 99});
    EXPECT_EQ(h->gridSlot, 0);
    EXPECT_EQ(screen().selected, 0);
    const std::vector<int> centre = g().toIsoCentre(map.startSlots[0].first, map.startSlots[0].second);
    struct Case {
        float dx;
        float dy;
        float vx;
        float vy;
    };
    for (const Case& c :
         {Case{3, 20, 1.0f, 1.25f}, Case{-0.5f, 0.5f, -0.5f, 0.5f}, Case{-20, -3, -2.5f, -0.6f}}) {
        h->setPosition(static_cast<float>(centre[0]) - c.dx, static_cast<float>(centre[1]) - c.dy,
                       map.startDirection);
        // Far from the waypoint: the pan goes on.
        g().gameRecord->ints.at(GameInt::RACE_VIEW_X) = day.viewWaypoints[2][0] + 100;
        day.phase = 12;
        const float x = h->x;
        const float y = h->y;
        results().stepPhase();
        EXPECT_NEAR(h->x - x, c.vx, 1e-4);
        EXPECT_NEAR(h->y - y, c.vy, 1e-4);
    }
}

} // namespace
