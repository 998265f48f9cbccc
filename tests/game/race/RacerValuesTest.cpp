// A racer's performance values and its corner speeds: the formulas, the road
// under it, the catch-up bonus of a rival and the parts a car brings.
#include "RacerFixture.h"

#include <cmath>

namespace {

class RacerValuesTest : public RacerFixture {
  protected:
    void SetUp() override {
        RacerFixture::SetUp();
        raceTables(3);
    }
};

} // namespace

TEST_F(RacerValuesTest, TheFormulasOfSpeedAccelerationCorneringAndTurning) {
    EXPECT_NEAR(Human::calcTopSpeed(100, 100), 11.333f, 0.001f);
    EXPECT_NEAR(Human::calcAcceleration(100, 100), 2.5f, 0.001f);
    EXPECT_NEAR(Human::calcCornering(100, 100), 21.0f, 0.001f);
    EXPECT_EQ(Human::calcTopSpeed(100, 0), Human::calcTopSpeed(100, 1)) << "grip counts as 1 at least";
    EXPECT_EQ(Human::turnRate(5, 0), 16.0f);
    EXPECT_EQ(Human::turnRate(1, 2), 4.0f);
    EXPECT_EQ(Human::turnRate(100, 2), 16.0f) << "never above the turn constant";
    EXPECT_EQ(Human::cornerSpeed(NAN, 1), 100.0f);
    EXPECT_EQ(Human::cornerSpeed(INFINITY, 1), 100.0f);
    EXPECT_NEAR(Human::cornerSpeed(57, 1), std::cbrt(16.0f), 1e-5f);

    Human* h = racer(1);
    struct Gear {
        float speed;
        int gear;
    };
    for (const Gear& c : {Gear{0, 1}, Gear{1.9f, 1}, Gear{6.9f, 3}, Gear{7, 4}, Gear{16, 7}, Gear{40, 7}}) {
        h->speed = c.speed;
        EXPECT_EQ(h->getGear(), c.gear) << "speed " << c.speed;
    }
    h->speed = 0;
    EXPECT_EQ(h->getGearFactor(), 0.3f);
    EXPECT_EQ(h->getBrakeFactor(), 0.6f);
    h->speed = 2;
    EXPECT_EQ(h->getSpeedDisplay(), 19);
}

TEST_F(RacerValuesTest, GripFollowsTheCarsParameterForTheRoadUnderIt) {
    // The diamond's grid is all of model 0.
    useCourse(diamond());
    g().chips.get(0)->surface = -1;
    Human* h = racer(0);
    h->x = 330;
    h->y = 640;
    EXPECT_EQ(h->getGrip(), 100.0f) << "no chip tells the surface";
    EXPECT_EQ(h->getSurface(), 1);
    g().chips.get(0)->surface = 2;
    EXPECT_EQ(h->getSurface(), 2);
    struct Case {
        int road;
        float grip;
    };
    for (const Case& c : {Case{30, 50}, Case{80, 80}, Case{140, 120}, Case{100, 100}}) {
        h->car->params.at(13) = c.road;
        EXPECT_EQ(h->getGrip(), c.grip) << "road parameter " << c.road;
    }
    h->x = -5000;
    EXPECT_EQ(h->getGrip(), 100.0f) << "off the grid";
    EXPECT_EQ(h->getSurface(), 1);
}

TEST_F(RacerValuesTest, ARivalCatchesUpOnThePlayersBestCarAndALeaderHoldsBack) {
    Human* player = racer(0);
    Human* rival = racer(1);
    player->position = 3;
    struct Case {
        int position;
        int budget;
        int assistClass;
        int value;
    };
    // Speed 100 with the class bonus 20 of a grade-0 entry.
    const Case cases[] = {
        {4, 1000, -1, 120}, // directly behind: the full bonus
        {5, 1000, -1, 110}, // two places behind: half
        {6, 1000, -1, 100}, // further behind: none
        {6, 1000, 0, 120},  // unless its class gives the full bonus anyway
        {6, 1000, 1, 110},  // or half of it
        {4, 0, 0, 100},     // no budget left: nothing
        {2, 1000, 0, 90},   // directly ahead: loses half
        {1, 1000, 0, 100},  // two places ahead: nothing
    };
    for (const Case& c : cases) {
        rival->position = c.position;
        rival->assistBudget = c.budget;
        rival->assistClass = c.assistClass;
        EXPECT_EQ(rival->getTopSpeed(false), Human::calcTopSpeed(c.value, 100))
            << "place " << c.position << " class " << c.assistClass;
    }
    EXPECT_EQ(player->getPositionGap(), 0);
    player->team = 5;
    rival->position = 2;
    EXPECT_EQ(rival->getPositionGap(), 3) << "no car of the player: its place + 1";
}

