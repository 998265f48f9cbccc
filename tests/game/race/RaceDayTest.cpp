// The race day's headless steps: the grandstands dressed for the event, the
// field entered (the team's cars handed over to their groups), the qualifying
// and starting orders, the team rows, the view's waypoints and the checks of
// a field that cannot race.
#include "RacerFixture.h"

#include "game/data/EntryRecord.h"
#include "game/data/RaceRecord.h"
#include "game/race/RaceDay.h"

#include <algorithm>
#include <map>

namespace {

class RaceDayTest : public RacerFixture {
  protected:
    EntryData* entry() { return g().entries.get(0); }
    // A third group, idle, beside the two of the line-up.
    Group* thirdGroup() {
        Ary<Group> groups(3);
        groups.set(0, g().groups.get(0));
        groups.set(1, g().groups.get(1));
        groups.set(2, new Group(2));
        g().groups = groups;
        return g().groups.get(2);
    }
    // A day of the field's entry.
    RaceDay& begun() {
        day.begin(g());
        return day;
    }
    // A map read (not built) of three rows, the first n cells of the first
    // row grass carrying a stand of model 5 of the given type.
    std::unique_ptr<Map> stands(int n, int type = 0) {
        const int columns = std::max(n, 3);
        std::vector<std::string> lines = {"size " + std::to_string(columns) + " 3",
                                          "start-direction 2",
                                          "start-point 0 0",
                                          "edge 0,0 2,0 2,2",
                                          "edge 0,1 1,1 2,1",
                                          "legend . 0",
                                          "legend S 0 5:" + std::to_string(type)};
        lines.push_back("row " + std::string(static_cast<size_t>(n), 'S') +
                        std::string(static_cast<size_t>(columns - n), '.'));
        for (int r = 1; r < 3; ++r)
            lines.push_back("row " + std::string(static_cast<size_t>(columns), '.'));
        return mapOf(courseBytes(lines));
    }
    // Result rows {team, driver, figure} of new figures, with these lap
    // times.
    void rows(const std::vector<std::array<int, 3>>& teamDriverTime) {
        day.resultRows.clear();
        for (const auto& [team, driver, time] : teamDriverTime) {
            Human* h = g().createFigure(Human::CAR_FIGURE, 1);
            h->team = team;
            h->driver = driver;
            day.resultRows.push_back({team, driver, g().humans.size() - 1, time, 0, 0, 0, 0, 0});
        }
    }
    std::vector<int> column(int value) const {
        std::vector<int> out;
        for (const std::vector<int>& row : day.resultRows)
            out.push_back(row.at(static_cast<size_t>(value)));
        return out;
    }

