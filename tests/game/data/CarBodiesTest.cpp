/*
 * Checks car bodies and drive types from their table rows through upgrades and unlocking to their
 * save blocks, after a short test of ease(). load() fills a table from lines built by the row
 * helpers, where a test sets just the columns it is about. CarData works out parameters, gains,
 * costs and rank values from those columns and its current levels. Unlocking opens notices, which
 * shown() hands back, and blockOf() and loadBlock() write and read the save bytes.
 */
#include "TeamFixture.h"

#include "core/Easing.h"
#include "game/data/SubFormRequest.h"

using CarBodiesTest = TeamFixture;

TEST(EaseTest, InterpolatesInSinglePrecisionBetweenItsEnds)
{
    // Between the ends the value is a + (b - a) * t / n, cut to a whole number: 50 to 10 in 4
    // steps gives 50 - 40 * 1 / 4 = 40 at step 1. With n = 0 and t = 0 the last step already
    // counts as reached, so b comes back.
    const struct {
        int a, b, n, t, expected;
    } cases[] = {
        {0, 7, 5, 3, 4},       // 4.2 truncated
        {10, 50, 4, -1, 10},   // before the first step
        {10, 50, 4, 4, 50},    // from step n on
        {10, 50, 0, 0, 50},    // no steps: no division
        {50, 10, 4, 1, 40},    // downwards
        {1, 3, 7, 4, 2},       // 1 + 2 * 4 / 7 = 2.14
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ease(c.a, c.b, c.n, c.t), c.expected) << c.a << " " << c.b << " " << c.n << " " << c.t;
    }
}

TEST_F(CarBodiesTest, ColumnsWithDefaultLevels)
{
    load("carBodies.txt", {CarBodyRow{.maxUpgradeLevel = -1, .maxExpLevel = -1}.line(),
                              CarBodyRow{.maxUpgradeLevel = 3, .maxExpLevel = 2}.line()});
    CarData* body = g().carBodies.get(0);
    EXPECT_EQ(body->name.text, "Body");
    EXPECT_EQ(body->maxUpgradeLevel, 5);
    EXPECT_EQ(body->maxExpLevel, 5);
    EXPECT_EQ(body->params, body->baseParams);
    EXPECT_EQ(body->params.size(), 15u);
    EXPECT_EQ(g().carBodies.get(1)->maxUpgradeLevel, 3);
    EXPECT_EQ(g().carBodies.get(1)->maxExpLevel, 2);
}

TEST_F(CarBodiesTest, ParametersCombineWithTheDriveType)
{
    load("carBodies.txt", {CarBodyRow{.params = "100,28,100,20,2,0,100,0,0,0,0,0,0,-30,8995"}.line()});
    load("drives.txt", {DriveRow{.modifiers = "1,0,0,1,3,0,0,0,0,0,0,0,0,5,50"}.line(), DriveRow{}.line()});
    CarData* body = g().carBodies.get(0);
    // Drive -1 means no drive type. For index 0 the modifier 1 adds half of 100, damped twice: 15
    // + 35 / 2 = 32.5, then 30 + 2.5 / 2 = 31.25, so 100 becomes 131. At index 3 the half of 20 is
    // added undamped.
    const struct {
        int drive, index, expected;
    } cases[] = {
        {-1, 0, 100},
        {-1, 14, 8990},  // lowered to tens
        {0, 14, 4490},   // a percentage: 8995 * 50 / 100 = 4497, then tens
        {0, 0, 131},     // half of 100 above 15 counts half, above 30 half again
        {0, 1, 28},      // no modifier for this parameter
        {0, 3, 30},      // durability: half of 20 below its cap of 50
        {0, 4, 5},       // added as it is
        {0, 13, 0},      // -30 + 5, never below 0
        {1, 0, 100},     // modifiers all 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body->getParam(c.drive, c.index), c.expected) << c.drive << " " << c.index;
    }
}

