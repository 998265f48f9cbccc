/*
 * Drives the room one step at a time: a test writes the game state it needs, calls roomStep
 * directly and compares the state afterwards. A step adds 432 to the clock in date(3) and a week
 * holds 86,400, so 200 steps make a week and a test can place itself at an exact step by writing
 * the date. Because no frame runs around a direct call, keys have to be latched by hand, while the
 * tests that use press go through whole frames and show the room first.
 */
#include <string>
#include <vector>

#include "RoomFixture.h"

namespace {

class RoomStepTest : public RoomTest {
  protected:
    Group* group0() { return g().groups.get(0); }
    Character* ace() { return g().characters.get(0); }
    // Latches the key without running a frame, so that the next direct roomStep sees it as
    // pressed.
    void tap(int mask) {
        canvas()->tapKey(mask);
        canvas()->updateKeys();
    }
};

TEST_F(RoomStepTest, NothingMovesUntilTheOpeningEventHasRun) {
    // A run count of 0 makes the room treat event 100 as still to come; the first step is spent on
    // running it and leaves the clock at 0.
    g().eventRunCounts.at(100) = 0;
    setDate(0, 3, 0, 0);
    room->roomStep(0);
    EXPECT_EQ(runs(100), 1);
    EXPECT_EQ(date(3), 0) << "no time passed in the step that ran it";
    room->roomStep(0);
    EXPECT_EQ(date(3), 432);
}

TEST_F(RoomStepTest, TheLastStepOfMarchOfTheFourteenthYearEndsTheGameOnce) {
    showRoom();
    // A free, affordable driver and no driver in the team: the applicant
    // stage near the end of the step would make him an applicant.
    group0()->driverId = -1;
    Character* bee = g().characters.get(1);
    bee->state = 1;
    bee->team = -1;
    bee->marketWeeks = -1;
    // Two steps before the week is full: 85,536 + 432 = 85,968, and one more step would reach
    // 86,400. The ending belongs to the step that arrives at 85,968.
    setDate(13, 2, 3, 85536);
    room->roomStep(0);
    EXPECT_EQ(date(3), 85968);
    EXPECT_EQ(date(GameInt::GAME_CLEARED), 1);
    EXPECT_EQ(g().settingsRecord.ints.at(11), 1);
    EXPECT_EQ(runs(101), 1);
    EXPECT_NE(screenOfMode(14), nullptr);
    EXPECT_FALSE(bee->isApplicant()) << "the later stages of the step did not run";

    // This step completes the week and moves the date on, so the date is written back to replay
    // the same step with the game already cleared.
    room->roomStep(0);
    setDate(13, 2, 3, 85536);
    g().gameRecord->ints.at(GameInt::GAME_CLEARED) = 1;
    room->roomStep(0);
    EXPECT_EQ(runs(101), 1) << "never again";
    // With the ending skipped, the step reaches its applicant stage, which shows that the driver
    // was eligible the first time too.
    EXPECT_TRUE(bee->isApplicant());
}

TEST_F(RoomStepTest, DriversRecoverStaminaOnEverySixthStep) {
    ace()->stamina = 0;
    // The cycle counts 1 to 5 and wraps to 0; stamina rises in the step that wraps it.
    date(GameInt::WEEK_CYCLE) = 0;
    std::vector<int> ticks;
    for (int i = 0; i < 6; ++i) {
        room->roomStep(0);
        ticks.push_back(date(GameInt::WEEK_CYCLE));
        if (i < 5) { EXPECT_EQ(ace()->stamina, 0); }
    }
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(ace()->stamina, 1);
}

TEST_F(RoomStepTest, AMarkOfTwentyFramesIsGoneAfterTwentyRoomSteps) {
    Human* figure = g().createFigure(Human::PERSON, 0);
    figure->showMark(2, 20);
    for (int i = 0; i < 19; ++i)
        room->roomStep(0);
    EXPECT_EQ(figure->markKind, 2) << "still shown after 19 steps";
    EXPECT_EQ(figure->markElapsed, 19);
    room->roomStep(0);
    EXPECT_EQ(figure->markKind, -1);
}

TEST_F(RoomStepTest, APanelValueClimbsByAFifthOfTheDistanceAndDropsAtOnce) {
    auto* car = new Car(1, 0, 0);
    g().cars.set(0, car);
    group0()->setCar(car);
    // Solves for the raw parameter that makes getParam return 200, whatever the car adds to it:
    // the old raw value plus the missing difference.
    car->params.at(0) = 200 - car->getParam(0) + car->params.at(0);
    ASSERT_EQ(car->getParam(0), 200);
    RoomScreen::GroupPanel& panel = room->groupPanel(0);
    panel.values[0] = 100;
    panel.changes[0] = 7;
    panel.timers[0] = 0;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        room->roomStep(0);
        shown.push_back(panel.values[0]);
    }
    // The gain is a fifth of the remaining distance in whole numbers: 100/5 = 20, 80/5 = 16, 64/5
    // = 12, 52/5 = 10, 42/5 = 8.
    EXPECT_EQ(shown, (std::vector<int>{120, 136, 148, 158, 166}));
    for (int i = 0; i < 15; ++i)
        room->roomStep(0);
    EXPECT_EQ(panel.changes[0], 7) << "still shown 20 steps later";
    room->roomStep(0);
    EXPECT_EQ(panel.changes[0], 0);