    RaceDay day;
};

TEST_F(RaceDayTest, GrandstandsAreFilledForTheEventsClass) {
    raceTables(3);
    struct Case {
        int level;
        int kind;
        int raceIndex;
        // Empty, half full and full stands before the random additions.
        std::array<int, 3> counts;
    };
    const Case cases[] = {
        {1, EntryData::SINGLE, 0, {40, 60, 0}}, {4, EntryData::SINGLE, 0, {20, 55, 21}},
        {8, EntryData::SINGLE, 0, {0, 50, 50}}, {4, EntryData::SERIES, 0, {0, 55, 31}},
        {4, EntryData::SERIES, 2, {0, 55, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        entry()->level = c.level;
        entry()->kind = c.kind;
        entry()->races.assign(3, {0, 1, 3, 0, 0});
        entry()->raceIndex = c.raceIndex;
        // As many stands as the counts add up to; every draw gives 0.
        drawValues({});
        const int n = c.counts[0] + c.counts[1] + c.counts[2];
        std::unique_ptr<Map> map = stands(n);
        EXPECT_EQ(begun().dressGrandstands(*map), c.counts[1] * 10 + c.counts[2] * 24);
        std::array<int, 3> dressed{};
        for (MapChip* chip : map->chipsByModel.get(Map::STAND_MODEL_A)->data)
            dressed.at(static_cast<size_t>(chip->getType())) += 1;
        EXPECT_EQ(dressed, c.counts);
    }
}

TEST_F(RaceDayTest, StandsOfTheOtherSideKeepTheirSideAndNoStandsMeanASmallAudience) {
    raceTables(3);
    entry()->level = 8;
    drawValues({});
    std::unique_ptr<Map> map = stands(2, 3);
    begun().dressGrandstands(*map);
    std::vector<int> types;
    for (MapChip* chip : map->chipsByModel.get(Map::STAND_MODEL_A)->data)
        types.push_back(chip->getType());
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{4, 5})) << "one half full, one full, frames 3 to 5";

    // Class 1: the half-full count takes a draw, then the audience its own.
    entry()->level = 1;
    drawValues({3, 7});
    EXPECT_EQ(begun().dressGrandstands(*stands(0)), 7);
}

TEST_F(RaceDayTest, TheFieldEntersTheTeamsCarsThenTheRivals) {
    raceTables(3);
    lineUp(2);
    useSampleCourse(0);
    // A third group repairs the car of the second line-up pair.
    Group* repairing = thirdGroup();
    Car* second = g().cars.get(1);
    g().groups.get(1)->setCar(nullptr);
    repairing->setCar(second);
    repairing->task = Group::REPAIR;
    Character* driver = g().characters.get(1);
    driver->stamina = 0;
    const int runs = g().gameRecord->ints.at(GameInt::RACES_RUN);

    begun().enterField(g());
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RACES_RUN), runs + 1);
    ASSERT_EQ(day.core.players.size(), 2u);
    ASSERT_EQ(day.resultRows.size(), 5u);
    EXPECT_EQ(column(RaceDay::TEAM), (std::vector<int>{0, 0, 1, 2, 3}));
    EXPECT_EQ(column(RaceDay::DRIVER), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(column(RaceDay::FIGURE), (std::vector<int>{0, 1, 2, 3, 4}));
    for (size_t i = 0; i < day.resultRows.size(); ++i) {
        Human* racer = RaceDay::figureOf(g(), day.resultRows[i]);
        EXPECT_EQ(racer->motion, Human::MOTION_ENTERED);
        EXPECT_GT(day.resultRows[i][RaceDay::QUALIFYING_TIME], 0);
        // The rivals know their corners; the team's racers wait for their
        // qualifying run.
        EXPECT_EQ(racer->cornerSpeeds.empty(), i < 2) << i;
    }
    EXPECT_EQ(day.core.players[1]->crew, g().groups.get(1));
    EXPECT_EQ(g().groups.get(1)->car, second) << "the car goes to the race with its driver's group";
    EXPECT_EQ(repairing->car, nullptr);
    EXPECT_EQ(repairing->task, Group::IDLE) << "the repair stops";
    EXPECT_EQ(driver->stamina, driver->getSkill(Character::STAMINA));
    EXPECT_EQ(driver->raceCounters[Character::RACES_DRIVEN], 1);

    day.finishSetUp(g());
    EXPECT_EQ(day.core.ranking.size(), 5u);
    EXPECT_EQ(day.tableRows, 5);
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RACE_RESEARCH_DATA), 0);
    day.recordLineUp(g());
    const std::vector<int>& ints = g().gameRecord->ints;
    EXPECT_EQ(
        std::vector<int>(ints.begin() + GameInt::RACE_DRIVER1, ints.begin() + GameInt::RACE_CAR2_SERIAL + 1),
        (std::vector<int>{0, g().cars.get(0)->serial, 1, second->serial}));
}

TEST_F(RaceDayTest, AGroupThatDevelopsOrSetsUpACarKeepsIt) {
    raceTables(3);
    lineUp(2);
    useSampleCourse(0);
    Group* developing = thirdGroup();
    Car* second = g().cars.get(1);
    g().groups.get(1)->setCar(nullptr);
    developing->setCar(second);
    developing->task = Group::SET_UP_PARTS;
    begun().enterField(g());
    EXPECT_EQ(developing->car, second);
    EXPECT_EQ(g().groups.get(1)->car, nullptr) << "the racer takes the car without its group";
}

