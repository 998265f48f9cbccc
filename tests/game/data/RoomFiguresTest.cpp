/*
 * Checks how the room scene turns groups, drivers, mechanics and cars into figures, and how those
 * figures are kept, replaced and removed. The usual path is to fill group 0 with team(), call
 * layoutGroupMembers() and look the figures up by person or by kind. Figures sit in g().humans and
 * also in a list per kind in g().teamHumans, so the tests watch both. A layout run again over an
 * existing scene must keep the figures whose person or car is still there, because balloons and
 * running actions hang on them. The last tests cover the plain lookups and the numbers stored for
 * particles.
 */
#include "TeamFixture.h"

#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"

#include <cmath>
#include <limits>

// The room scene's figures: a team in colour 7 whose group 0 stands at the
// spot (100, 50) of the room design, so that the layout works from
// (99, 68). People 0 and 1 are drivers, the others mechanics; body 0 is the
// only car body.
class RoomFiguresTest : public TeamFixture {
protected:
    // A figure's position cut to whole numbers, together with its direction, so that one
    // comparison covers all three.
    struct Place {
        int x, y, direction;
        bool operator==(const Place&) const = default;
    };

    void SetUp() override
    {
        TeamFixture::SetUp();
        load("teams.txt", {TeamRow{.colour = 7}.line()});
        load("carBodies.txt", {CarBodyRow{}.line()});
        std::vector<std::string> people;
        for (int i = 0; i < 9; ++i) {
            people.push_back(PersonRow{.flags = i < 2 ? 4 : 8}.line());
        }
        load("charas.txt", people);
        for (Character* p : g().characters.data) {
            p->reset();
        }
        addGroups(1);
        // Level 1 is the ordinary layout; level 0 shifts the figures and has its own test.
        g().gameRecord->ints[GameInt::GARAGE_LEVEL] = 1;
        g().designPack = roomDesign({{100, 50}});
    }

    // Group 0 with the driver (-1 none) and mechanics 2, 3, ... doing task.
    Group* team(int driver, int mechanics, int task = Group::IDLE)
    {
        // Members are added to those already in the group, so a test that calls this again must
        // empty the list first.
        Group* group = g().groups.get(0);
        group->driverId = driver;
        for (int i = 0; i < mechanics; ++i) {
            group->members.addElement(new Integer(2 + i));
        }
        group->task = task;
        return group;
    }

    Place placeOf(const Human* h) { return {static_cast<int>(h->x), static_cast<int>(h->y), h->direction}; }
    // The person must have a figure, since the lookup gives nullptr otherwise and the result is
    // read at once.
    Place placeOf(int person) { return placeOf(g().findPersonFigure(person)); }
    // Kind 0 holds the people and kind 1 the cars.
    Vector<Human>* kindList(int kind) { return g().teamHumans.get(kind); }
    // Its address serves as a map pointer that is not null, to make it a race day. There is no Map
    // behind it, so code reached while it is set must not read through it.
    int mapToken = 0;

    Car* carInSlot0(int paint)
    {
        // The whole car table is replaced, so a car from an earlier call is no longer in slot 0.
        g().cars = Ary<Car>(2);
        Car* car = new Car(0, 0, 0);
        car->paint = paint;
        car->params[0] = 50;
        car->params[1] = 60;
        car->params[2] = 70;
        g().cars.set(0, car);
        return car;
    }
};

