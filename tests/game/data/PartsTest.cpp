/*
 * Checks car parts and part types from table row to save block. The tests write rows with load(),
 * which fills g().parts and g().partsTypes, then set levels and bonuses on the loaded objects and
 * read back parameters, costs, states and saved bytes. A part finds its type through the type id
 * in its row, so tests of icons and type flags load both tables. Bonuses are kept in one row per
 * upgrade level, which ties the maximum level to the size of upgradeBonus and of the save block.
 */
#include "TeamFixture.h"

#include "game/data/SubFormRequest.h"

using PartsTest = TeamFixture;

// The letter is already gone from the text field once the row is loaded. An m or b outside the tag
// has to survive, as in "<po=12>mb".
TEST_F(PartsTest, TheFirstPositionTagLosesItsLetter)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<po=m12>abc", "<po=12>abc"},
        {"ひだり<po=b3>みぎ", "ひだり<po=3>みぎ"},
        {"<po=12>x<po=m4>", "<po=12>x<po=m4>"},  // only the first tag is looked at
        {"no tag, m and b", "no tag, m and b"},
        {"<po=m12", "<po=m12"},                  // a tag that never closes
        {"<po=12>mb", "<po=12>mb"},
    };
    for (const auto& c : cases) {
        load("parts.txt", {PartRow{.text = c.text}.line()});
        EXPECT_EQ(g().parts.get(0)->text.text, c.expected) << c.text;
    }
}