TEST_F(RaceDayTest, QualifyingFollowsThePreviousResultElseTheDraws) {
    raceTables(3);
    begun();
    // Without a previous result every row draws its key.
    rows({{1, 11, 0}, {2, 12, 0}, {3, 13, 0}, {4, 14, 0}});
    drawValues({5, 2, 9, 2});
    day.orderQualifying();
    EXPECT_EQ(column(RaceDay::DRIVER), (std::vector<int>{12, 14, 11, 13}));

    // The last running: team 2 won, driver 1 came second.
    auto* history = new EntryRecord();
    history->raceSlots = Ary<RaceRecord>(1);
    auto* race = new RaceRecord();
    race->finishRows = {{2, 5, 60000}, {0, 1, 61000}, {7, 8, 62000}};
    history->addRace(race);
    history->addOwner(entry());
    entry()->lastStandings = history;
    // Absent driver and team (key 21), absent driver of the winning team
    // (20), driver 1 second (19), absent again (21).
    rows({{4, 3, 0}, {2, 9, 0}, {0, 1, 0}, {3, 7, 0}});
    day.orderQualifying();
    EXPECT_EQ(column(RaceDay::DRIVER), (std::vector<int>{1, 9, 3, 7}));
}

TEST_F(RaceDayTest, TheGridFollowsTheLapTimesAndTheTeamsTheirFirstCars) {
    raceTables(3);
    begun();
    rows({{0, 1, 70000}, {3, 2, 65000}, {3, 3, 70000}, {5, 4, 60000}});
    day.setStartingPositions(g());
    EXPECT_EQ(column(RaceDay::POSITION), (std::vector<int>{2, 1, 3, 0})) << "equal times keep their order";
    for (const std::vector<int>& row : day.resultRows)
        EXPECT_EQ(RaceDay::figureOf(g(), row)->position, row[RaceDay::POSITION]);
    day.buildTeamRows();
    ASSERT_EQ(day.standingRows.size(), 3u);
    EXPECT_EQ(day.standingRows[0], (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(day.standingRows[1], (std::vector<int>{3, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(day.standingRows[2], (std::vector<int>{5, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RaceDayTest, TheViewPathLeadsToTheStartOfEachDirection) {
    raceTables(3);
    Map map;
    map.markerCell = {10, 4};
    // The marker cell's centre.
    const std::vector<int> c = g().toIsoCentre(10, 4);
    const int x = c[0];
    const int y = c[1];
    const std::map<int, std::array<std::array<int, 2>, 3>> expected = {
        {0, {{{x + 45 - 80, y - 80}, {x + 45, y - 80}, {x + 45, y}}}},
        {1, {{{x, y - 50 - 80}, {x, y - 50}, {x - 80, y - 50}}}},
        {2, {{{x - 10, y - 50 - 80}, {x - 10, y - 50}, {x + 70, y - 50}}}},
        {3, {{{x + 40, y - 90}, {x - 40, y - 90}, {x - 40, y - 10}}}},
    };
    for (const auto& [direction, waypoints] : expected) {
        map.startDirection = direction;
        day.planViewPath(g(), map);
        EXPECT_EQ(day.viewWaypoints, waypoints) << "direction " << direction;
    }
}

TEST_F(RaceDayTest, AFieldThatCannotRaceIsNamedBeforeAnythingChanges) {
    raceTables(3);
    lineUp(1);
    Map& map = useSampleCourse(0);
    ASSERT_EQ(map.startSlots.size(), 12u);
    begun();
    EXPECT_EQ(day.fieldProblem(g(), map, false), "");
    struct Case {
        int rivals;
        int players;
        int slots;
        bool ceremonyOnly;
        const char* problem;
    };
    const Case cases[] = {
        {3, 0, 12, false, "no car of the team is lined up"},
        {1, 1, 12, false, "2 cars, a race takes 3 to 12"},
        {12, 1, 12, false, "13 cars, a race takes 3 to 12"},
        {10, 2, 11, false, "12 cars on 11 grid slots"},
        {3, 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // The table takes ten rival rows at most; the entry may hold more.
        raceTables(std::min(c.rivals, 10));
        while (static_cast<int>(entry()->rivals.size()) < c.rivals)
            entry()->rivals.push_back(entry()->rivals.front());
        if (c.players > 0) lineUp(c.players);
        map.startSlots.resize(static_cast<size_t>(c.slots));
        begun();
        EXPECT_EQ(day.fieldProblem(g(), map, c.ceremonyOnly), c.problem);
    }
}

} // namespace
