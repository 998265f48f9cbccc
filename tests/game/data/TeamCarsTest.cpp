/*
 * Checks a car's derived values: parameters with fitted parts, sell price, repair, body image and
 * the save block. SetUp() loads one body and two part types; tests that fit parts load their own
 * part rows before reading the car. car() builds a ready car with exact parameters and slots, and
 * groupWithTech() supplies the mechanic whose skill drives a repair. Parts are looked up in the
 * loaded table by number, so a slot's meaning depends on the rows loaded at that time.
 */
#include "TeamFixture.h"

class TeamCarsTest : public TeamFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since load() works on the game it sets up.
        TeamFixture::SetUp();
        load("carBodies.txt", {CarBodyRow{.name = "Falcon", .image = 3}.line()});
        // Two types, because the part rows below use type ids 0 and 1.
        load("partsType.txt", {PartTypeRow{}.line(), PartTypeRow{}.line()});
    }

    // A ready car of body 0 with the given base parameters and part slots.
    Car* car(std::vector<int> params, std::vector<std::vector<int>> slots = {})
    {
        Car* c = new Car(1, 0, -1);
        // Tests list only the leading parameters; the rest become 0. Fifteen is needed because
        // index 14, the cost, is read too.
        params.resize(15, 0);
        c->params = params;
        c->parts = slots;
        // A fixture member keeps the car, so the pointer returned stays usable throughout the test
        // body.
        owned.addElement(c);
        return c;
    }

    // A group whose one mechanic has Tech tech.
    Group* groupWithTech(int tech)
    {
        load("charas.txt", {PersonRow{.skills = "0,0,0,0,0,0,0,0," + std::to_string(tech) + ",0,0,0,0",
                               .flags = 8}
                               .line()});
        Group* group = addGroups();
        // Loading the people replaces the table, so the person is fetched afterwards and reset
        // before joining the group.
        g().characters.get(0)->reset();
        group->addMember(g().characters.get(0));
        return group;
    }

    Vector<Car> owned;
};

TEST_F(TeamCarsTest, ANewCarTakesItsBodysName)
{
    Car made(12, 0, 2);
    EXPECT_EQ(made.serial, 12);
    EXPECT_EQ(made.name.text, "Falcon");
    EXPECT_EQ(made.bodyIndex, 0);
    EXPECT_EQ(made.driveType, 2);
    EXPECT_TRUE(made.parts.empty());
    EXPECT_EQ(made.imageOverride, -1);
    // The car refers to the table's own body record and not to a copy.
    EXPECT_EQ(made.getCarData(), g().carBodies.get(0));
    Car rival(0, 0);
    EXPECT_EQ(rival.driveType, 0);
    Car empty;
    EXPECT_EQ(empty.name.text, "car");
    EXPECT_EQ(empty.bodyIndex, -1);
    EXPECT_EQ(empty.params, std::vector<int>(15, 0));
}

TEST_F(TeamCarsTest, FittedPartsAddByTheirSetUp)
{
    // Part 0 gives parameter 0 (speed) 3; part 1 gives on-road (part
    // parameter 12, car parameter 11) -10 and turbo (10, no car parameter) 5.
    load("parts.txt", {PartRow{.paramRows = "0,3,0,0"}.line(), PartRow{.typeId = 1, .paramRows = "12,-10,0,0&10,5,0,0"}.line(),
                          PartRow{.paramRows = "0,7,0,0"}.line()});
    const struct {
        std::vector<std::vector<int>> slots;
        int index;
        int expected;
    } cases[] = {
        {{{0, 0, 0, 0, 1}}, 0, 101},           // 0 % of 3 still gives 1
        {{{2, 0, 0, 50, 1}}, 0, 103},          // 7 * 50 / 100
        {{{2, 0, 0, 100, 1}, {0, 0, 0, 100, 1}}, 0, 110},
        {{{-1, 0, 0, 0, 0}, {2, 0, 0, 100, 1}}, 0, 107},  // an empty slot
        {{{1, 0, 0, 100, 1}}, 11, 1},          // a road parameter stays at least 1
        {{{1, 0, 0, 100, 1}}, 10, 0},
    };
    // A slot starts with the part number, -1 when empty, and its fourth number is the percentage
    // that counts. Fractions are dropped, so 7 at 50 % adds 3; with 7 and 3 at full effect, 100
    // becomes 110.
    for (const auto& c : cases) {
        Car* v = car({100}, c.slots);
        EXPECT_EQ(v->getParam(c.index), c.expected) << c.index << " " << c.slots.size();
    }
    Car* bare = car({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5});
    // A negative base parameter of -5 reads as 0.
    EXPECT_EQ(bare->getParam(12, false), 0);
    bare->bonus[0] = 4;
    EXPECT_EQ(bare->getParam(0), 104);
    // With both switches off only the base value of 100 is left, without the bonus of 4.
    EXPECT_EQ(bare->getParam(0, false, false), 100);

    // An improvement of the part after fitting counts in full.
    load("parts.txt", {PartRow{.paramRows = "0,10,10,0"}.line()});
    Car* v = car({0}, {{0, 0, 0, 50, 1}});
    g().parts.get(0)->upgradeLevel = 5;
    // At level 5 the part gives 10 + 10 = 20. It gave 10 when fitted and half of that counts, so
    // the car gets 5 plus the later gain of 10, which is 15.
    EXPECT_EQ(v->getParam(0), 20 - 10 + 5);
    g().parts.get(0)->upgradeBonus[0][0] = 3;
    EXPECT_EQ(v->getParam(0), 18);
    v->noPartBonus = 1;
    // noPartBonus takes away the 3 that came from upgradeBonus and leaves the ordinary upgrade
    // gain alone.
    EXPECT_EQ(v->getParam(0), 15);
}

