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
    EXPECT_EQ(car.finishStep(-1), 1) << "it stays";
    car.makeActionList(5, -3);
    EXPECT_EQ(car.drawRecords, (std::vector<std::vector<int>>{{2, -1, 4000, 0, 0, 35, 37, 0, -1}}));
    EXPECT_EQ(car.intX, 30);
    EXPECT_EQ(car.intY, 40);
    car.makeActionList(0, 0);
    EXPECT_EQ(car.drawRecords.size(), 1u) << "made afresh each frame";

    Human person(0, 1);
    EXPECT_EQ(person.getCharacter(), g().characters.get(1));
    EXPECT_EQ(person.getCarData(), nullptr);
    EXPECT_EQ(Human(0, 9).getCharacter(), nullptr) << "no such person";
}
