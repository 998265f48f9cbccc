// The work and level-up results: what their set-ups build and apply, how
// their rows count up and how they are dismissed.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "core/NumArray.h"
#include "game/data/TableRows.h"

namespace {

// Checks the result screens, SubForm modes 68 to 72, by giving a new game small known values,
// opening a screen over a probe and stepping it frame by frame. The game's events are emptied
// after it starts, so that the counts from runs() belong to the test. Index fields and lists are
// filled in before the screen opens, because the opening already runs the first update, where the
// body and level-up results apply their gains. After the rows have counted up, select closes the
// screen and results holds what it handed back.
class ResultScreensTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        startGame();
        emptyEvents();
    }

    // Group 0's car in slot 0, as its development left it: its own values.
    Car* developedCar(int speed, int acceleration, int cornering) {
        auto* car = new Car(5, 0, 0);
        car->params[0] = speed;
        car->params[1] = acceleration;
        car->params[2] = cornering;
        game().cars.set(0, car);
        game().groups.get(0)->setCar(car);
        return car;
    }
    // The screen opened over a probe, after its first update.
    SubForm* open(SubForm* screen) {
        opener(screen);
        return screen;
    }
    // Updates until every row of the work result is shown.
    void countUp(SubForm* screen) {
        // The limit of 400 frames makes a screen that stops counting fail the checks that follow
        // instead of hanging the test.
        for (int i = 0; i < 400 && screen->cursor < static_cast<int>(screen->values.size()); ++i)
            frame();
    }
    void dismiss() {
        press(KeyState::kSelect);
        frame();
    }
};

TEST_F(ResultScreensTest, TheMachineResultPausesThenCountsEachRowInFifths) {
    CarData* body = game().carBodies.get(0);
    developedCar(12, 0, -3);
    auto* result = new SubForm(68);
    result->targetIndex = 0;
    opener(result);
    // The first number is the sum of the car's three values, 12 + 0 - 3 = 9; the second sums the
    // design over the same three parameters.
    EXPECT_EQ(result->tabCursors, (std::vector<int>{9, 3 * body->getParam(0, 0)}))
        << "the car's own values against the design";
    // The opening frame ran the first update.
    int update = 1;
    int firstStep = 0;
    std::vector<int> steps;
    // Frames in which row 0 stands still add to update but record no step. That covers the pause
    // before it starts and the time the later rows take.
    for (int last = 0; result->cursor < 3 && update < 60;) {
        frame();
        ++update;
        if (result->values[0] == last) continue;
        if (firstStep == 0) firstStep = update;
        steps.push_back(result->values[0] - last);
        last = result->values[0];
    }
    EXPECT_EQ(firstStep, 10);
    // A step is a fifth of the remaining gap, rounded down but at least 1: 12 / 5 = 2, 10 / 5 = 2,
    // 8 / 5 = 1, and so on down to a gap of 1.
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 1, 1, 1, 1, 1, 1, 1, 1})) << "a gap of 12 closes in fifths";
    EXPECT_EQ(result->values, (std::vector<int>{12, 0, -3})) << "a negative target is reached too";
    EXPECT_EQ(result->cursor, 3);
    dismiss();
    // The -3 does not replace the mark of 0, since a best mark moves only upwards.
    EXPECT_EQ(body->bestMarks, (std::vector<int>{12, 0, 0})) << "the new bests";
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(ResultScreensTest, TheCommentaryFollowsTheResultAgainstTheDesign) {
    developedCar(0, 0, 0);
    // The cases sit on both sides of the limits at 85, 100 and 115 percent of the design. A design
    // of 0 leaves no ratio to take and gets the event of an exact match.
    const struct {
        int achieved, design, event;
    } cases[] = {{84, 100, 175},  {85, 100, 174},  {99, 100, 174},  {100, 100, 173},
                 {101, 100, 172}, {115, 100, 172}, {116, 100, 171}, {5, 0, 173}};
    for (const auto& c : cases) {
        auto* result = new SubForm(68);
        result->targetIndex = 0;
        open(result);
        countUp(result);
        // The pair is replaced after the count-up, so the event has to be chosen from it at the
        // dismissal and not at the opening.
        result->tabCursors = {c.achieved, c.design};
        // Several cases share an event and the counts carry on through the loop, so the check is
        // on the increase.
        const int before = runs(c.event);
        dismiss();
        EXPECT_EQ(runs(c.event), before + 1) << c.achieved << " of " << c.design;
    }
}

TEST_F(ResultScreensTest, TheFittingResultCountsTheFittedSlotsAgainstAHundred) {
    Car* car = developedCar(10, 10, 10);
    // Slot 1 holds part -1, an empty slot; slots 0 and 2 hold part 0 with fits of 80 and 120
    // percent.
    car->parts = {{0, 0, 0, 80, 1}, {-1, 0, 0, 0, 0}, {0, 0, 0, 120, 1}};
    auto* result = new SubForm(69);
    result->targetIndex = 0;
    result->tabScrollTops = {0, 2};
    open(result);
    EXPECT_EQ(result->values, (std::vector<int>{0, 0}));
    // Two fitted slots reach 80 + 120 = 200 against a design of 2 * 100.
    EXPECT_EQ(result->tabCursors, (std::vector<int>{200, 200}));
    countUp(result);
    EXPECT_EQ(result->values, (std::vector<int>{80, 120}));
    dismiss();
    EXPECT_EQ(runs(173), 1) << "exactly the design";
    // The part keeps its best single fit, 120, not the average of 100.
    EXPECT_EQ(game().parts.get(0)->bestFitPercent, 120);

    auto* none = new SubForm(69);
    none->targetIndex = 0;
    open(none);
    EXPECT_EQ(none->tabCursors, (std::vector<int>{0, 0})) << "no slot fitted";
    frames(10);
    dismiss();
    EXPECT_EQ(runs(173), 2) << "nothing to measure counts as the design";
}

