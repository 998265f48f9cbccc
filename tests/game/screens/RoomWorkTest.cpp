#include <vector>

#include "RoomFixture.h"
#include "engine/app/KeyState.h"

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

// A new team builds its first car from the garage: an empty slot, a body,
// a drive and the group; the room's work finishes it and its result is
// answered.
TEST_F(RoomWorkTest, ANewTeamDevelopsItsFirstCarFromTheGarage) {
    showRoom();
    cash() = 1000000;
    ASSERT_EQ(g().cars.get(0), nullptr) << "a new team's garage is empty";
    auto onTop = [this](int mode) {
        for (int i = 0; i < 40; ++i) {
            auto* s = dynamic_cast<SubForm*>(top());
            // Its first update has run: the press that follows is its own.
            if (s != nullptr && s->mode == mode && s->frameCount > 0) return s;
            frame();
        }
        return static_cast<SubForm*>(nullptr);
    };
    room->openForm(new SubForm(54));
    ASSERT_NE(onTop(54), nullptr);
    press(KeyState::kSelect);
    SubForm* development = onTop(31);
    ASSERT_NE(development, nullptr) << "the empty slot starts a new car";
    frame();
    press(KeyState::kSelect); // the body
    press(KeyState::kSelect); // the drive
    ASSERT_NE(onTop(47), nullptr) << "then the group";
    press(KeyState::kSelect);
    for (int i = 0; i < 10 && top() != room; ++i)
        frame();
    ASSERT_EQ(top(), room);
    Car* car = g().cars.get(0);
    ASSERT_NE(car, nullptr);
    Group* group = g().groups.get(0);
    EXPECT_EQ(car->state, Car::UNDER_DEVELOPMENT);
    EXPECT_EQ(group->task, Group::DEVELOP_CAR);
    EXPECT_LT(cash(), 1000000) << "the development is paid";

    // The weeks of work, all but the last step.
    group->schedule.removeAllElements();
    group->progress = group->work - 1;
    SubForm* result = onTop(68);
    ASSERT_NE(result, nullptr) << "the development result";
    EXPECT_EQ(car->state, Car::READY);
    for (int i = 0; i < 200 && result->cursor < 3; ++i)
        frame();
    press(KeyState::kSelect);
    for (int i = 0; i < 10 && top() != room; ++i)
        frame();
    EXPECT_EQ(top(), room) << "answered";
    EXPECT_EQ(runs(171) + runs(172) + runs(173) + runs(174) + runs(175), 1) << "one commentary";
}

} // namespace
