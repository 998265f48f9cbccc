// A racer's frame on the diamond: walls and the wear they cost, lap timing
// at the start line, the end of the frame (wear into durability, wrecks,
// smoke), and what a figure of the room does without a course.
#include "RacerFixture.h"

#include <cmath>

namespace {

class RacerFrameTest : public RacerFixture {
  protected:
    void SetUp() override {
        RacerFixture::SetUp();
        raceTables(3);
    }

    // The particles of the game state since the last clear, as int lists.
    std::vector<std::vector<int>> particles() {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < g().particles.size(); ++i)
            out.push_back(g().particles.elementAt(i)->values);
        return out;
    }
};

} // namespace

TEST_F(RacerFrameTest, ASquareHitOnAWallCostsSpeedWearAndDurability) {
    std::vector<std::string> lines = diamond();
    // A wall across the road along x = 100.
    lines.insert(lines.begin() + 1, "barrier 0 100 -1000 100 1900 0 0");
    useCourse(lines);
    Human* h = racer(0);
    h->setPosition(94, 700, 2);
    h->heading = 45;
    h->speed = 10;
    h->velocityX = 10;
    h->velocityY = 0;
    g().particles.removeAllElements();
    h->collideWalls(1.0f);
    EXPECT_FLOAT_EQ(h->x, 100);
    EXPECT_FLOAT_EQ(h->speed, 6) << "the way to the wall, and nothing slides on";
    EXPECT_EQ(h->wear, 6400);
    ASSERT_EQ(particles().size(), 1u) << "a spark: the loss exceeds the brake factor";
    EXPECT_EQ(particles()[0][0], 5);
    EXPECT_EQ(h->car->durability, 300);
    h->finishFrame(-1);
    EXPECT_EQ(h->car->durability, 294);
    EXPECT_EQ(h->wear, 400);

    // Along the wall (45 degrees from it is more than a glancing touch; 10
    // is not): the speed stays.
    Human* r = racer(1);
    r->setPosition(99, 700, 2);
    r->heading = 45 + 80;
    r->speed = 10;
    r->velocityX = 2;
    r->velocityY = 9;
    r->collideWalls(1.0f);
    EXPECT_EQ(r->speed, 10);
    EXPECT_EQ(r->wear, 0) << "a rival never wears";
}

