/*
 * Checks what the game's single AppData object starts with, what its teardown hands on and which
 * constant tables it brings. The instance pool holds the object together with its four forms, so
 * emptying the pool is how a test tears the game down. Calls to the engine are recorded as text in
 * hooks.calls, which lets a test compare both the calls and their order. The later tests call
 * game() first and then read AppData's static tables.
 */
#include "GameStateFixture.h"

#include "game/data/RaceFormStandIn.h"
#include "game/data/RoomFormStandIn.h"

#include <cmath>
#include <vector>

using AppDataTest = GameStateFixture;

TEST_F(AppDataTest, OneGameStateWhoseFormsAreMadeAndPooledInOrder)
{
    AppData* first = AppData::getInstance();
    EXPECT_EQ(AppData::getInstance(), first);

    // The room and race forms asked for the game state while it was starting.
    EXPECT_EQ(dynamic_cast<RoomFormStandIn*>(first->roomForm)->appData, first);
    EXPECT_EQ(dynamic_cast<RaceFormStandIn*>(first->raceForm)->appData, first);

    // The position in this list is both a form's id and its place in the pool: boot 0, title 1,
    // room 2, race 3. The game state follows at 4, after the forms made while it was starting, so
    // a form added or moved shifts these numbers.
    const std::vector<GameForm*> forms = {first->bootForm, first->titleForm, first->roomForm, first->raceForm};
    ASSERT_EQ(instancePool.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(forms[static_cast<size_t>(i)]->getId(), i);
        EXPECT_EQ(instancePool.elementAt(i), static_cast<Object*>(forms[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(instancePool.elementAt(4), static_cast<Object*>(first));
    EXPECT_EQ(first->platformName.text, "win");
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"portal ''"});
}

TEST_F(AppDataTest, StartsWithNothingLoaded)
{
    AppData& g = game();
    EXPECT_EQ(g.gameRecord, nullptr);
    EXPECT_EQ(g.map, nullptr);
    EXPECT_EQ(g.comPack, nullptr);
    EXPECT_EQ(g.raceImage, nullptr);
    EXPECT_EQ(g.offscreenImage, nullptr);
    EXPECT_EQ(g.currentBgm, -1);
    EXPECT_EQ(g.appliedBgmVolume, -1);
    EXPECT_EQ(g.chipPacks, std::vector<ResourceManager*>(3, nullptr));
    for (Ary<Ary<Image>>* cache : {&g.bodyImages, &g.headImages, &g.carImages}) {
        ASSERT_EQ(cache->length, 100);
        EXPECT_EQ(cache->get(99), nullptr);
    }
    EXPECT_EQ(g.packFlags, std::vector<int>(26, 0));
    EXPECT_EQ(g.drawQueueCounts, std::vector<int>(4, 0));
    ASSERT_EQ(g.drawLayers.size(), 4u);
    EXPECT_EQ(g.drawLayers[3], std::vector<AppData::DrawCommand>(100, AppData::DrawCommand{}));
    EXPECT_EQ(g.settingsRecord.getCount(1), 0);
    EXPECT_EQ((std::vector<int>{g.flag1, g.flag2, g.flag3, g.flag4, g.flag5, g.flag6}),
        (std::vector<int>{-1, 0, 0, -1, -1, -1}));

    // Nothing was loaded, so the teardown disposes of nothing.
    instancePool.removeAllElements();
    // Still only the entry from the start: a teardown that passed null pointers on would add
    // destroy entries here.
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"portal ''"});
}

TEST_F(AppDataTest, TeardownHandsWhatIsHeldToTheEngine)
{
    AppData& g = game();
    // Stand-in addresses: the recording hooks never look behind them.
    static char held[4];
    // A pointer only has to be non-null to count as held. The address held[0] can serve twice, for
    // a pack and an image, because the hooks record the kind of thing destroyed and not its
    // address.
    g.comPack = reinterpret_cast<ResourceManager*>(&held[0]);
    g.vehiclePack = reinterpret_cast<ResourceManager*>(&held[1]);
    g.chipPacks[2] = reinterpret_cast<ResourceManager*>(&held[2]);
    g.map = reinterpret_cast<Map*>(&held[3]);
    g.raceImage = reinterpret_cast<Image*>(&held[0]);
    g.gameRecord = AppData::newGameRecord();
    hooks.calls.clear();
    instancePool.removeAllElements();
    // The three pack entries are comPack, vehiclePack and the one filled place of chipPacks; its
    // two null places add none. The order counts too: packs, then the map, then the race image.
    // The game record adds no entry.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"destroy pack", "destroy pack", "destroy pack", "destroy map",
                               "destroy image"}));
    // A new game state can be made afterwards.
    EXPECT_NE(AppData::getInstance(), nullptr);
}