TEST_F(RoomFiguresTest, MechanicsStandInTwoRowsByGroupSizeAndTask)
{
    // Neighbours on one side stand 16 to the left and 8 further down, as in (139, 72), (123, 80)
    // and (107, 88). At the car the step shrinks to 12 and 6. Places are listed in the order of
    // the members, and with six of them members 0, 1 and 4 stand on side 1.
    const struct Case {
        int task, mechanics;
        std::vector<Place> places;
    } cases[] = {
        // One mechanic: side 1, place 0.
        {Group::IDLE, 1, {{123, 80, 3}}},
        // Six: three places on each side, those of side 0 facing the other way.
        {Group::IDLE, 6, {{139, 72, 3}, {123, 80, 3}, {97, 51, 1}, {81, 59, 1}, {107, 88, 3}, {65, 67, 1}}},
        // At the car they stand closer.
        {Group::DEVELOP_CAR, 2, {{121, 73, 3}, {109, 79, 3}}},
        // At the desk they face about.
        {Group::RESEARCH, 3, {{137, 79, 1}, {121, 87, 1}, {75, 56, 3}}},
    };
    for (const Case& c : cases) {
        // Figures and members of the previous case have to go first, or team() would add to the
        // old crew and the figure count would be wrong.
        g().clearHumans();
        g().groups.get(0)->members.removeAllElements();
        team(-1, c.mechanics, c.task);
        g().layoutGroupMembers(0, false);
        ASSERT_EQ(kindList(0)->size(), c.mechanics) << c.task << " " << c.mechanics;
        for (int i = 0; i < c.mechanics; ++i) {
            Human* h = g().findPersonFigure(2 + i);
            EXPECT_EQ(placeOf(h), c.places[static_cast<size_t>(i)]) << c.task << " " << c.mechanics << " " << i;
            EXPECT_EQ(h->motion, c.task == Group::IDLE ? 3 : 2);
            EXPECT_EQ(h->group, 0);
            EXPECT_EQ(h->crew, g().groups.get(0));
            EXPECT_EQ(h->colour, 7);
        }
    }
}

TEST_F(RoomFiguresTest, TheFirstGarageLevelMovesEveryoneAndSevenMechanicsShowSix)
{
    g().gameRecord->ints[GameInt::GARAGE_LEVEL] = 0;
    team(-1, 7);
    g().layoutGroupMembers(0, false);
    EXPECT_EQ(kindList(0)->size(), 6);
    // With six shown at garage level 1 the first one stands at (139, 72), so level 0 moves him by
    // (-4, -2).
    EXPECT_EQ(placeOf(2), (Place{135, 70, 3}));
    // Person 8 is the seventh mechanic and gets no figure.
    EXPECT_EQ(g().findPersonFigure(8), nullptr);
}

TEST_F(RoomFiguresTest, TheDriverStandsBesideTheCarOrTheDesk)
{
    // For a repair the driver moves in towards the car at (99, 68). For work at the desk he keeps
    // the idle spot and turns to direction 1.
    const struct {
        int task;
        Place place;
    } cases[] = {{Group::IDLE, {122, 50, 2}}, {Group::REPAIR, {114, 56, 2}}, {Group::DESIGN_BODY, {122, 50, 1}}};
    Group* group = team(0, 0);
    for (const auto& c : cases) {
        group->task = c.task;
        g().layoutGroupMembers(0, false);
        EXPECT_EQ(placeOf(0), c.place) << c.task;
        EXPECT_EQ(kindList(0)->size(), 1) << "the driver's figure is kept";
    }
    // Changing the driver without clearing the scene shows that the layout itself drops the figure
    // of a person who is no longer in the group.
    group->driverId = 1;
    g().layoutGroupMembers(0, false);
    EXPECT_EQ(g().findPersonFigure(0), nullptr) << "a driver who left takes his figure along";
    EXPECT_NE(g().findPersonFigure(1), nullptr);
    group->driverId = -1;
    g().layoutGroupMembers(0, false);
    EXPECT_EQ(kindList(0)->size(), 0);
}