TEST_F(CarBodiesTest, UpgradeAndExperienceSteps)
{
    load("carBodies.txt", {CarBodyRow{.upgradeGains = "10,7,0,0", .levelGains = "7,0,0,0",
                              .upgradeCostRange = "10,50", .expRange = "100,500"}
                               .line()});
    CarData* body = g().carBodies.get(0);
    std::vector<int> tens, sevens;
    // The column holds the total over all 5 levels, and a level gets total * level / 5 in whole
    // numbers, less what the levels before it got. For 7 the running totals are 1, 2, 4, 5 and 7,
    // so the steps are 1, 1, 2, 1 and 2 and nothing is lost to rounding.
    for (int level = 1; level <= 5; ++level) {
        tens.push_back(body->getUpgradeGain(0, level));
        sevens.push_back(body->getUpgradeGain(1, level));
    }
    EXPECT_EQ(tens, (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(sevens, (std::vector<int>{1, 1, 2, 1, 2}));
    EXPECT_EQ(body->getLevelGains(3), (std::vector<int>{2, 0, 0, 0}));

    // The costs run from the first to the last possible step.
    std::vector<int> costs;
    // Five levels make five steps, bought at levels 0 to 4, so the price rises by (50 - 10) / 4 =
    // 10 each time. At level 5 there is nothing left to buy, which -1 reports.
    for (int level = 0; level <= 5; ++level) {
        body->upgradeLevels[0] = level;
        costs.push_back(body->getUpgradeCost(0));
    }
    EXPECT_EQ(costs, (std::vector<int>{10, 20, 30, 40, 50, -1}));
    body->expLevel = 4;
    EXPECT_EQ(body->getExpToNextLevel(), 500);
    body->expLevel = 5;
    EXPECT_EQ(body->getExpToNextLevel(), -1);

    // 10 levels reached out of 4 * 5 = 20 give 50 per cent.
    body->upgradeLevels = {5, 5, 0, 0};
    EXPECT_EQ(body->getUpgradeRate(), 50);
}

TEST_F(CarBodiesTest, ShortListsFromDataReadAsZeroAndNoUpgradesRateFull)
{
    load("carBodies.txt", {CarBodyRow{.params = "", .maxUpgradeLevel = 0, .upgradeGains = "", .levelGains = "",
                              .upgradeCostRange = "", .expRange = "5"}
                               .line()});
    load("drives.txt", {DriveRow{.modifiers = "1"}.line()});
    CarData* body = g().carBodies.get(0);
    EXPECT_EQ(body->getParam(0, 0), 0);
    EXPECT_EQ(body->getParam(0, 14), 0);
    EXPECT_EQ(body->getUpgradeGain(2, 1), 0);
    EXPECT_EQ(body->getLevelGains(1), (std::vector<int>{0, 0, 0, 0}));
    // With a limit of 0 the body is already at its top level, so there is no next step to price.
    // The rate below is 100 for the same reason, where a plain division would be 0 / 0.
    EXPECT_EQ(body->getUpgradeCost(0), -1);
    EXPECT_EQ(body->getUpgradeRate(), 100);
    EXPECT_EQ(body->getExpToNextLevel(), 5);
}

TEST_F(CarBodiesTest, RankTablesAndResearchCap)
{
    load("carBodies.txt", {CarBodyRow{.seatHeight = 2, .rank = 0}.line(), CarBodyRow{.rank = 5}.line()});
    CarData* low = g().carBodies.get(0);
    CarData* high = g().carBodies.get(1);
    // The results fit a cap of 30 for rank 0 on whole thousands: 45 gives 30 + 15 / 2 = 37, and
    // 100 gives 30 + 70 / 2 = 65, of which the part above 60 is halved again, to 62.
    EXPECT_EQ(low->capResearchData(45999), 37);
    EXPECT_EQ(low->capResearchData(100000), 62);
    EXPECT_EQ(low->capResearchData(30999), 30);
    EXPECT_EQ(high->getResearchCap(), 80);
    EXPECT_EQ(low->getDevelopWork(), 4000);
    EXPECT_EQ(high->getDevelopWork(), 50000);
    EXPECT_EQ(low->getDevelopTime(), 2 * 86400);
    EXPECT_EQ(high->getDevelopTime(), 7 * 86400);
    EXPECT_EQ(low->getDriverOffset(3), (std::vector<int>{0, -5}));
    EXPECT_EQ(low->getDriverOffset(7), (std::vector<int>{0, -3}));

    // The loader throws its message as a std::string, so the text is caught and compared by hand.
    // The bad rank is in the second row, which shows that lines count from 1.
    try {
        g().loadTable(String("carBodies.txt"), tableLines({CarBodyRow{}.line(), CarBodyRow{.rank = 6}.line()}));
        FAIL() << "a rank of 6 was taken";
    } catch (const std::string& what) {
        EXPECT_EQ(what, "carBodies.txt line 2: the rank 6 is outside 0 to 5");
    }
}

TEST_F(CarBodiesTest, UnlockOpensTheNoticeAndResetFollowsFlagOne)
{
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.flags = 1}.line()});
    load("drives.txt", {DriveRow{}.line(), DriveRow{.flags = 1}.line()});
    // Filled with other values first, so that the zeros expected below can only come from reset().
    for (CarData* body : g().carBodies.data) {
        body->builtCount = 3;
        body->upgradeLevels = {1, 1, 1, 1};
        body->reset();
    }
    for (DriveData* drive : g().drives.data) {
        drive->reset();
    }
    CarData* locked = g().carBodies.get(0);
    EXPECT_EQ(locked->state, 0);
    EXPECT_FALSE(locked->isNew);
    EXPECT_EQ(locked->builtCount, 0);
    EXPECT_EQ(locked->upgradeLevels, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(g().carBodies.get(1)->state, 1);
    EXPECT_TRUE(g().carBodies.get(1)->isNew);
    EXPECT_EQ(g().drives.get(0)->state, 0);
    EXPECT_TRUE(g().drives.get(1)->isNew);

    locked->unlock();
    EXPECT_EQ(locked->state, 1);
    EXPECT_TRUE(locked->isNew);
    // A drive type that is already available shows its notice again but
    // keeps its marker as it was.
    DriveData* open = g().drives.get(1);
    open->isNew = false;
    open->unlock();
    EXPECT_FALSE(open->isNew);

    ASSERT_EQ(shownCount(), 2);
    auto* bodyNotice = shown(0);
    auto* driveNotice = shown(1);
    ASSERT_NE(bodyNotice, nullptr);
    ASSERT_NE(driveNotice, nullptr);
    EXPECT_EQ(bodyNotice->getId(), 5);
    EXPECT_EQ(bodyNotice->mode, 53);
    EXPECT_EQ(bodyNotice->values, (std::vector<int>{0, 0}));
    EXPECT_EQ(driveNotice->values, (std::vector<int>{1, 1}));
}

