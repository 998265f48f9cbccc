// The bundle validator's run of the game itself: the built bundle loaded by
// the boot screen's staged loader in both languages, then a new game with
// its unlock passes, a save and a load through the record store, and every
// script of the loaded tables reached by its id.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "engine/resources/ResourceManager.h"
#include "game/data/EntryData.h"
#include "game/race/Map.h"
#include "game/screens/BootForm.h"
#include "game/screens/ScreensFixture.h"

namespace {

class BundleLoaderTest : public ScreensTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        const char* build = std::getenv("PITWALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        builtBundle = std::filesystem::path(build) / "bundle";
        ASSERT_TRUE(std::filesystem::is_directory(builtBundle)) << builtBundle;
        setBundleRoot(builtBundle.string());
    }
    std::filesystem::path builtBundle;
};

TEST_P(BundleLoaderTest, TheBuiltBundleBootsAndPlays) {
    enginetest::LanguageScope language(GetParam());
    start();
    auto* boot = form<BootForm>(data()->bootForm);
    ASSERT_EQ(top(), form<FormBase>(data()->titleForm))
        << "stopped at step " << boot->failedStep << " (" << boot->failedFile << "): " << boot->failure;
    AppData& game = *data();

    // Everything the loader reads is there.
    EXPECT_EQ(game.events.length, 274);
    EXPECT_GE(game.characters.length, 61);
    EXPECT_EQ(game.characterLines.length, game.characters.length);
    EXPECT_GE(game.chips.length, 27);
    EXPECT_GE(game.carBodies.length, 7);
    EXPECT_GE(game.entries.length, 4);
    for (int id = 0; id < game.teams.length; ++id)
        ASSERT_NE(game.teams.get(id), nullptr) << "team ids have a gap at " << id;
    EXPECT_GE(game.talkLines.length, 72);
    EXPECT_EQ(game.manualLines.length, 32);
    EXPECT_GT(game.eventMessages.length, 0);
    EXPECT_FALSE(game.newsKeys.empty());
    EXPECT_GE(game.soundNames.size(), 18u);
    ASSERT_EQ(game.courseInfo.size(), 4u) << "a course for each circuit";
    EXPECT_EQ(game.courseInfo[0], (std::vector<int>{13, 0, 0, 64, 32}));
    ASSERT_EQ(game.courseImages.length, 4);
    for (int course = 0; course < 4; ++course) {
        EXPECT_NE(game.courseImages.get(course), nullptr);
        EXPECT_NE(game.courseMaps.get(course), nullptr);
    }
    for (CircuitData* circuit : game.circuits.data)
        if (circuit != nullptr) EXPECT_EQ(circuit->mapNumber, circuit->id) << "its own course";
    ASSERT_NE(game.comPack, nullptr);
    EXPECT_FALSE(game.comPack->sebs.get(0)->opaqueParts) << "the pointer banks are drawn blended";
    EXPECT_FALSE(game.comPack->sebs.get(1)->opaqueParts);
    ASSERT_EQ(game.chipPacks.size(), 3u);
    for (ResourceManager* chips : game.chipPacks)
        EXPECT_NE(chips, nullptr);
    ASSERT_NE(game.bodyPack, nullptr);
    ASSERT_EQ(static_cast<int>(game.bodyBankBase.size()), game.bodyPack->sebs.length);
    EXPECT_EQ(game.bodyBankBase.at(0), 16) << "the head layer's lift in the first pose (the small figure)";
    EXPECT_TRUE(game.figureImagesPrepared);
    if (!GetParam()) {
        EXPECT_EQ(game.talkLines.get(71)->text, "3\t-1\tHow do you do? My name is Momo-lin Tuftwell.");
    }

    // A new game, its unlock sweep and the room's unlock passes.
    game.newGame(0, String("PITWALL"), 1);
    game.runUnlockPass();
    EXPECT_EQ(game.characters.get(1)->state, 1) << "the starting driver is not available";
    EXPECT_EQ(game.characters.get(3)->state, 0) << "person 3 joins in May, not at the start";
    EXPECT_EQ(game.entries.get(0)->state, 1);
    EXPECT_EQ(game.entries.get(2)->state, 0) << "the junior series opens after the opening event";
    game.markEventRun(100);
    game.gameRecord->ints[GameInt::MONTH] = 4;
    game.unlockCooldown = 0;
    game.checkCursors.assign(6, 0);
    for (int pass = 0; pass < 400 && game.entries.get(2)->state == 0; ++pass)
        game.runUnlockPass();
    EXPECT_EQ(game.entries.get(2)->state, 1) << "the junior series opens in May after the opening";

    // Saved and loaded again through the record store.
    game.addMoney(321);
    const long long money = game.gameRecord->longs.at(0);
    game.saveGame(false);
    game.newGame(1, String("OTHER"), 2);
    game.loadGame(0, false);
    EXPECT_EQ(game.gameRecord->strings.at(0).text, "PITWALL");
    EXPECT_EQ(game.gameRecord->longs.at(0), money);
    EXPECT_EQ(game.entries.get(2)->state, 1);

    // Every script of the tables is found again by its id.
    int scripts = 0;
    for (int id = 0; id < 12000; ++id) {
        // An id past its table's end raises instead of answering none.
        AppData::Script* script = nullptr;
        try {
            script = game.getScript(id);
        } catch (const std::out_of_range&) {
            continue;
        }
        if (script == nullptr || script->empty()) continue;
        ++scripts;
        const int found = game.getScriptId(script);
        ASSERT_GE(found, 0) << id;
        EXPECT_EQ(*game.getScript(found), *script) << id;
    }
    EXPECT_GT(scripts, 0);
}