    car->params.at(0) -= 150;
    room->roomStep(0);
    EXPECT_EQ(panel.values[0], 50);
}

TEST_F(RoomStepTest, TheChampionshipPanelWrapsItsRowsAndIgnoresKeysWithoutRows) {
    load("entries.txt", {EntryRow{.races = "0,1,3,0,0&0,2,3,0,0&0,3,3,0,0&0,4,3,0,0&0,5,3,0,0"}.line()});
    date(GameInt::SINGLE_ENTRY_ID) = 0;
    room->setState(1);
    struct Case {
        int from;
        int key;
        int to;
    };
    for (const Case& c : {Case{0, KeyState::kLeft, 4}, Case{4, KeyState::kRight, 0}, Case{2, KeyState::kUp, 1},
                          Case{2, KeyState::kDown, 3}}) {
        room->selectedRace = c.from;
        room->mapOffsetX = 9;
        tap(c.key);
        room->roomStep(0);
        canvas()->releaseKey(c.key);
        EXPECT_EQ(room->selectedRace, c.to) << "from " << c.from;
        EXPECT_EQ(room->mapOffsetX, 0) << "offsets reset with the row";
    }

    // Without rows there is no index to wrap to and no race to open, so both keys pressed together
    // must leave the selection and the stack alone.
    g().entries.get(0)->races.clear();
    room->selectedRace = 0;
    tap(KeyState::kRight | KeyState::kSelect);
    room->roomStep(0);
    EXPECT_EQ(room->selectedRace, 0);
    EXPECT_EQ(room->childForm, nullptr);
    EXPECT_EQ(screenOfMode(19), nullptr);
}

TEST_F(RoomStepTest, WithoutGroupsTheSelectionKeysDoNothing) {
    showRoom();
    g().groups = Ary<Group>(0);
    press(KeyState::kLeft);
    press(KeyState::kRight);
    EXPECT_EQ(room->selectedGroup, 0);
    EXPECT_EQ(top(), room);
}

TEST_F(RoomStepTest, TheGarageExpansionExpandsInItsTenthStepAndEndsInItsTwentieth) {
    room->startGarageExpansion();
    const int level = date(GameInt::GARAGE_LEVEL);
    for (int i = 1; i <= 20; ++i) {
        room->roomStep(0);
        if (i == 9) {
            EXPECT_EQ(date(GameInt::GARAGE_LEVEL), level);
        }
        if (i == 10) {
            EXPECT_EQ(date(GameInt::GARAGE_LEVEL), level + 1);
        }
        if (i == 19) { EXPECT_EQ(room->state, 3); }
    }
    EXPECT_EQ(room->state, 0);
    EXPECT_EQ(runs(191), 1) << "the first expansion of the game";
    EXPECT_EQ(date(GameInt::LEAGUE), 1);
}

TEST_F(RoomStepTest, TheRoomValueKeysSelectAGroupAndARaceRow) {
    // A non-zero age makes the reset visible, since group 0 may be the selected one already.
    room->selectionAge = 50;
    room->setValue(0x20001, 0);
    EXPECT_EQ(room->selectedGroup, 0);
    EXPECT_EQ(room->selectionAge, 0);
    room->setValue(0x120005, 3);
    EXPECT_EQ(room->selectedRace, 3);
}

} // namespace
