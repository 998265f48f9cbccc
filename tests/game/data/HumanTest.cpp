#include "TeamFixture.h"

#include "game/data/Human.h"

using HumanTest = TeamFixture;

TEST_F(HumanTest, AFigureStandsAtItsPlaceAndKnowsItsRecord)
{
    load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "B"}.line()});
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.name = "Wide"}.line()});
    Human car(1, 1001);
    car.colour = 7;
    car.x = 30.7f;
    car.y = 40.2f;
    EXPECT_EQ(car.variant(), 7);
    EXPECT_EQ(car.getCarData(), g().carBodies.get(1));
    EXPECT_EQ(car.getCharacter(), nullptr);
    car.update(-1, 1.0f);
    EXPECT_TRUE(car.finishFrame(-1)) << "it stays";
    car.makeActionList(5, -3);
    EXPECT_EQ(car.actionCount, 1);
    EXPECT_EQ(car.actionRows[0], (std::array<int, 9>{2, -1, 4000, 0, 0, 35, 37, 0, -1}));
    EXPECT_EQ(car.pixelX, 30);
    EXPECT_EQ(car.pixelY, 40);
    car.makeActionList(0, 0);
    EXPECT_EQ(car.actionCount, 1) << "made afresh each frame";

    Human person(0, 1);
    EXPECT_EQ(person.getCharacter(), g().characters.get(1));
    EXPECT_EQ(person.getCarData(), nullptr);
    EXPECT_EQ(Human(0, 9).getCharacter(), nullptr) << "no such person";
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
        for (const bool second : {false, true}) {
            Human h(0, 0);
            h.setMark(c.showing, 10, second);
            (second ? h.mark2Elapsed : h.markElapsed) = c.elapsed;
            h.setMark(c.next, 30, second);
            EXPECT_EQ(second ? h.mark2Kind : h.markKind, c.shown)
                << c.showing << " then " << c.next << (second ? " on the second channel" : "");
            EXPECT_EQ(second ? h.markKind : h.mark2Kind, -1) << "the other channel stays empty";
        }
    }
}

TEST_F(HumanTest, AShownMarkWaitsItsDelayThenShowsItsFrames)
{
    Human h(0, 0);
    h.showMark(6, 3, 2);
    h.showMark(23, 50, 4);
    EXPECT_EQ(h.markKind, 6) << "refused";
    EXPECT_EQ(h.markFrames, 3);
    EXPECT_EQ(h.markDelay, 4) << "a refused mark still sets the delay";
    std::vector<int> elapsed;
    for (int frame = 0; frame < 8; ++frame) {
        h.finishFrame(-1);
        elapsed.push_back(h.markKind == -1 ? -1 : h.markElapsed);
    }
    EXPECT_EQ(elapsed, (std::vector<int>{0, 0, 0, 0, 1, 2, -1, -1}));
    h.showMark(2, 5);
    EXPECT_EQ(h.markKind, 2) << "an ended mark gives way to any kind";
    EXPECT_EQ(h.markDelay, 0);
}
