// The sub-screens the room opens, with the fields their screens read.
#include "RoomFixture.h"
#include "core/Integer.h"

namespace {

// Makes the room open its sub-screens by a key, a date change or the end of a group's work, and
// checks which SubForm fields carry the group, the entry, the slots or the table place. Most tests
// find the screen by its mode number among the forms above the room.
class RoomOpenersTest : public RoomTest {
  protected:
    void tap(int mask) {
        // The tests call the room's update or roomStep directly after a tap, so the key state is
        // refreshed here.
        canvas()->tapKey(mask);
        canvas()->updateKeys();
    }
    // A second, empty group, so that a group index of 1 tells itself apart.
    void addSecondGroup() {
        Ary<Group> two(2);
        two.set(0, g().groups.get(0));
        two.set(1, new Group(1));
        g().groups = two;
    }
};

TEST_F(RoomOpenersTest, TheGroupScreenGetsTheGroupInSubIndex) {
    addSecondGroup();
    showRoom();
    room->selectedGroup = 1;
    tap(KeyState::kSelect);
    room->update();
    auto* screen = dynamic_cast<SubForm*>(room->childForm);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode, 43);
    EXPECT_EQ(screen->subIndex, 1);
}

TEST_F(RoomOpenersTest, TheRaceScheduleGetsTheEntryTheGroupAndTheRaceRow) {
    addSecondGroup();
    load("entries.txt", {EntryRow{.races = "0,1,3,0,0&0,2,3,0,0&0,3,3,0,0"}.line()});
    date(GameInt::SINGLE_ENTRY_ID) = 0;
    showRoom();
    room->setState(1);
    room->selectedGroup = 1;
    // Entry 0, group 1 and row 2 are all different, so two swapped fields would show.
    room->selectedRace = 2;
    tap(KeyState::kSelect);
    room->roomStep(0);
    SubForm* screen = screenOfMode(19);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->targetIndex, 0) << "the entry";
    EXPECT_EQ(screen->subIndex, 1) << "the group";
    EXPECT_EQ(screen->tab, 2) << "the race row";
    EXPECT_EQ(screen->values, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoomOpenersTest, TheHalfYearSponsorPaymentGetsItsHalfInTargetIndex) {
    // One contracted sponsor is enough for the payment screen to open at both half-years.
    g().contractedSponsors.addElement(new Integer(0));
    showRoom();
    const struct {
        int month;
        int half;
    } cases[] = {{5, 0}, {11, 1}}; // into July, into January
    for (const auto& c : cases) {
        setDate(0, c.month, 3, 85968);
        room->advanceTime(432);
        SubForm* screen = screenOfMode(66);
        ASSERT_NE(screen, nullptr) << c.month;
        EXPECT_EQ(screen->targetIndex, c.half) << c.month;
        // The screen is closed so that the lookup by mode in the next case cannot find this one
        // again.
        forms()->closeForm(screen);
        frame();
    }
}

TEST_F(RoomOpenersTest, ThePartsFittingResultGetsTheFittedSlotsInTabScrollTops) {
    Car* car = carAtWork(Group::SET_UP_PARTS, 1, Car::SETTING_UP);
    // Slot 1 holds no part (-1) and slot 2 already has its last value at 1, so of the four only
    // slots 0 and 3 are reported.
    car->parts = {{0, 0, 0, 100, 0}, {-1, 0, 0, 0, 0}, {0, 0, 0, 100, 1}, {0, 0, 0, 100, 0}};
    Group* group = g().groups.get(0);
    // Progress 1 equals the work of 1 passed to carAtWork, so no work is left when the room steps.
    group->progress = 1;
    group->taskStage = 0; // its finishing frames run out in this step
    showRoom();
    room->roomStep(0);
    SubForm* screen = screenOfMode(69);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->targetIndex, 0) << "the group";
    EXPECT_EQ(screen->tabScrollTops, (std::vector<int>{0, 3})) << "the slots whose fitting just finished";
    EXPECT_TRUE(screen->values.empty());
}

TEST_F(RoomOpenersTest, TheMachineResultGetsItsGroupInTargetIndex) {
    addSecondGroup();
    Car* car = new Car(1, 0, 0);
    g().cars.set(0, car);
    Group* group = g().groups.get(1);
    // Group 1 was created empty, so it takes over the driver id of group 0.
    group->driverId = g().groups.get(0)->driverId;
    group->setCar(car);
    group->startTask(Group::DEVELOP_CAR, 1);
    car->setState(Car::UNDER_DEVELOPMENT);
    group->schedule.removeAllElements();
    group->progress = 1;
    group->taskStage = 0;
    showRoom();
    room->roomStep(0);
    SubForm* screen = screenOfMode(68);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->targetIndex, 1) << "the group";
    EXPECT_EQ(car->state, Car::READY) << "the car is finished before its result shows";
}

// The improvement results read the part's and the body's place in its
// table, which is not always its id.
TEST_F(RoomOpenersTest, TheImprovementResultsGetTheTablePlaceOfWhatWasImproved) {
    Group* group = g().groups.get(0);
    const struct {
        int task, mode;
    } cases[] = {{Group::DEVELOP_PART, 70}, {Group::DESIGN_BODY, 71}};
    for (const auto& c : cases) {
        PartsData* part = g().parts.get(0);
        CarData* body = g().carBodies.get(1);
        // The ids are moved away from the table places: id 7 for the part at place 0, id 9 for the
        // body at place 1. A screen given the id would hold 7 or 9 where 0 or 1 is expected below.
        part->id = 7;
        body->id = 9;
        group->partIndex = 0;
        group->bodyIndex = 1;
        group->driveType = 2; // the body's parameter improved
        group->startTask(c.task, 1);
        group->progress = 1;
        group->taskStage = 0;
        showRoom();
        room->roomStep(0);
        SubForm* screen = screenOfMode(c.mode);
        ASSERT_NE(screen, nullptr) << c.mode;
        EXPECT_EQ(screen->targetIndex, 0) << c.mode << ": the group";
        EXPECT_EQ(screen->targetIndex2, c.mode == 70 ? 0 : 1) << c.mode << ": the table place";
        if (c.mode == 71) EXPECT_EQ(screen->targetIndex3, 2) << "the parameter";
        forms()->closeForm(screen);
        frame();
        // Puts the ids back in line with the table places, 0 for the part and 1 for the body.
        part->id = 0;
        body->id = 1;
    }
}

} // namespace