TEST_F(ResultScreensTest, ThePartResultListsTheParametersThatAreNotZero) {
    load("parts.txt", {PartRow{.paramRows = "0,10,5,0&3,0,10,0&5,0,0,0", .flags = 1}.line()});
    game().resetTables();
    PartsData* part = game().parts.get(0);
    part->upgradeLevel = 1;
    auto* result = new SubForm(70);
    result->targetIndex = 0;
    result->targetIndex2 = 0;
    open(result);
    // A row holds the parameter, its old value and its new one. Parameter 3 also starts from 0 but
    // is listed, because the improvement raises it.
    ASSERT_EQ(result->rows.size(), 2u) << "parameter 5 stays 0 and is left out";
    EXPECT_EQ(result->rows[0][0], 0);
    EXPECT_EQ(result->rows[1][0], 3);
    EXPECT_EQ(result->rows[1][1], 0) << "raised from 0";
    EXPECT_GT(result->rows[1][2], 0);
    EXPECT_EQ(runs(261), 1);
    frames(80);
    dismiss();
    auto* again = new SubForm(70);
    again->targetIndex2 = 0;
    open(again);
    EXPECT_EQ(runs(261), 1) << "the first improvement's event runs once";
}

TEST_F(ResultScreensTest, TheBodyResultRaisesTheBodyAndItsCarsOnce) {
    CarData* body = game().carBodies.get(0);
    body->upgradeLevels[1] = 1; // the level the improvement reached
    body->lastUpgradeExtra = 3;
    const int gain = body->getUpgradeGain(1, 1) + 3;
    auto* onBody = new Car(1, 0, 0);
    auto* other = new Car(2, 1, 0);
    onBody->params[1] = 40;
    other->params[1] = 40;
    // Slot 1 of the three stays empty, so the walk over the cars has to step past a gap to reach
    // slot 2.
    Ary<Car> cars(3);
    cars.set(0, onBody);
    cars.set(2, other);
    game().cars = cars;
    // Read before the opening, since the first update already adds the gain.
    const int before = body->params[1];
    auto* result = new SubForm(71);
    result->targetIndex = 0;
    result->targetIndex2 = 0;
    result->targetIndex3 = 1;
    open(result);
    EXPECT_EQ(body->params[1], before + gain);
    EXPECT_EQ(onBody->params[1], 40 + gain);
    EXPECT_EQ(other->params[1], 40) << "a car of another body";
    // Unlike the part result, this one lists the four parameters in order even where nothing
    // changed.
    ASSERT_EQ(result->rows.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result->rows[static_cast<size_t>(i)][0], i);
    EXPECT_EQ(result->rows[1][1], before);
    EXPECT_EQ(result->rows[1][2], before + gain);
    // The press is seen by the update after the frame that latches it.
    while (result->animStep < 73)
        frame();
    // This press must leave the screen standing; the dismissal one frame later closes it.
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm(), result) << "not before its 76th update";
    frame();
    dismiss();
    EXPECT_EQ(body->lastUpgradeExtra, 0);
    EXPECT_EQ(body->params[1], before + gain) << "applied once";
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(ResultScreensTest, TheLevelUpsNeedADismissalEachAndClearTheirExperience) {
    load("parts.txt",
         {PartRow{.paramRows = "0,10,5,5&6,0,0,0", .flags = 1}.line(), PartRow{.flags = 1}.line()});
    game().resetTables();
    CarData* body = game().carBodies.get(0);
    body->expLevel = 1;
    body->expPoints = 50;
    game().parts.get(0)->expLevel = 1;
    game().parts.get(0)->expPoints = 60;
    game().parts.get(1)->expLevel = 1;
    game().parts.get(1)->expPoints = 70;
    const int speed = body->params[0];
    auto* result = new SubForm(72);
    result->targetIndex = 0;
    // Each entry names a kind and an index: {0, 0, 3} is body 0, {1, 0} and {1, 1} are parts 0 and
    // 1.
    result->rows = {{0, 0, 3}, {1, 0}, {1, 1}};
    // The same entries are handed over as objects of three numbers, with 0 for a missing third.
    for (const auto& row : result->rows)
        result->objects.addElement(new NumArray<int>(3, row[0], row[1], row.size() > 2 ? row[2] : 0));
    open(result);
    ASSERT_EQ(result->objects2.size(), 3);
    EXPECT_EQ(body->params[0], speed + body->getLevelGains(1)[0]) << "the level's gains applied";
    auto* bodyRows = dynamic_cast<Ary<NumArray<int>>*>(result->objects2.elementAt(0));
    auto* partRows = dynamic_cast<Ary<NumArray<int>>*>(result->objects2.elementAt(1));
    ASSERT_NE(bodyRows, nullptr);
    ASSERT_NE(partRows, nullptr);
    EXPECT_EQ(bodyRows->length, 4);
    EXPECT_EQ(partRows->length, 1) << "parameter 6 stays 0";

    // One screen serves the three level-ups in turn, so it has to be on top again before each
    // dismissal.
    for (int shown = 0; shown < 3; ++shown) {
        EXPECT_EQ(topSubForm(), result) << shown;
        frames(80);
        dismiss();
    }
    EXPECT_EQ(body->expPoints, 0);
    EXPECT_EQ(game().parts.get(0)->expPoints, 0);
    EXPECT_EQ(game().parts.get(1)->expPoints, 0);
    EXPECT_EQ(results, std::vector<int>{-1}) << "closed after the third";

    open(new SubForm(72));
    frame();
    EXPECT_EQ(results, (std::vector<int>{-1, -1})) << "an empty list closes at once";
}

} // namespace