TEST_F(TeamCarsTest, SellPriceFallsWithTheValue)
{
    load("parts.txt", {PartRow{.price = 20}.line(), PartRow{.price = 10}.line()});
    const struct {
        int cost, part, expected;
    } cases[] = {
        {3990, 0, 2200},  // 4010 at 55 %
        {8995, 1, 2700},  // 9005 at 30 %
        {3000, -1, 1800},
        {7999, -1, 3190},
        {0, -1, 0},
    };
    // The price is a share of the cost plus the price of the fitted part, cut to a ten: 3990 + 20
    // = 4010 at 55 % is 2205, so 2200. Without a part, 3000 sells at 60 % and 7999 at 40 %, where
    // 3199 becomes 3190.
    for (const auto& c : cases) {
        std::vector<int> params(15, 0);
        params[14] = c.cost;
        std::vector<std::vector<int>> slots;
        if (c.part != -1) {
            slots.push_back({c.part, 0, 0, 100, 1});
        }
        EXPECT_EQ(car(params, slots)->getSellPrice(), c.expected) << c.cost;
    }
    std::vector<int> params(15, 0);
    params[14] = 5000;
    Car* building = car(params);
    building->setState(Car::UNDER_DEVELOPMENT);
    // A car still under development sells for nothing, whatever its cost.
    EXPECT_EQ(building->getSellPrice(), 0);
}

TEST_F(TeamCarsTest, RepairByTheGroupsTech)
{
    Group* group = groupWithTech(200);
    Car* v = car({0, 0, 0, 20, 0, 0, 80});
    v->repairMilli = 900;
    v->durability = 10;
    v->repair(group);
    EXPECT_EQ(v->durability, 11);
    // Tech above 150 counts half: 150 + 25 = 175. Adding 60 gives 235, and 80 % efficiency makes
    // that 188. 900 + 188 = 1088, so one point of durability is gained and 88 thousandths remain.
    EXPECT_EQ(v->repairMilli, 88);

    const struct {
        int tech, efficiency, percent, gained;
    } cases[] = {
        {350, 100, 100, 310},  // 150 + 100 = 250, below 300
        {1000, 100, 100, 497}, // 150 + 425 = 575, then 300 + 137, + 60
        {100, 100, 50, 80},
        {10, 50, 100, 35},
    };
    // The sum, with 60 added, is scaled by efficiency and by percent: Tech 100 at 50 percent gives
    // 160 / 2 = 80. What exceeds 300 after the first halving is halved once more. Gains below 1000
    // stay in repairMilli, so durability is still 0.
    for (const auto& c : cases) {
        Group* tech = groupWithTech(c.tech);
        Car* w = car({0, 0, 0, 20, 0, 0, c.efficiency});
        w->repair(tech, c.percent);
        EXPECT_EQ(w->repairMilli, c.gained) << c.tech;
        EXPECT_EQ(w->durability, 0);
    }
}