TEST_F(CarBodiesTest, SaveBlocksRoundTrip)
{
    load("carBodies.txt", {CarBodyRow{}.line()});
    load("drives.txt", {DriveRow{}.line()});
    CarData* body = g().carBodies.get(0);
    body->params[0] = 123456;
    body->upgradeLevels = {1, 2, 3, 4};
    body->expLevel = 2;
    body->builtCount = 7;
    // This also sets isNew, which the block has to bring back as true after reset() has cleared
    // it.
    body->setState(1);
    body->lastUpgradeExtra = -3;
    body->bestMarks = {10, -20, 30000};
    body->expPoints = 999;
    const std::vector<char> bytes = blockOf(*body);
    EXPECT_EQ(bytes.size(), 84u);

    CarData copy = *body;
    body->reset();
    EXPECT_EQ(loadBlock(*body, bytes), 0);
    EXPECT_EQ(body->params, copy.params);
    EXPECT_EQ(body->upgradeLevels, copy.upgradeLevels);
    EXPECT_EQ(body->expLevel, 2);
    EXPECT_EQ(body->builtCount, 7);
    EXPECT_EQ(body->state, 1);
    EXPECT_TRUE(body->isNew);
    EXPECT_EQ(body->lastUpgradeExtra, -3);
    EXPECT_EQ(body->bestMarks, copy.bestMarks);
    EXPECT_EQ(body->expPoints, 999);

    // A save of format version 0 has no experience points.
    g().gameRecord->ints[13] = 0;
    body->reset();
    // The points are the last four bytes of the block, so cutting them leaves the fields before
    // them in place. The version has to be set before loading, since it decides whether the loader
    // looks for them.
    EXPECT_EQ(loadBlock(*body, std::vector<char>(bytes.begin(), bytes.end() - 4)), 0);
    EXPECT_EQ(body->expPoints, 0);
    EXPECT_EQ(body->builtCount, 7);

    DriveData* drive = g().drives.get(0);
    drive->setState(1);
    const std::vector<char> driveBytes = blockOf(*drive);
    // Two bytes of state, high byte first, then one for the marker.
    EXPECT_EQ(driveBytes, (std::vector<char>{0, 1, 1}));
    drive->reset();
    EXPECT_EQ(loadBlock(*drive, driveBytes), 0);
    EXPECT_EQ(drive->state, 1);
    EXPECT_TRUE(drive->isNew);
    // A marker byte other than 1 reads as false.
    EXPECT_EQ(loadBlock(*drive, {0, 1, 2}), 0);
    EXPECT_FALSE(drive->isNew);
}