TEST_F(RacerValuesTest, ARivalTakesOnlyThePartsMeantForRivals) {
    struct Case {
        int team;
        int speedGain;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
        auto* car = new Car(c.team, 1, 0);
        car->params = g().carBodies.get(1)->params;
        car->params.at(12) = 0;
        car->durability = 300;
        car->parts = {{0, 0, 0, 100, 1}, {1, 0, 0, 100, 1}};
        Human* h = g().createFigure(Human::CAR_FIGURE, 1);
        h->team = c.team;
        h->setCar(car);
        const int speedPart = car->sumPartsParams()[0];
        const int brakePart = car->sumPartsParams()[9];
        ASSERT_GT(speedPart, 0);
        ASSERT_GT(brakePart, 0);
        EXPECT_EQ(h->params[0], 100 + c.speedGain * speedPart) << "team " << c.team;
        EXPECT_EQ(h->params[10], 60 + brakePart) << "team " << c.team;
        EXPECT_EQ(h->params[12], 1) << "a road parameter is 1 at least";
        EXPECT_EQ(h->car, car);
        EXPECT_EQ(h->topSpeed, h->getTopSpeed(false));
        EXPECT_EQ(h->condition, 300);
    }
}

TEST_F(RacerValuesTest, CornerSpeedsComeFromTheArcsAndTheBrakingBetweenThem) {
    Map& map = useCourse(diamond());
    Human* h = racer(1);
    h->computeCornerSpeeds();
    ASSERT_EQ(h->cornerSpeeds.size(), static_cast<size_t>(map.courseNodes.length));
    const float c = Human::calcCornering(100, 100);
    const int n = map.courseNodes.length;
    for (int i = 0; i < n; ++i) {
        const auto* corner = dynamic_cast<CornerNode*>(map.courseNodes.get(i));
        if (corner == nullptr) {
            EXPECT_EQ(h->cornerSpeeds[static_cast<size_t>(i)], 0.0f) << "straight " << i;
            continue;
        }
        const float own = Human::cornerSpeed(corner->arcRadius, c);
        const float next =
            Human::cornerSpeed(dynamic_cast<CornerNode*>(map.courseNodes.get((i + 2) % n))->arcRadius, c);
        if (next >= own) {
            EXPECT_EQ(h->cornerSpeeds[static_cast<size_t>(i)], own)
                << "corner " << i << " keeps its arc's speed";
        } else {
            EXPECT_LE(h->cornerSpeeds[static_cast<size_t>(i)], own) << "corner " << i;
            EXPECT_GE(h->cornerSpeeds[static_cast<size_t>(i)], next - 0.2f) << "corner " << i;
        }
    }
    EXPECT_EQ(h->auraCornerSpeeds, std::vector<float>(h->cornerSpeeds.size(), 0.0f))
        << "a rival whose driver holds no aura";
    h->driver = 3;
    g().characters.get(3)->aura = 1;
    h->computeCornerSpeeds();
    EXPECT_GT(h->auraCornerSpeeds[1], h->cornerSpeeds[1]);
}

TEST_F(RacerValuesTest, AFasterCornerBeforeASlowOneBrakesInTime) {
    Map& map = useCourse(diamond());
    // Corner 3 (node 5) gets a tight arc: the corner before it (node 3) must
    // be left slowly enough to brake down to it over the straight between.
    auto* slow = dynamic_cast<CornerNode*>(map.courseNodes.get(5));
    slow->arcRadius = 20;
    Human* h = racer(1);
    // A brake this weak needs more than the straight to slow down.
    h->params.at(10) = 1;
    h->computeCornerSpeeds();
    const float c = Human::calcCornering(100, 100);
    const float own = Human::cornerSpeed(dynamic_cast<CornerNode*>(map.courseNodes.get(3))->arcRadius, c);
    const float next = Human::cornerSpeed(20, c);
    EXPECT_LT(h->cornerSpeeds[3], own);
    EXPECT_GT(h->cornerSpeeds[3], next);

    // Without a brake the search would never end: the corner takes the
    // slower speed.
    h->params.at(10) = 0;
    h->computeCornerSpeeds();
    EXPECT_EQ(h->cornerSpeeds[3], next);
}