TEST_F(TeamCarsTest, AFullRepairShowsAParticleAtTheCarsFigure)
{
    Group* group = groupWithTech(100);
    Car* v = car({0, 0, 0, 20, 0, 0, 100});
    v->durability = 19;
    v->repairMilli = 900;
    g().teamHumans = Ary<Vector<Human>>(3);
    for (int i = 0; i < 3; ++i) {
        // A new Ary has null slots, so each team gets its list before figures are added.
        g().teamHumans.set(i, new Vector<Human>());
    }
    // This figure has no car and stands first in the list, so the search has to go past it to find
    // the right one.
    Human* other = new Human(1, 1000);
    Human* figure = new Human(1, 1000);
    figure->attachCar(v);
    figure->x = 40.7f;
    figure->y = 12.2f;
    g().teamHumans.get(1)->addElement(other);
    g().teamHumans.get(1)->addElement(figure);
    // Tech 100 gains 160, and 900 + 160 passes 1000, which lifts durability from 19 to its maximum
    // of 20.
    v->repair(group);
    EXPECT_EQ(v->durability, 20);
    ASSERT_EQ(g().particles.size(), 1);
    // The particle takes the figure's position with the fractions cut off: 40.7 and 12.2 become 40
    // and 12.
    EXPECT_EQ(g().particles.elementAt(0)->values, (std::vector<int>{4, 40, 12, 0, 9, 0}));

    // Already at its maximum: nothing more to show.
    v->repairMilli = 900;
    v->repair(group);
    EXPECT_EQ(v->durability, 20);
    EXPECT_EQ(g().particles.size(), 1);

    // Cars that are ready and below their maximum need a repair.
    g().cars = Ary<Car>(3);
    g().cars.set(0, car({0, 0, 0, 20}));
    g().cars.set(2, v);
    EXPECT_EQ(g().countRepairableCars(), 1);
    g().cars.get(0)->setState(Car::SETTING_UP);
    EXPECT_EQ(g().countRepairableCars(), 0);
}

TEST_F(TeamCarsTest, BodyImageComesFromTheOverrideAPartOfType0OrTheBody)
{
    load("parts.txt", {PartRow{.typeId = 1, .images = "8"}.line(), PartRow{.typeId = 0, .images = ""}.line(),
                          PartRow{.typeId = 0, .images = "6,1&2"}.line()});
    EXPECT_EQ(car({})->getBodyImage(), 3);
    EXPECT_EQ(car({}, {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}})->getBodyImage(), 3);
    // Part 1 is of type 0 but has no image, so the search goes on to part 2. A part of type 1
    // never supplies the image, even though part 0 has one.
    EXPECT_EQ(car({}, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}})->getBodyImage(), 6);
    Car* painted = car({}, {{2, 0, 0, 0, 0}});
    painted->imageOverride = 11;
    EXPECT_EQ(painted->getBodyImage(), 11);
}

TEST_F(TeamCarsTest, SaveBlockRoundTrips)
{
    load("parts.txt", {PartRow{}.line()});
    Car* v = car({1, 2, 3, 20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3990}, {{0, 1, 2, 50, 1}, {-1, 0, 0, 0, 0}});
    v->name = String("Falcon 2\r");
    v->results[3] = -7;
    v->work = 4000;
    v->state = Car::SETTING_UP;
    v->researchMilli = 12345;
    v->repairMilli = 450;
    v->durability = 17;
    v->paint = 3;
    v->noPartBonus = 1;
    v->bonus[0] = 9;
    v->imageOverride = 4;
    const std::vector<char> bytes = blockOf(*v);
    // The name takes 9 bytes with its carriage return. Two slots of five numbers take 20 bytes
    // each, and parameters and results are fifteen numbers each, hence 15 * 8. The single bytes
    // are counts.
    EXPECT_EQ(bytes.size(), 4 + 4 + 9 + 4 + 4 + 4 + 1 + 2 * 20 + 1 + 15 * 8 + 5 * 4u);

    Car loaded;
    EXPECT_EQ(loadBlock(loaded, bytes), 0);
    EXPECT_EQ(loaded.serial, 1);
    EXPECT_EQ(loaded.name.text, "Falcon 2");
    EXPECT_EQ(loaded.bodyIndex, 0);
    EXPECT_EQ(loaded.driveType, -1);
    EXPECT_EQ(loaded.work, 4000);
    EXPECT_EQ(loaded.parts, v->parts);
    EXPECT_EQ(loaded.params, v->params);
    EXPECT_EQ(loaded.results, v->results);
    EXPECT_EQ(loaded.state, Car::SETTING_UP);
    EXPECT_EQ(loaded.researchMilli, 12345);
    EXPECT_EQ(loaded.repairMilli, 450);
    EXPECT_EQ(loaded.durability, 17);
    EXPECT_EQ(loaded.paint, 3);
    // noPartBonus, bonus and imageOverride are not part of the block, so the loaded car keeps the
    // values of a fresh one.
    EXPECT_EQ(loaded.noPartBonus, 0);
    EXPECT_EQ(loaded.bonus, std::vector<int>(15, 0));
    EXPECT_EQ(loaded.imageOverride, -1);
    // Research is kept in thousandths and read in whole points: 12345 gives 12.
    EXPECT_EQ(loaded.getResearchData(), 12);
}
