#include "TeamFixture.h"

class CircuitsTest : public TeamFixture {
protected:
    // An entry whose rivals (team 1) have these speed, acceleration and
    // cornering values.
    EntryData* entryWith(std::vector<std::string> rivals)
    {
        std::string column;
        for (size_t i = 0; i < rivals.size(); ++i) {
            column += (i > 0 ? "&1,0,-1," : "1,0,-1,") + rivals[i];
        }
        load("entries.txt", {EntryRow{.rivals = column}.line()});
        return g().entries.get(0);
    }

    CircuitData* circuit()
    {
        load("circuits.txt", {CircuitRow{}.line()});
        return g().circuits.get(0);
    }
};

TEST_F(CircuitsTest, MapNames)
{
    const struct {
        int number;
        const char* name;
    } cases[] = {{0, "course00"}, {3, "course03"}, {9, "course09"}, {10, "course10"}, {123, "course123"}};
    for (const auto& c : cases) {
        load("circuits.txt", {CircuitRow{.mapNumber = c.number}.line()});
        EXPECT_EQ(g().circuits.get(0)->getMapName().text, c.name);
    }
}

TEST_F(CircuitsTest, LapEstimatesFollowTheRivalsStrength)
{
    CircuitData* ring = circuit();
    // The player's factor is 80 + a draw of 30: a draw of 20 makes it 100,
    // so C is the car's sum and R = rivals' average sum * 100 / C.
    const struct {
        std::string rival;
        int speed, acceleration, cornering;
        int expected;
    } cases[] = {
        {"100,100,100", 34, 33, 33, 175000},  // R 300: V 250
        {"100,100,100", 100, 100, 100, 70000}, // R 100
        {"60,0,0", 100, 0, 0, 49000},         // R 60: 70
        {"74,0,0", 100, 0, 0, 52500},         // R 74: 75
        {"75,0,0", 100, 0, 0, 61600},         // R 75: 88
        {"49,0,0", 100, 0, 0, 35000},         // R 49: 50
        {"50,0,0", 100, 0, 0, 46900},         // R 50: 67
        {"0,0,0", 100, 100, 100, 26600},      // R 0: 38
        {"100,100,100", 0, 0, 0, 10570000},   // C at least 1: R 30000
        {"2000000000,2000000000,2000000000", 1, 0, 0, 2147483646}, // held below the did-not-finish time
    };
    for (const auto& c : cases) {
        EntryData* entry = entryWith({c.rival});
        drawValues({20});
        EXPECT_EQ(ring->estimateLapTime(entry, 0, c.speed, c.acceleration, c.cornering), c.expected) << c.rival;
    }

    // Only the first three rival rows count; each average is taken alone.
    EntryData* five = entryWith({"100,0,0", "101,0,0", "102,0,0", "900,0,0", "900,0,0"});
    drawValues({20});
    EXPECT_EQ(ring->estimateLapTime(five, 0, 101, 0, 0), 70000);

    // A rival's factor is 90 + a draw of 40.
    EntryData* even = entryWith({"100,100,100"});
    drawValues({10});
    EXPECT_EQ(ring->estimateLapTime(even, 3, 100, 100, 100), 70000);
    drawValues({0});
    EXPECT_EQ(ring->estimateLapTime(even, 3, 100, 100, 100), 77700);

    // A car gives its speed, acceleration and cornering.
    load("carBodies.txt", {CarBodyRow{}.line()});
    Car car(1, 0, 0);
    car.params[0] = 100;
    car.params[1] = 100;
    car.params[2] = 100;
    drawValues({20});
    EXPECT_EQ(ring->estimateLapTime(even, 0, &car, true), 70000);
}

TEST_F(CircuitsTest, StateAndSaveBlock)
{
    load("circuits.txt", {CircuitRow{.id = "0"}.line(), CircuitRow{.id = "1", .flags = 1}.line()});
    CircuitData* closed = g().circuits.get(0);
    CircuitData* open = g().circuits.get(1);
    closed->bestLap = 5;
    closed->reset();
    open->reset();
    EXPECT_EQ(closed->state, 0);
    EXPECT_FALSE(closed->isNew);
    EXPECT_EQ(closed->bestPlace, -1);
    EXPECT_EQ(closed->bestLap, -1);
    EXPECT_EQ(open->state, 1);
    EXPECT_TRUE(open->isNew);
    // The marker comes back on every step to 1.
    open->isNew = false;
    open->setState(1);
    EXPECT_TRUE(open->isNew);

    open->bestPlace = 2;
    open->bestLap = 65300;
    const std::vector<char> bytes = blockOf(*open);
    EXPECT_EQ(bytes.size(), 9u);
    open->reset();
    EXPECT_EQ(loadBlock(*open, bytes), 0);
    EXPECT_EQ(open->bestPlace, 2);
    EXPECT_EQ(open->bestLap, 65300);
    EXPECT_TRUE(open->isNew);
}
