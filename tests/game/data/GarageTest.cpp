/*
 * Checks how the garage grows and how its cars pass between places and groups. expandGarage raises
 * the level and enlarges the tables, startCarDevelopment puts a new car in a place and hands it to
 * a group, and startPartSetup gives an existing car to a group. Cars and groups refer to each
 * other, so much of the checking is that no other group keeps a car that was replaced or taken
 * over.
 */
#include "ScriptFixture.h"

#include <algorithm>

// Two car bodies "Body" (rank 0) and "Van" (rank 2), the drive type "FR" and
// a group of one mechanic with Tech 100; the player's colour is 7.
class GarageTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Event 260 adds 1 to the money and 248 would add 1000, so the money alone shows which of
        // them ran.
        events({{"248", "0,1000"}, {"260", "0,1"}});
        load("teams.txt", {TeamRow{.colour = 7}.line()});
        load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.name = "Van", .rank = 2}.line()});
        load("drives.txt", {DriveRow{}.line()});
        load("charas.txt", {PersonRow{.skills = "50,0,50,0,50,0,50,0,100,0,50,0,80", .flags = 8}.line()});
        load("partsType.txt", {PartTypeRow{}.line()});
        load("parts.txt", fullRows("parts.txt", 3));
        for (Character* p : g().characters.data) {
            p->reset();
        }
        addGroups(2)->addMember(g().characters.get(0));
        g().cars = Ary<Car>(2);
    }

    // Looks for one recorded hook call by its whole text; neither order nor number of calls
    // matters.
    bool called(const std::string& line)
    {
        return std::find(hooks.calls.begin(), hooks.calls.end(), line) != hooks.calls.end();
    }
};

TEST_F(GarageTest, EachLevelBringsItsDesignAndTwoCarPlaces)
{
    // Leaves a single group in place of the two from SetUp, so that the step to two groups can be
    // seen.
    addGroups(1)->members.addElement(new Integer(0));
    Car* car = new Car(0, 0, 0);
    g().cars.set(0, car);
    hooks.packs["design1"] = roomDesign({{100, 50}, {160, 80}});
    g().expandGarage();
    EXPECT_EQ(g().gameRecord->ints[GameInt::GARAGE_LEVEL], 1);
    EXPECT_TRUE(called("open pack design design1"));
    ASSERT_EQ(g().groups.length, 2);
    EXPECT_EQ(g().groups.get(1)->index, 1);
    EXPECT_EQ(g().groups.get(1)->getMemberCount(), 0);
    ASSERT_EQ(g().cars.length, 4);
    // The table grows from two places to four, and the car keeps both its place and its address.
    EXPECT_EQ(g().cars.get(0), car);
    EXPECT_EQ(g().cars.get(3), nullptr);
    ASSERT_NE(g().findPersonFigure(0), nullptr) << "the groups are laid out in the new design";
    EXPECT_EQ(g().findPersonFigure(0)->group, 0);
    EXPECT_EQ(g().findPersonFigure(0)->x, 100 - 1 + 24) << "one idle mechanic stands at side 1";

    // The second level again brings two car places, 4 to 6, but the number of groups stays at two.
    g().expandGarage();
    EXPECT_EQ(g().gameRecord->ints[GameInt::GARAGE_LEVEL], 2);
    EXPECT_TRUE(called("open pack design design2"));
    EXPECT_EQ(g().groups.length, 2);
    EXPECT_EQ(g().cars.length, 6);
}