TEST_F(RacerFrameTest, TheLapOfTheCrossingFrameGetsItsShareOfTheFrame) {
    Map& map = useCourse(diamond());
    // The start faces direction 2: the line is crossed where y - x / 2 rises
    // past that of the start point.
    const int vLine = static_cast<int>(map.startPosition.z) - static_cast<int>(map.startPosition.x) / 2;
    const float x = 330;
    Human* h = racer(0);
    h->courseNode = 1;
    h->lapTimes = {1000, 0, 0};
    h->clockRunning = true;
    struct Case {
        const char* what;
        bool started;
        float markBehind;
        std::vector<long long> laps;
        int lap;
    };
    // The move goes from 14 below the line to 6 above it: 70 % of it ends
    // the lap, 30 % starts the next.
    const Case cases[] = {
        {"a counted crossing", true, 600, {1035, 15, 0}, 1},
        {"the first crossing starts the timing", false, 600, {1050, 0, 0}, 0},
        {"a crossing within 500 of the last", true, 400, {1050, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h->lapTimes = {1000, 0, 0};
        h->lap = 0;
        h->setPosition(x, static_cast<float>(vLine - 14) + x / 2, 2);
        h->timingStarted = c.started;
        h->lapMark = h->raceDistance - c.markBehind;
        h->velocityX = 0;
        h->velocityY = 20;
        h->advance(1.0f);
        EXPECT_EQ(h->lapTimes, c.laps);
        EXPECT_EQ(h->lap, c.lap);
        EXPECT_TRUE(h->timingStarted);
    }

    // The last lap: finishing, with the sum of the laps as the time.
    h->lapTimes = {1000, 2000, 3000};
    h->lap = 2;
    h->timingStarted = true;
    h->setPosition(x, static_cast<float>(vLine - 14) + x / 2, 2);
    h->lapMark = h->raceDistance - 600;
    const float before = h->raceDistance;
    h->velocityY = 20;
    h->advance(1.0f);
    EXPECT_EQ(h->lap, 3);
    EXPECT_TRUE(h->finishing);
    EXPECT_EQ(h->finishTime, 6035);
    EXPECT_EQ(h->lapMark, before) << "the mark moves with every counted crossing";
    h->velocityY = 1;
    h->advance(1.0f);
    EXPECT_EQ(h->lapTimes, (std::vector<long long>{1000, 2000, 3035})) << "no time after the last lap";
}

TEST_F(RacerFrameTest, ALapEndsAtTheMomentOfTheCrossingAndTheEarlierCrossingRanksFirst) {
    Map& map = useCourse(diamond());
    const int vLine = static_cast<int>(map.startPosition.z) - static_cast<int>(map.startPosition.x) / 2;
    const float x = 330;
    // A racer timing its laps, `behind` units before the line, at 20 units a
    // frame straight across it.
    auto atLine = [&](int team, int behind, std::vector<long long> laps, int lap) {
        Human* h = racer(team);
        h->courseNode = 1;
        h->clockRunning = true;
        h->timingStarted = true;
        h->lapTimes = std::move(laps);
        h->lap = lap;
        h->setPosition(x, static_cast<float>(vLine - behind) + x / 2, 2);
        h->lapMark = h->raceDistance - 5000;
        h->velocityX = 0;
        h->velocityY = 20;
        return h;
    };

    // 54 units at 20 a frame: the line is crossed 2.7 frames on, at 135 ms;
    // the two frames after it go to the next lap.
    Human* h = atLine(0, 54, {0, 0, 0}, 0);
    for (int frame = 0; frame < 5; ++frame) {
        // Where the frame starts, as the end of the frame before leaves it.
        h->startX = h->x;
        h->startY = h->y;
        h->advance(1.0f);
    }
    EXPECT_EQ(h->lap, 1);
    EXPECT_EQ(h->lapTimes, (std::vector<long long>{135, 115, 0}));

    // Two cars on their last lap after equal laps cross in the same frame:
    // the one 5 units before the line crosses a quarter into the frame, the
    // one 15 units before it three quarters in.
    Human* early = atLine(1, 5, {20000, 20000, 19950}, 2);
    Human* late = atLine(2, 15, {20000, 20000, 19950}, 2);
    RaceCore core;
    for (Human* car : {late, early})
        car->advance(1.0f);
    EXPECT_EQ(early->finishTime, 59962);
    EXPECT_EQ(late->finishTime, 59987);
    core.rank();
    EXPECT_LT(early->position, late->position);
}

TEST_F(RacerFrameTest, WearBecomesLostDurabilityAndAWreckAtTheEnd) {
    useCourse(diamond());
    lineUp(1);
    Human* h = racer(0);
    h->car->durability = 10;
    h->wear = 2500;
    h->finishFrame(-1);
    EXPECT_EQ(h->car->durability, 8);
    EXPECT_EQ(h->wear, 500);

    h = g().createFigure(Human::CAR_FIGURE, 1);
    h->team = 0;
    h->setCar(g().cars.get(0));
    h->setPosition(300, 700, 2);
    h->position = 4;
    h->car->durability = 1;
    h->wear = 1200;
    g().particles.removeAllElements();
    EXPECT_TRUE(h->finishFrame(-1));
    EXPECT_TRUE(h->wrecked);
    EXPECT_EQ(h->retiredPosition, 4);
    EXPECT_EQ(h->finishFrames, 100);
    EXPECT_EQ(g().cars.get(0), nullptr) << "the wrecked car leaves the garage";
    const std::vector<std::vector<int>> debris = {
        {3, 29400, 70000, 3000, 0, 0, -900, 0, 2700},
        {3, 32200, 70000, 2300, 0, 1, 1300, 0, 1800},
        {3, 27700, 70000, 1300, 0, 2, -900, 0, 800},
        {3, 30500, 70000, 1300, 0, 3, 2000, 0, -1600},
    };
    EXPECT_EQ(particles(), debris);
    EXPECT_EQ(g().eventRunCounts.at(258), 1) << "the first wreck of the game";
    Human* other = racer(0);
    other->car->durability = 1;
    other->wear = 1000;
    other->finishFrame(-1);
    EXPECT_TRUE(other->wrecked);
    EXPECT_EQ(g().eventRunCounts.at(258), 1) << "once";

    // The wreck burns for 60 frames, then the racer is gone.
    int frames = 0;
    while (h->motion != Human::MOTION_GONE && frames < 100) {
        h->finishFrame(-1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(RacerFrameTest, AWornCarSmokesTheMoreTheLessIsLeft) {
    useCourse(diamond());
    Human* h = racer(0);
    h->setPosition(300, 700, 2);
    struct Case {
        int percent;
        int smokes;
    };
    for (const bool race : {true, false}) {
        // Out of a race the car stands on the garage floor, without a course.
        g().map = race ? course.get() : nullptr;
        for (const Case& c : {Case{5, 40}, Case{25, 2}, Case{26, 0}}) {
            h->car->durability = 300 * c.percent / 100;
            h->frameCounter = 0;
            g().particles.removeAllElements();
            for (int frame = 0; frame < 40; ++frame)
                h->finishFrame(-1);
            EXPECT_EQ(g().particles.size(), c.smokes) << c.percent << " %" << (race ? " racing" : " in the garage");
        }
    }
    h->car->state = Car::UNDER_DEVELOPMENT;
    g().particles.removeAllElements();
    for (int frame = 0; frame < 40; ++frame)
        h->finishFrame(-1);
    EXPECT_EQ(g().particles.size(), 0) << "a car under development";
}

TEST_F(RacerFrameTest, ACarWithoutBrakeOrDurabilityDrivesWithoutFault) {
    useCourse(diamond());
    lineUp(1);
    g().cars.get(0)->params.at(3) = 0;
    g().cars.get(0)->params.at(10) = 0;
    g().cars.get(0)->durability = 0;
    RaceCore core;
    core.setUp(4);
    Human* player = core.players.at(0);
    EXPECT_EQ(player->getBrakeFactor(), 0.0f);
    for (int frame = 0; frame < 200; ++frame)
        core.step();
    EXPECT_EQ(player->researchPoints, 0) << "nothing to learn from a car without durability";
    EXPECT_TRUE(player->wrecked) << "its first whole point of wear";
}

TEST_F(RacerFrameTest, AFaultInOneRacersDrivingLeavesTheOthersAndTheLaterPassesRunning) {
    useCourse(diamond());
    RaceCore core;
    std::vector<std::string> lines;
    core.console = [&lines](const std::string& line) { lines.push_back(line); };
    core.setUp(8);
    Human* broken = field().elementAt(1);
    broken->driver = 99; // no such person: reading the driver's aura fails
    broken->velocityX = 3;
    const float x = broken->x;
    const float otherHeading = field().elementAt(0)->heading;
    for (int i = 0; i < 30; ++i)
        core.step();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "err control index=1");
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_NE(broken->x, x) << "it still moved by the velocity it had";
    EXPECT_NE(field().elementAt(0)->heading, otherHeading);
    EXPECT_GT(field().elementAt(0)->speed, 0) << "the others drive on";
}

TEST_F(RacerFrameTest, ThePlayersCarsWearByDrivingContactAndTheRoad) {
    useCourse(diamond());
    struct Case {
        const char* what;
        int team;
        bool finished;
        bool offRoad;
        float speed;
        float impact;
        int wear;
    };
    const Case cases[] = {
        {"speed 6 on the road: 30 halved twice", 0, false, false, 6, 0, 7},
        {"speed 6 off the road", 0, false, true, 6, 0, 15},
        {"speed 10: one durability a second", 0, false, false, 10, 0, 50},
        {"a contact of impact 1", 0, false, false, 0, 1, 200},
        {"a contact of no impact", 0, false, false, 0, 0, 0},
        {"a finished racer", 0, true, false, 10, 1, 0},
        {"a rival", 1, false, false, 10, 1, 0},
    };
    for (const Case& c : cases) {
        g().chips.get(0)->flags = c.offRoad ? 0x20 : 0;
        Human* h = racer(c.team);
        h->setPosition(300, 700, 2);
        h->finished = c.finished;
        h->speed = c.speed;
        h->driveWear();
        h->contactWear(c.impact);
        EXPECT_EQ(h->wear, c.wear) << c.what;
    }
}

TEST_F(RacerFrameTest, AMilestoneCashesInTheResearchGathered) {
    useCourse(diamond());
    Human* h = racer(0);
    h->setPosition(300, 700, 2);
    h->researchPoints = 500;
    h->accrueResearch(0, Human::RESEARCH_MILESTONE);
    EXPECT_EQ(h->markKind, -1) << "not a whole point yet";
    EXPECT_EQ(h->researchPoints, 500);

    const int whole = h->car->getCarData()->capResearchData(5000);
    ASSERT_GT(whole, 0);
    h->researchPoints = 5000;
    h->records.addElement(new Long(static_cast<long long>(h->raceDistance) - 10));
    h->records.addElement(new Long(static_cast<long long>(h->raceDistance) + 1000));
    const int before = g().gameRecord->ints.at(GameInt::RESEARCH_DATA);
    drawValues({1});
    h->finishFrame(-1);
    EXPECT_EQ(h->records.size(), 1) << "the milestone passed";
    EXPECT_EQ(h->markKind, 6);
    EXPECT_EQ(h->markFrames, 60);
    EXPECT_EQ(h->markValue, whole + 1);
    EXPECT_EQ(h->researchPoints, 0);
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RACE_RESEARCH_DATA), whole + 1);
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::RESEARCH_DATA), before + whole + 1);

    // Lost durability teaches: the more the lower the car's condition.
    h->wallWear(10, 6);
    EXPECT_GT(h->researchPoints, 0);
    EXPECT_GT(h->car->researchMilli, 0);
    EXPECT_EQ(h->condition, 288);
}
