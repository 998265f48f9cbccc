#include <vector>

#include "RoomFixture.h"

namespace {

class RoomWorkTest : public RoomTest {
  protected:
    // Group 0 developing a new car: work 2,000 done up to progress.
    Car* developing(int progress) {
        Car* car = carAtWork(Group::DEVELOP_CAR, 2000, Car::UNDER_DEVELOPMENT);
        g().groups.get(0)->progress = progress;
        return car;
    }
    int forecasts() { return runs(167) + runs(168) + runs(169); }
};

TEST_F(RoomWorkTest, TheHalfTimeForecastComesInTheOneStepThatReachesHalfTheWork) {
    developing(998);
    room->roomStep(0);
    EXPECT_EQ(forecasts(), 0) << "progress 999";
    room->roomStep(0);
    EXPECT_EQ(forecasts(), 1) << "progress 1,000";
    room->roomStep(0);
    EXPECT_EQ(forecasts(), 1);
}

TEST_F(RoomWorkTest, AGainLandsOffTheBeatOnlyInTheLastStepsAndShowsInItsColumn) {
    Car* car = developing(1000);
    Group* group = g().groups.get(0);
    Human* worker = g().findPersonFigure(group->driverId);
    if (worker == nullptr) worker = g().createFigure(0, group->driverId);
    worker->motionFrame = 0; // not on the beat
    group->schedule.addElement(new NumArray<int>(std::vector<int>{1, 5, 7, 0}));
    const int before = car->params.at(5);
    room->roomStep(0);
    EXPECT_EQ(car->params.at(5), before) << "waits for the beat";
    group->progress = 1995;
    room->roomStep(0);
    EXPECT_EQ(car->params.at(5), before + 7) << "within the last 10 steps at once";
    EXPECT_EQ(group->schedule.size(), 0);
    EXPECT_EQ(room->groupPanel(0).changes[0], 7) << "a parameter other than 1 and 2 shows in column 0";
}

} // namespace