TEST_F(AppDataTest, NameTablesNumberTheRecordsAndThePacks)
{
    game();
    StringArray* records = AppData::nameTables.get(0);
    StringArray* packs = AppData::nameTables.get(1);
    ASSERT_EQ(records->length, 5);
    EXPECT_EQ(records->slots[0]->text, "system");
    EXPECT_EQ(records->slots[4]->text, "auto2");
    ASSERT_EQ(packs->length, 26);
    const struct {
        int number;
        const char* pack;
    } cases[] = {{0, "xls"}, {2, "title"}, {18, "room"}, {20, "tchip"}, {21, "road"}, {25, "vehicle2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(packs->slots[static_cast<size_t>(c.number)]->text, c.pack) << c.number;
    }
}

TEST_F(AppDataTest, ConstantTablesOfTheFiguresAndTheMap)
{
    game();
    ASSERT_EQ(AppData::bodyAnimTable.size(), 28u);
    EXPECT_EQ(AppData::bodyAnimTable[0].values, (std::vector<int>{0, 1, -1, 2, 0}));
    EXPECT_EQ(AppData::bodyAnimTable[19].values[1], 3);
    EXPECT_EQ(AppData::bodyAnimTable[27].values, (std::vector<int>{0, 4, -1, 2, 3}));

    ASSERT_EQ(AppData::chipSegments.size(), 42u);
    EXPECT_EQ(AppData::chipSegments[3].length, 0);
    // 47 % 42 is 5, so this reads row 5 of the 42.
    EXPECT_EQ(AppData::chipSegments[47 % 42].values, (std::vector<int>{29, 0, 29, 29}));
    EXPECT_EQ(AppData::chipSegments[41].values, (std::vector<int>{59, 0, 10, 28}));
    ASSERT_EQ(AppData::objectSegments.size(), 12u);
    EXPECT_EQ(AppData::objectSegments[11].values, (std::vector<int>{47, 13, 12, 13}));
    for (const auto* table : {&AppData::chipSegments, &AppData::objectSegments}) {
        for (const NumArray<int>& row : *table) {
            for (int i = 0; i < row.length; ++i) {
                // Even places hold at most 60 and odd places at most 30, in both tables. Row 5 of
                // chipSegments is 29, 0, 29, 29: its last 29 sits in an odd place, where 31 would
                // fail. Row 3 is empty and passes without a check.
                EXPECT_LE(row.values[static_cast<size_t>(i)], i % 2 == 0 ? 60 : 30);
            }
        }
    }
    ASSERT_EQ(AppData::facingTable.size(), 4u);
    EXPECT_EQ(AppData::facingTable[2].values, (std::vector<int>{-1, 1}));
    ASSERT_EQ(AppData::popupLabelTable.size(), 24u);
    EXPECT_EQ(AppData::popupLabelTable[22].values, (std::vector<int>{0, 0}));
    EXPECT_EQ(AppData::popupLabelTable[23].values, (std::vector<int>{1, 0}));
}

TEST_F(AppDataTest, DirectionsAreUnitVectorsOnTheTileGrid)
{
    game();
    ASSERT_EQ(AppData::directions.size(), 8u);
    // Even indexes are slanted: (2, 1) divided by its length, the root of 5, gives 0.894427 and
    // 0.447214. Odd indexes lie along the axes. Opposite directions are four apart, as 0 and 4
    // show.
    const float expected[8][2] = {{0.894427f, -0.447214f}, {1, 0}, {0.894427f, 0.447214f}, {0, 1},
        {-0.894427f, 0.447214f}, {-1, 0}, {-0.894427f, -0.447214f}, {0, -1}};
    for (size_t i = 0; i < 8; ++i) {
        const std::vector<float>& d = AppData::directions[i].values;
        EXPECT_NEAR(d[0], expected[i][0], 1e-6) << i;
        EXPECT_NEAR(d[1], expected[i][1], 1e-6) << i;
        EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1]), 1.0f, 1e-6) << i;
    }
}

TEST_F(AppDataTest, DefaultSettingsOutsideJapanUseDollarsAndMiles)
{
    game();
    EXPECT_EQ(AppData::defaultSettingsInts.values,
        (std::vector<int>{100, 0, 0, 3, 3, 0, -1, -1, -1, -1, 0, 0, 0, -1, 0, 0, -1, 1, 1, 1, 1}));
    EXPECT_EQ(AppData::defaultSettingsLongs.values, (std::vector<long long>{0, 0, 0, 0}));
}
