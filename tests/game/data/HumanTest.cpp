/*
 * Checks the Human figure, which is a person for kind 0 and a car for kind 1, from its making to
 * its saved form. A new figure takes a serial from the game record and draws a start delay,
 * whereas the default constructor leaves a bare object that load must fill. save and load carry
 * only part of the state, and the rest starts afresh. Further tests cover the trail of past
 * positions, shared ownership of cars and the two mark channels.
 */
#include "TeamFixture.h"

#include "core/TestSupport.h"
#include "game/data/Human.h"

#include <memory>

using HumanTest = TeamFixture;

namespace {

std::vector<char> recordOf(Human& h)
{
    ByteArrayOutputStream out;
    h.save(&out);
    return out.toByteVector();
}

// A figure loaded from bytes as the figure-list reader makes it.
std::unique_ptr<Human> loaded(const std::vector<char>& bytes)
{
    // The default constructor takes no serial and no random number, so loading leaves the game's
    // counter and random sequence alone.
    auto h = std::make_unique<Human>();
    ByteArrayInputStream in(bytes);
    h->load(&in);
    return h;
}

} // namespace

TEST_F(HumanTest, AFigureStandsAtItsPlaceAndKnowsItsRecord)
{
    load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "B"}.line()});
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.name = "Wide"}.line()});
    Human car(1, 1001);
    car.colour = 7;
    car.setPosition(30.7f, 40.2f, 3);
    EXPECT_EQ(car.variant(), 7);
    EXPECT_EQ(car.getCarData(), g().carBodies.get(1));
    // Ids 1 and 1001 lead to the same body, so both ways of numbering cars must be accepted.
    EXPECT_EQ(Human(1, 1).getCarData(), g().carBodies.get(1)) << "the race's plain body index";
    EXPECT_EQ(car.getCharacter(), nullptr);
    car.makeActionList(5, -3);
    // Position (30.7, 40.2) is cut to (30, 40) and shifted by (5, -3), which gives 35 and 37;
    // depth is 100 times 37.
    EXPECT_EQ(car.actionRows[0], (Human::ActionRow{2, -1, 3700, 0, 3, 35, 37, 0, -1})) << "the body, facing 3";
    EXPECT_EQ(car.pixelX, 30);
    EXPECT_EQ(car.pixelY, 40);

    Human person(0, 1);
    EXPECT_EQ(person.getCharacter(), g().characters.get(1));
    EXPECT_EQ(person.getCarData(), nullptr);
    EXPECT_EQ(Human(0, 9).getCharacter(), nullptr) << "no such person";
}

TEST_F(HumanTest, ANewFigureStartsReadyAndAFigureForLoadingEmpty)
{
    for (const int kind : {0, 1}) {
        Human h(kind, 3);
        EXPECT_EQ(h.direction, 2);
        EXPECT_EQ(h.previousDirection, 2);
        EXPECT_EQ(h.trail.size(), kind == 1 ? 1u : 4u) << kind;
        EXPECT_EQ(h.trailCount, 1) << "the position is the first trail point";
        EXPECT_EQ(h.ring.size(), 10u);
        EXPECT_EQ(h.markKind, -1);
        EXPECT_EQ(h.mark2Kind, -1);
        EXPECT_EQ(h.pose, -1);
        EXPECT_EQ(h.nextMotion, -1);
        EXPECT_EQ(h.assistClass, -1);
        EXPECT_EQ(h.position, -1);
        EXPECT_EQ(h.targetLane, -1);
        EXPECT_EQ(h.finishTime, -1);
        EXPECT_EQ(h.assistBudget, 1000);
        EXPECT_EQ(h.group, -1);
        ASSERT_NE(h.commands, nullptr);
        // The command list exists but is empty, and an empty list counts as done.
        EXPECT_TRUE(h.processCommands());
        EXPECT_TRUE(h.isNotRacing());
    }
    Human empty;
    EXPECT_EQ(empty.commands, nullptr);
    EXPECT_EQ(empty.serial, 0);
    EXPECT_EQ(empty.driver, -1);
    EXPECT_TRUE(empty.trail.empty()) << "no motion reset before the load";
    EXPECT_EQ(empty.actionRows.size(), 10u);

    // Every new figure draws its lane-change delay, 0 to 19.
    drawValues({13, 4});
    EXPECT_EQ(Human(0, 0).startDelay, 13);
    EXPECT_EQ(Human(1, 0).startDelay, 4);
    drawValues({7});
    // Made before the next figure on purpose: if it drew a number, the queued 7 would be gone.
    Human none;
    EXPECT_EQ(Human(0, 0).startDelay, 7) << "a figure for loading draws nothing";
}