TEST_F(RoomFiguresTest, TheCarFigureStaysUntilTheCarOrItsPaintChanges)
{
    Group* group = team(-1, 1);
    Car* car = carInSlot0(3);
    group->setCar(car);
    g().layoutGroupMembers(0, false);
    ASSERT_EQ(kindList(1)->size(), 1);
    Human* figure = kindList(1)->elementAt(0);
    // The car figure's id is 1000 for body 0, and its colour is the car's paint, not the team
    // colour 7.
    EXPECT_EQ(figure->id, 1000);
    EXPECT_EQ(figure->car, car);
    EXPECT_EQ(figure->colour, 3);
    EXPECT_EQ(placeOf(figure), (Place{99, 68, 4}));
    EXPECT_EQ(figure->motion, 3);
    EXPECT_EQ(g().roomForm->groupPanel(0).values, (std::array<int, 3>{50, 60, 70})) << "the panel shows the car";

    // The value marks this figure: a newly made one starts with action1 at -1, so a kept 5 proves
    // that it was not rebuilt.
    figure->action1 = 5;
    // The panel's changes return to zero on a new layout even when the figure is kept.
    g().roomForm->groupPanel(0).changes = {1, 2, 3};
    g().layoutGroupMembers(0, false);
    ASSERT_EQ(kindList(1)->size(), 1);
    EXPECT_EQ(kindList(1)->elementAt(0), figure) << "an unchanged car keeps its figure";
    EXPECT_EQ(figure->action1, 5);
    EXPECT_EQ(g().roomForm->groupPanel(0).changes, (std::array<int, 3>{0, 0, 0}));

    car->paint = 4;
    g().layoutGroupMembers(0, false);
    ASSERT_EQ(kindList(1)->size(), 1);
    EXPECT_EQ(kindList(1)->elementAt(0)->colour, 4) << "a repainted car gets a new figure";
    EXPECT_EQ(kindList(1)->elementAt(0)->action1, -1);
}

TEST_F(RoomFiguresTest, BalloonsStayWithThePeopleWhoStay)
{
    Group* group = team(0, 2);
    g().layoutGroupMembers(0, false);
    // Both balloons differ, and removing mechanic 2 moves mechanic 3 up to index 0. Balloons
    // carried over by position instead of by person would end up on the wrong figure.
    g().findPersonFigure(0)->balloon = {13, 4, 0, 0, 0};
    g().findPersonFigure(3)->balloon = {12, 9, 1, 2, 3};
    group->members.removeElementAt(0);
    g().layoutGroupMembers(0, false);
    EXPECT_EQ(g().findPersonFigure(2), nullptr);
    EXPECT_EQ(g().findPersonFigure(0)->balloon, (std::vector<int>{13, 4, 0, 0, 0}));
    EXPECT_EQ(g().findPersonFigure(3)->balloon, (std::vector<int>{12, 9, 1, 2, 3}));
    EXPECT_EQ(placeOf(3), (Place{123, 80, 3})) << "the one left takes the first place";
}

TEST_F(RoomFiguresTest, WithoutTheRoomDesignNothingIsLaidOut)
{
    team(0, 2);
    // The standing places come from the room design, so without it the layout must stop before it
    // makes a figure or prepares a picture.
    g().designPack = nullptr;
    g().layoutGroupMembers(0);
    EXPECT_EQ(g().humans.size(), 0);
    EXPECT_TRUE(hooks.preparedFigures.empty());
}

TEST_F(RoomFiguresTest, TheLayoutPreparesThePicturesOfTheRoomAndTheScene)
{
    team(0, 1)->setCar(carInSlot0(5));
    g().layoutGroupMembers(0);
    ASSERT_EQ(hooks.preparedFigures.size(), 1u);
    // A row is kind, id and colour. The scene part follows the order mechanic, car, driver. The
    // car in paint 5 appears twice, so equal rows are not merged.
    const std::vector<std::vector<int>> expected = {
        {1, 1000, 7}, // every car body in the team colour
        {1, 1000, 5}, // every car in its paint
        {0, 20, 7},   // the room's person
        {0, 2, 7},    // then the scene
        {1, 1000, 5},
        {0, 0, 7},
    };
    EXPECT_EQ(hooks.preparedFigures[0], expected);
    EXPECT_EQ(g().humans.size(), 3) << "the room's own figures are not in the scene";
}