TEST_P(BundleLoaderTest, TheRoomsEventsRunOnTheBuiltBundle) {
    enginetest::LanguageScope language(GetParam());
    start();
    AppData& game = *data();
    ASSERT_EQ(top(), form<FormBase>(game.titleForm));
    game.newGame(0, String("PITWALL"), 1);
    consoleLines.clear();

    // Every event the room fires, with texts of as many parts as any of
    // them takes; the rescue with the money it grants.
    const int ids[] = {100, 101, 104, 105, 111, 123, 137, 160, 167, 168, 169, 176, 187, 188, 189, 190,
                       191, 192, 193, 194, 201, 202, 213, 214, 217, 218, 219, 220, 227, 228, 242, 243,
                       244, 245, 246, 247, 248, 251, 252, 253, 254, 255, 262, 263, 265, 273};
    const std::vector<int> rescue = {3000};
    for (int id : ids) {
        SCOPED_TRACE("event " + std::to_string(id));
        AppData::Script* script = game.getScript(id);
        ASSERT_NE(script, nullptr);
        EXPECT_FALSE(script->empty()) << "the event has a script";
        const long long before = game.gameRecord->longs.at(0);
        EXPECT_NO_THROW(game.runEvent(id, String("A\tB\tC\tD"), id == 104 ? &rescue : nullptr));
        if (id == 104)
            EXPECT_EQ(game.gameRecord->longs.at(0), before + 3000);
        else
            EXPECT_EQ(game.gameRecord->longs.at(0), before) << "only the rescue moves money";
        // The windows the event opened, answered as a player would.
        EXPECT_TRUE(answerUntilCurrent(form<FormBase>(game.titleForm), 2000, 8));
    }
    EXPECT_EQ(consoleLines, std::vector<std::string>()) << "no script fault on the console";
}

using BuiltCourses = BundleLoaderTest;

// Every course of the bundle as a race day reads it after the boot screen:
// a ring the racers can drive, its start on the first straight with the grid
// behind it, walls on both sides and a crowd that can fill its stands.
TEST_F(BuiltCourses, EveryCourseIsARaceTrack) {
    start();
    AppData& game = *data();
    ASSERT_EQ(top(), form<FormBase>(game.titleForm));
    int mirrored = 0;
    std::set<int> turns;
    for (int course = 0; course < game.courseMaps.length; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        Map map;
        ByteArray* bytes = game.courseMaps.get(course);
        map.load(bytes);
        map.build();
        mirrored += map.isMirrored() ? 1 : 0;
        EXPECT_GE(map.startSlots.size(), 12u);
        EXPECT_GT(map.courseLength, 1000.0f);
        EXPECT_FALSE(map.barrierSegments[0].empty());
        EXPECT_FALSE(map.barrierSegments[1].empty());
        const auto* first = dynamic_cast<StraightNode*>(map.courseNodes.get(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->sector, 2 * map.startDirection) << "the start faces along the first straight";
        EXPECT_GT(map.startOffset, 0);
        EXPECT_LT(static_cast<float>(map.startOffset), map.checkPoints.get(0)->length);
        for (int k = 1; k < map.courseNodes.length; k += 2) {
            const int turn = dynamic_cast<CornerNode*>(map.courseNodes.get(k))->turn;
            EXPECT_TRUE(turn != 0 && turn >= -3 && turn <= 3) << turn;
            turns.insert(std::abs(turn));
        }
        // The grid lies behind the start, along the start direction.
        const NumArray<float>& ahead = AppData::directions.at(static_cast<size_t>(2 * map.startDirection));
        const float startAt = map.startPosition.x * ahead.values[0] + map.startPosition.z * ahead.values[1];
        for (const auto& [column, row] : map.startSlots) {
            const std::vector<int>& centre = game.toIsoCentre(column, row);
            EXPECT_LT(centre[0] * ahead.values[0] + centre[1] * ahead.values[1], startAt)
                << column << "," << row;
        }
        // Stands whose banks show the crowd's sizes, and the finish line.
        EXPECT_GT(map.chipsByModel.get(5)->length + map.chipsByModel.get(6)->length, 0);
        for (int model : {5, 6})
            EXPECT_GE(game.chipPacks[0]->sebs.get(game.chips.get(model)->getSebBank())->getFrameCount(), 6);
        int finish = 0;
        for (int r = 0; r < map.getRowCount(); ++r)
            for (int c = 0; c < map.getColumnCount(); ++c)
                for (MapChip* chip : map.getCellAt(c, r)->data)
                    finish += chip->getModelId() == 19 ? 1 : 0;
        EXPECT_GE(finish, 3) << "the finish line across the road";
        EXPECT_GT(map.blockColumns * map.blockRows, 0);
    }
    EXPECT_EQ(mirrored, 2) << "course00 and the harbour circuit run the mirrored way";
    // Gentle corners and right angles; none of three sectors, which the
    // fastest cars take only by a wall.
    EXPECT_EQ(turns, (std::set<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Languages, BundleLoaderTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Japanese" : "English");
                         });

} // namespace