TEST_F(HumanTest, SerialsComeFromTheGamesCounterAndSkipThoseInUse)
{
    struct Case {
        int counter;
        int taken;
        int serial;
        int after;
    };
    // The serial handed out is the counter itself; the search for a free number concerns the value
    // stored for next time. With counter 5 and 6 taken, the figure gets 5 and the counter moves to
    // 7. From 2147483646 it wraps to 0, or to 1 if 0 is taken.
    for (const Case& c : std::vector<Case>{{5, -1, 5, 6}, {5, 6, 5, 7}, {2147483646, -1, 2147483646, 0},
             {2147483646, 0, 2147483646, 1}}) {
        // Figures of the case before would still hold their serials and be skipped over.
        g().humans.removeAllElements();
        if (c.taken != -1) {
            Human* other = g().createFigure(0, 0);
            other->serial = c.taken;
        }
        int& counter = g().gameRecord->ints[GameInt::FIGURE_SERIAL];
        // Set only now, because making the other figure has already taken a serial and moved the
        // counter.
        counter = c.counter;
        Human h(0, 0);
        EXPECT_EQ(h.serial, c.serial) << c.counter << " " << c.taken;
        EXPECT_EQ(counter, c.after) << c.counter << " " << c.taken;
    }
    delete g().gameRecord;
    g().gameRecord = nullptr;
    EXPECT_EQ(Human(0, 0).serial, 0) << "no game running";
}

TEST_F(HumanTest, AFigureRecordHoldsItsPlaceAndMotion)
{
    Human h(1, 40000);
    h.serial = 77;
    h.setPosition(12.5f, -3.25f, 200);
    h.elevation = 7;
    h.velocityX = 1.5f;
    h.velocityY = -2;
    h.setMotion(3);
    h.motionFrame = 9;
    h.nextMotion = 1;
    h.motionParam = -4;
    h.colour = 5;
    h.group = 2;
    h.speed = 3;
    const std::vector<char> bytes = recordOf(h);
    EXPECT_EQ(bytes.size(), 42u) << "38 bytes and an empty command list";
    // In order: serial (4 bytes), id (2), kind (1), x and y (4 each), elevation (1), the two
    // velocities (4 each), direction (1), motion frame, parameter and next motion (4 each), motion
    // (1) and the command count (4). Numbers are stored high byte first: 40000 is 0x9C40, so its
    // bytes read -100 and 64 as signed chars, and direction 200 reads -56.
    EXPECT_EQ(bytes, (std::vector<char>{0, 0, 0, 77, -100, 64, 1, 65, 72, 0, 0, -64, 80, 0, 0, 7, 63, -64, 0, 0,
                         -64, 0, 0, 0, -56, 0, 0, 0, 9, -1, -1, -1, -4, 0, 0, 0, 1, 3, 0, 0, 0, 0}));

    std::unique_ptr<Human> back = loaded(bytes);
    EXPECT_EQ(back->serial, 77);
    EXPECT_EQ(back->id, -25536) << "the low 16 bits, sign-extended";
    EXPECT_EQ(back->kind, 1);
    EXPECT_EQ(back->x, 12.5f);
    EXPECT_EQ(back->y, -3.25f);
    EXPECT_EQ(back->elevation, 7);
    EXPECT_EQ(back->velocityX, 1.5f);
    EXPECT_EQ(back->velocityY, -2);
    EXPECT_EQ(back->direction, -56) << "the low 8 bits, sign-extended";
    EXPECT_EQ(back->motionFrame, 9);
    EXPECT_EQ(back->motionParam, -4);
    EXPECT_EQ(back->nextMotion, 1);
    EXPECT_EQ(back->motion, 3);
    // What the record leaves out starts afresh; the figure stands where it was saved.
    EXPECT_EQ(back->colour, 0);
    EXPECT_EQ(back->group, -1);
    EXPECT_EQ(back->speed, 0);
    EXPECT_EQ(back->startX, 12.5f);
    EXPECT_EQ(back->startY, -3.25f);
    EXPECT_EQ(back->position, -1);
    EXPECT_EQ(back->route.size(), 0);
    EXPECT_EQ(back->trail.size(), 1u);
    EXPECT_EQ(back->trailCount, 1);
    EXPECT_EQ(back->pixelX, 12);
    // Cut towards zero: -3.25 gives -3, not -4.
    EXPECT_EQ(back->pixelY, -3);
    ASSERT_NE(back->commands, nullptr);
    // The id and direction have changed value but not their low bits, so saving again gives the
    // same bytes.
    EXPECT_EQ(recordOf(*back), bytes);

    // A command list is kept as it was; a record cut short stops the read.
    h.commands->addElement(new NumArray<int>(2, 8, -9));
    const std::vector<char> withCommands = recordOf(h);
    // The count was already among the 42 bytes; the command adds 4 for its length and 8 for its
    // two ints.
    EXPECT_EQ(withCommands.size(), 42u + 4 + 8);
    std::unique_ptr<Human> person = loaded(withCommands);
    ASSERT_EQ(person->commands->size(), 1);
    EXPECT_EQ(person->commands->elementAt(0)->values, (std::vector<int>{8, -9}));
    // With a command in the list, processing does not report itself as done.
    EXPECT_FALSE(person->processCommands());
    // Twenty bytes end exactly after the first velocity, so the read of the second asks for 4
    // bytes and gets 0.
    expectStringFailure([&] { loaded(std::vector<char>(bytes.begin(), bytes.begin() + 20)); }, "request[4] read[0]");
}