TEST_F(RoomFiguresTest, RemovingFiguresAndReleasingCars)
{
    Group* group = team(-1, 1, Group::REPAIR);
    Car* car = carInSlot0(1);
    group->setCar(car);
    g().layoutGroupMembers(0, false);
    Human* carFigure = kindList(1)->elementAt(0);
    EXPECT_EQ(g().findRacerByCar(car), carFigure);

    Human* mechanic = g().findPersonFigure(2);
    // The race form points at the same figure, so removeHuman() has to clear that pointer too, or
    // it would refer to a figure no longer in the scene.
    g().raceForm->popupFigure = mechanic;
    g().removeHuman(mechanic);
    EXPECT_EQ(g().raceForm->popupFigure, nullptr);
    EXPECT_EQ(g().humans.size(), 1);
    EXPECT_EQ(kindList(0)->size(), 0);
    g().removeHuman(nullptr);

    // On a race day the group is not laid out again.
    g().map = reinterpret_cast<Map*>(&mapToken);
    // The literal 0 selects the version that takes a slot number; the calls with a Car pointer and
    // nullptr below use the other one.
    g().unassignCar(0);
    g().map = nullptr;
    EXPECT_EQ(group->task, Group::IDLE) << "the repair stops";
    EXPECT_EQ(group->car, nullptr);
    EXPECT_EQ(g().cars.get(0), nullptr);
    EXPECT_EQ(kindList(1)->size(), 1) << "on a race day the car figure stays";

    Car* second = carInSlot0(2);
    group->setCar(second);
    g().layoutGroupMembers(0, false);
    // With no map set, releasing the car lays the group out again, and this time the car figure
    // goes at once.
    g().unassignCar(second);
    EXPECT_EQ(kindList(1)->size(), 0);
    g().unassignCar(nullptr);

    g().layoutGroupMembers(0, false);
    g().clearHumans();
    EXPECT_EQ(g().humans.size(), 0);
    EXPECT_EQ(kindList(0)->size(), 0);
}

TEST_F(RoomFiguresTest, FigureLookups)
{
    // The car is created first under the same id 3, so a search that ignored the kind would return
    // index 0 instead of 1.
    Human* car = g().createFigure(1, 3);
    Human* first = g().createFigure(0, 3);
    g().createFigure(0, 3);
    EXPECT_EQ(AppData::indexInList(3, &g().humans), 1) << "person figures only, the first";
    EXPECT_EQ(AppData::findInList(3, &g().humans), first);
    EXPECT_EQ(AppData::findInList(4, &g().humans), nullptr);
    EXPECT_EQ(AppData::indexInList(3, nullptr), -1);
    EXPECT_EQ(kindList(1)->elementAt(0), car);

    g().groups = Ary<Group>(2);
    for (int i = 0; i < 2; ++i) {
        g().groups.set(i, new Group(i));
    }
    // Both groups hold the index 4, one for a body and one for a part, so the task alone decides
    // which group a lookup may return.
    g().groups.get(1)->task = Group::DESIGN_BODY;
    g().groups.get(1)->bodyIndex = 4;
    g().groups.get(0)->task = Group::DEVELOP_PART;
    g().groups.get(0)->partIndex = 4;
    EXPECT_EQ(g().findGroupIndexInState5(4), 1);
    EXPECT_EQ(g().findGroupIndexInState6(4), 0);
    EXPECT_EQ(g().findGroupIndexInState5(5), -1);
}

TEST_F(RoomFiguresTest, ParticleSpeedsAreKeptInHundredthsTruncated)
{
    g().addParticle(1, 2, 3, 1.239f, -0.507f, 0.0f);
    // Converting NaN or 1e30 to int with a plain cast is undefined in C++, so the conversion has
    // to catch both: NaN becomes 0 and a value too large becomes the largest int.
    g().addParticle3(4, 5, 6, 2, std::nanf(""), 1e30f, -1.0f);
    g().addParticle0(7, 8);
    g().addParticle5(1, 1, 1, 0.5f, 0.5f, 0.5f);
    // Positions and speeds are multiplied by 100 and cut towards zero, so 1.239 gives 123 and
    // -0.507 gives -50. Kind 0 keeps its two numbers unscaled, and kind 3 stores its extra number
    // 2 in front of the speeds.
    const std::vector<std::vector<int>> expected = {
        {1, 100, 200, 300, 0, 123, -50, 0},
        {3, 400, 500, 600, 0, 2, 0, std::numeric_limits<int>::max(), -100},
        {0, 7, 8, 0, 0},
        {5, 100, 100, 100, 0, 50, 50, 50},
    };
    ASSERT_EQ(g().particles.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g().particles.elementAt(i)->values, expected[static_cast<size_t>(i)]) << i;
    }
}