TEST_F(PartsTest, ParameterRowsRiseWithTheLevels)
{
    // Rows [parameter, base, upgrade gain, experience gain]; parameter 2
    // twice, the later row wins.
    load("parts.txt", {PartRow{.paramRows = "0,10,5,10&2,1,0,0&2,7,10,0"}.line()});
    PartsData* part = g().parts.get(0);
    // Bonus row 2 gets a large value so that counting one row too many at upgrade level 2 would
    // show up at once.
    part->upgradeBonus[0][0] = 3;
    part->upgradeBonus[1][0] = 4;
    part->upgradeBonus[2][0] = 100;

    // The gains are totals reached at level 5, and a lower level gets its share: at level 2
    // parameter 0 adds 5 * 2 / 5 = 2 for upgrades and 10 * 2 / 5 = 4 for experience. With the
    // bonus, rows 0 and 1 add 3 + 4, so 16 becomes 23.
    const struct {
        bool withBonus;
        int expLevel, upgradeLevel;
        int param0, param2;
    } cases[] = {
        {false, 0, 0, 10, 7},
        {false, 5, 5, 25, 17},
        {false, 2, 2, 16, 11},  // 10 + 2 + 4
        {true, 2, 2, 23, 11},   // bonus rows 0 and 1 only
        {true, 0, 0, 10, 7},
    };
    for (const auto& c : cases) {
        const std::vector<int>& v = *part->getParams(c.withBonus, c.expLevel, c.upgradeLevel);
        EXPECT_EQ(v[0], c.param0) << c.withBonus << c.expLevel << c.upgradeLevel;
        EXPECT_EQ(v[2], c.param2) << c.withBonus << c.expLevel << c.upgradeLevel;
        EXPECT_EQ(v[1], 0);
    }

    // Rows cut short or naming no parameter of the list never reach past
    // the end of anything.
    load("parts.txt", {PartRow{.paramRows = "20,5,5,5&-1,1,1,1&&4&3,6"}.line()});
    // The list starts filled with 9 to prove that getParams() overwrites all 15 slots. The row
    // "3,6" has no gains and counts with its base alone, "4" has no base and gives 0, and
    // parameters 20 and -1 are skipped.
    std::vector<int> out(15, 9);
    g().parts.get(0)->getParams(true, 5, 5, out);
    EXPECT_EQ(out, (std::vector<int>{0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PartsTest, LevelsCostsAndAPartWithoutUpgrades)
{
    load("parts.txt", {PartRow{.maxUpgradeLevel = -1, .maxExpLevel = -1}.line(),
                          PartRow{.maxUpgradeLevel = 0, .images = ""}.line(), PartRow{.rank = 3}.line()});
    PartsData* part = g().parts.get(0);
    // A maximum of -1 in the row stands for the default of 5 levels.
    EXPECT_EQ(part->maxUpgradeLevel, 5);
    EXPECT_EQ(part->upgradeBonus.size(), 5u);
    EXPECT_EQ(part->getUpgradeCost(), 10);
    part->upgradeLevel = 4;
    EXPECT_EQ(part->getUpgradeCost(), 50);
    // Level 4 of 5 is 80 percent.
    EXPECT_EQ(part->getUpgradeRate(), 80);
    part->upgradeLevel = 5;
    // At the top level there is no next step, and -1 says so for the upgrade cost and for the
    // experience still needed.
    EXPECT_EQ(part->getUpgradeCost(), -1);
    part->expLevel = 5;
    EXPECT_EQ(part->getExpToNextLevel(), -1);
    EXPECT_EQ(part->getImage(), 7);

    PartsData* fixed = g().parts.get(1);
    // With a maximum of 0 the part counts as fully upgraded; working out level / maximum would
    // divide by zero here. Its block has no bonus rows and shrinks to 11 bytes.
    EXPECT_EQ(fixed->getUpgradeRate(), 100);
    EXPECT_EQ(fixed->getUpgradeCost(), -1);
    EXPECT_TRUE(fixed->upgradeBonus.empty());
    EXPECT_EQ(blockOf(*fixed).size(), 11u);
    EXPECT_EQ(fixed->getImage(), -1);

    EXPECT_EQ(g().parts.get(2)->getDevelopWork(), 150 * 200);
}

TEST_F(PartsTest, TypesIconsAndRoadSurfaces)
{
    load("partsType.txt", {PartTypeRow{.icon = 4}.line(), PartTypeRow{.icon = 9, .flags = 2}.line()});
    load("parts.txt", {PartRow{.typeId = 0}.line(), PartRow{.typeId = 1}.line()});
    EXPECT_EQ(g().parts.get(0)->getIcon(), 4);
    EXPECT_FALSE(g().parts.get(0)->isTypeFlag2());
    EXPECT_EQ(g().parts.get(1)->getIcon(), 9);
    EXPECT_TRUE(g().parts.get(1)->isTypeFlag2());
    EXPECT_EQ(g().parts.get(1)->getPartsType(), g().partsTypes.get(1));

    // Two of these names are written in half-width kana, and a full-width spelling would be a
    // different string, so keep the characters exactly as they are.
    for (const char* road : {"ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ", "凍結路"}) {
        EXPECT_TRUE(PartsData::isRoadSurfaceName(String(road))) << road;
    }
    EXPECT_FALSE(PartsData::isRoadSurfaceName(String("速度")));
}

TEST_F(PartsTest, ResetObtainAndTypeState)
{
    load("parts.txt", {PartRow{}.line(), PartRow{.flags = 1}.line()});
    load("partsType.txt", {PartTypeRow{}.line(), PartTypeRow{.flags = 1}.line()});
    // Levels and bonuses are changed first, so the zeros checked below must come from reset().
    for (PartsData* part : g().parts.data) {
        part->upgradeLevel = 3;
        part->upgradeBonus[0][0] = 5;
        part->reset();
    }
    for (PartsTypeData* type : g().partsTypes.data) {
        type->reset();
    }
    PartsData* part = g().parts.get(0);
    EXPECT_EQ(part->state, 0);
    EXPECT_EQ(part->upgradeLevel, 0);
    EXPECT_EQ(part->upgradeBonus[0][0], 0);
    // Owned from the start, without the new marker.
    EXPECT_EQ(g().parts.get(1)->state, 2);
    EXPECT_FALSE(g().parts.get(1)->isNew);

    part->obtain();
    EXPECT_EQ(part->state, 2);
    EXPECT_FALSE(part->isNew);
    // The count of one also shows that reset() announces nothing, not even for the part that is
    // owned from the start.
    ASSERT_EQ(shownCount(), 1);
    auto* notice = shown(0);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->mode, 53);
    EXPECT_EQ(notice->values, (std::vector<int>{2, 0}));

    PartsTypeData* locked = g().partsTypes.get(0);
    EXPECT_EQ(locked->state, 0);
    EXPECT_FALSE(locked->isNew);
    EXPECT_EQ(locked->value1, 1);
    EXPECT_EQ(locked->value2, 2);
    EXPECT_EQ(g().partsTypes.get(1)->state, 1);
    EXPECT_TRUE(g().partsTypes.get(1)->isNew);
}

TEST_F(PartsTest, SaveBlocksRoundTrip)
{
    load("parts.txt", {PartRow{.maxUpgradeLevel = 2}.line()});
    load("partsType.txt", {PartTypeRow{}.line()});
    PartsData* part = g().parts.get(0);
    part->setState(2);
    part->isNew = true;
    part->expLevel = 3;
    part->upgradeLevel = 2;
    part->bestFitPercent = 120;
    part->upgradeBonus[0][0] = -4;
    part->upgradeBonus[1][14] = 300;
    part->expPoints = 77;
    const std::vector<char> bytes = blockOf(*part);
    // The bonuses take 2 rows of 15 values at 2 bytes each, 60 of the 71 bytes. The values -4 and
    // 300 check that both the sign and a number beyond one byte survive.
    EXPECT_EQ(bytes.size(), 2 + 1 + 1 + 1 + 2 + 2u * 15 * 2 + 4);

    // Without this reset the checks would pass on the values still standing in the object.
    part->reset();
    EXPECT_EQ(loadBlock(*part, bytes), 0);
    EXPECT_EQ(part->state, 2);
    EXPECT_TRUE(part->isNew);
    EXPECT_EQ(part->expLevel, 3);
    EXPECT_EQ(part->upgradeLevel, 2);
    EXPECT_EQ(part->bestFitPercent, 120);
    EXPECT_EQ(part->upgradeBonus[0][0], -4);
    EXPECT_EQ(part->upgradeBonus[1][14], 300);
    EXPECT_EQ(part->expPoints, 77);

    // expPoints are the last 4 bytes of the block. With ints[13] at 0 a block that ends before
    // them still loads, and the points keep the 0 from reset().
    g().gameRecord->ints[13] = 0;
    part->reset();
    EXPECT_EQ(loadBlock(*part, std::vector<char>(bytes.begin(), bytes.end() - 4)), 0);
    EXPECT_EQ(part->expPoints, 0);
    EXPECT_EQ(part->bestFitPercent, 120);

    PartsTypeData* type = g().partsTypes.get(0);
    // -5 and 1 << 20 need a sign and more than two bytes, so a narrower field in the 10-byte block
    // would spoil them.
    type->value1 = -5;
    type->value2 = 1 << 20;
    type->setState(1);
    const std::vector<char> typeBytes = blockOf(*type);
    EXPECT_EQ(typeBytes.size(), 10u);
    type->reset();
    EXPECT_EQ(loadBlock(*type, typeBytes), 0);
    EXPECT_EQ(type->value1, -5);
    EXPECT_EQ(type->value2, 1 << 20);
    EXPECT_EQ(type->state, 1);
    EXPECT_TRUE(type->isNew);
}