TEST_F(HumanTest, FigureListsAreACountAndTheRecords)
{
    Vector<Human> none;
    ByteArrayOutputStream empty;
    g().writeHumans(&empty, &none);
    EXPECT_EQ(empty.toByteVector(), (std::vector<char>{0, 0, 0, 0}));

    Vector<Human> list;
    list.addElement(new Human(0, 4));
    list.addElement(new Human(1, 1002));
    list.elementAt(1)->setPosition(8, 9, 5);
    ByteArrayOutputStream out;
    g().writeHumans(&out, &list);
    const std::vector<char> bytes = out.toByteVector();
    // Four bytes for the count and 42 for each figure without commands, whatever its kind.
    EXPECT_EQ(bytes.size(), 4u + 2 * 42);
    ByteArrayInputStream in(bytes);
    // The caller owns the list that readHumans returns.
    std::unique_ptr<Vector<Human>> read(g().readHumans(&in));
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->elementAt(0)->id, 4);
    EXPECT_EQ(read->elementAt(0)->trail.size(), 4u);
    EXPECT_EQ(read->elementAt(1)->id, 1002);
    EXPECT_EQ(read->elementAt(1)->direction, 5);
    EXPECT_EQ(read->elementAt(1)->x, 8);
}

TEST_F(HumanTest, TheTrailKeepsTheLastPositions)
{
    Human person(0, 0);
    Human car(1, 0);
    for (int i = 1; i <= 10; ++i) {
        for (Human* h : {&person, &car}) {
            h->x = static_cast<float>(i);
            h->y = static_cast<float>(-i) - 0.5f;
            h->recordPosition();
        }
    }
    EXPECT_EQ(person.trailCount, 4);
    EXPECT_EQ(person.trailHead, 3);
    std::vector<float> xs;
    for (const Human::Pair& p : person.trail) {
        xs.push_back(p[0]);
    }
    // The trail is a ring of four. The constructor's point went to index 0 and point i to i % 4,
    // so 8, 9 and 10 lie at 0 to 2 and 7 is left at 3. trailHead is the index written next, which
    // holds the oldest point.
    EXPECT_EQ(xs, (std::vector<float>{8, 9, 10, 7}));
    EXPECT_EQ(car.trailCount, 1);
    EXPECT_EQ(car.trail[0], (Human::Pair{10, -10.5f}));
    EXPECT_EQ(car.pixelX, 10);
    EXPECT_EQ(car.pixelY, -10) << "truncated";

    // A new place starts the trail again and asks the race for the course position.
    static int asked = 0;
    Human::coursePositionStep = [](Human&) { ++asked; };
    person.setPosition(50, 60, 1);
    // The hook is static and would stay set for later tests. Clearing it here also shows that
    // setPosition works without one and that only the first move was counted.
    Human::coursePositionStep = nullptr;
    person.setPosition(51, 60, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(person.trailCount, 1);
    EXPECT_EQ(person.trail[0], (Human::Pair{51, 60}));
    EXPECT_EQ(person.directionFrames, 0);
}

TEST_F(HumanTest, AFigureIsOneOfItsCarsOwners)
{
    Ary<Car> cars(1);
    Car* kept = new Car();
    cars.set(0, kept);
    Car* own = new Car();
    {
        Human h(1, 0);
        h.attachCar(kept);
        // A figure holds one car at a time: taking the second gives up its share in the first,
        // which lives on because the table owns it too.
        h.attachCar(own);
        EXPECT_EQ(h.car, own);
        EXPECT_EQ(cars.get(0), kept) << "still held by the table";
        EXPECT_NE(std::find(own->getOwners().begin(), own->getOwners().end(), &h), own->getOwners().end());
    }
    // The figure was the only owner of own, which went with it (LeakSanitizer
    // would say otherwise); kept stays with the table.
    EXPECT_EQ(kept->getOwner(), &cars);
}

TEST_F(HumanTest, AMarkReplacesOnlyAMarkOfNoHigherPriority)
{
    struct Case {
        int showing;
        int elapsed;
        int next;
        int shown;
    };
    // Kind 6 and 14-19 rank 100, kind 23 ranks 1, the others 0.
    for (const Case& c : std::vector<Case>{{6, 0, 23, 6}, {23, 0, 6, 6}, {6, 10, 23, 23}, {2, 0, 3, 3},
             {23, 0, 2, 23}, {14, 0, 19, 19}, {-1, 0, 2, 2}}) {
        // Both channels follow the same rules but keep separate state, so every case runs on each.
        for (const bool second : {false, true}) {
            Human h(0, 0);
            h.setMark(c.showing, 10, second);
            (second ? h.mark2Elapsed : h.markElapsed) = c.elapsed;
            // An equal rank replaces the mark shown, as 14 gives way to 19. A mark that has run
            // its full 10 frames no longer defends its place, so even kind 23 can follow kind 6.
            h.setMark(c.next, 30, second);
            EXPECT_EQ(second ? h.mark2Kind : h.markKind, c.shown)
                << c.showing << " then " << c.next << (second ? " on the second channel" : "");
            EXPECT_EQ(second ? h.markKind : h.mark2Kind, -1) << "the other channel stays empty";
        }
    }
}