TEST_F(GarageTest, ANewCarIsMadeForItsPlaceAndItsGroup)
{
    // One below the largest int: the car takes this serial and the counter goes on at 0 instead of
    // 2147483647.
    g().gameRecord->ints[GameInt::NEXT_CAR_SERIAL] = 2147483646;
    // The arguments are the car place, the group, the body and the drive type.
    Car* car = g().startCarDevelopment(1, 0, 0, 0);
    EXPECT_EQ(g().cars.get(1), car);
    EXPECT_EQ(car->serial, 2147483646);
    EXPECT_EQ(g().gameRecord->ints[GameInt::NEXT_CAR_SERIAL], 0);
    EXPECT_EQ(car->name.text, "Body FR1") << "named in the player's language";
    EXPECT_EQ(car->paint, 7);
    EXPECT_EQ(car->state, Car::UNDER_DEVELOPMENT);
    // Two weeks of 86,400 ticks at 432 ticks a unit.
    EXPECT_EQ(car->work, 400);
    // The developed parameters start low; the others come from the body.
    EXPECT_EQ(car->params[0], 20);
    EXPECT_EQ(car->params[3], 20);
    EXPECT_EQ(car->params[6], 100);
    EXPECT_EQ(car->params[14], 3990);
    EXPECT_EQ(car->durability, 20);
    // A first field of -1 marks a place with no part fitted.
    EXPECT_EQ(car->parts, (std::vector<std::vector<int>>(2, {-1, 0, 0, 0, 0})));
    Group* group = g().groups.get(0);
    EXPECT_EQ(group->car, car);
    EXPECT_EQ(group->task, Group::DEVELOP_CAR);
    EXPECT_EQ(group->work, 400);
    EXPECT_GT(group->schedule.size(), 0);
    // The best forecast marks event 248 as seen without running it.
    EXPECT_EQ(g().eventRunCounts[248], 1);
    EXPECT_EQ(money(), 5000);

    // The third car of the game runs event 260, once.
    g().startCarDevelopment(0, 1, 1, 0);
    // This was the second car, a Van, so the event for the third has not run yet.
    EXPECT_EQ(money(), 5000);
    Car* third = g().startCarDevelopment(0, 1, 0, 0);
    // The number counts cars of the same body: the Van made in between did not use up a 2.
    EXPECT_EQ(third->name.text, "Body FR2");
    EXPECT_EQ(money(), 5001);
    g().startCarDevelopment(0, 1, 1, 0);
    EXPECT_EQ(money(), 5001);
    // Group 0 and body 0 worked above; it is place 2 that lies outside the two-place table.
    EXPECT_THROW(g().startCarDevelopment(2, 0, 0, 0), std::out_of_range);

    hooks.japanese = true;
    hooks.localized["Body"] = "ボディ";
    EXPECT_EQ(g().startCarDevelopment(0, 1, 0, 0)->name.text, "ボディFR3") << "in Japanese without a blank";
}

TEST_F(GarageTest, AReplacedCarLeavesNoGroupPointingAtIt)
{
    Car* old = new Car(0, 0, 0);
    g().cars.set(0, old);
    // Group 1 holds the old car by two pointers, and both must be cleared when place 0 gets its
    // new car, or the group would go on referring to a car that has left the garage.
    Group* repairing = g().groups.get(1);
    repairing->setCar(old);
    repairing->repairCar = old;
    repairing->task = Group::REPAIR;
    Car* car = g().startCarDevelopment(0, 0, 0, 0);
    EXPECT_EQ(g().cars.get(0), car);
    EXPECT_EQ(repairing->car, nullptr);
    EXPECT_EQ(repairing->repairCar, nullptr);
}

TEST_F(GarageTest, ASetUpTakesTheCarFromARepairingGroup)
{
    Car* car = new Car(0, 0, 0);
    car->parts = {{0, 0, 0, 0, 0}, {1, 0, 0, 100, 1}, {2, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    g().cars.set(1, car);
    Group* repairing = g().groups.get(1);
    repairing->setCar(car);
    repairing->startTask(Group::REPAIR, 0);
    // Car place 1 goes to group 0 while group 1 is still repairing that car, so group 1 has to
    // fall idle and let go of it.
    g().startPartSetup(1, 0);
    Group* group = g().groups.get(0);
    EXPECT_EQ(group->car, car);
    EXPECT_EQ(group->task, Group::SET_UP_PARTS);
    EXPECT_EQ(group->work, 600);
    EXPECT_EQ(car->state, Car::SETTING_UP);
    EXPECT_GT(group->schedule.size(), 0);
    EXPECT_EQ(repairing->task, Group::IDLE);
    EXPECT_EQ(repairing->car, nullptr);

    // Nothing fitted: no work.
    car->parts = {{-1, 0, 0, 0, 0}};
    // The same group starts over, so the 600 units and the schedule of the first set-up must be
    // replaced, not kept or added to.
    g().startPartSetup(1, 0);
    EXPECT_EQ(group->work, 0);
    EXPECT_EQ(group->schedule.size(), 0);
    // An empty place has no car to set up.
    EXPECT_ANY_THROW(g().startPartSetup(0, 0));
}
