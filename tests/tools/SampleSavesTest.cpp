// Saved games of the built bundle's own tables: a save read back and saved
// again gives the same bytes, and one game never leaks into the next.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/EntryData.h"
#include "game/data/TeamData.h"
#include "game/menus/SubForm.h"
#include "game/screens/RoomForm.h"
#include "game/screens/ScreensFixture.h"

namespace {

class SampleSavesTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        const char* build = std::getenv("PITWALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        const std::filesystem::path built = std::filesystem::path(build) / "bundle";
        ASSERT_TRUE(std::filesystem::is_directory(built)) << built;
        setBundleRoot(built.string());
        start();
        ASSERT_EQ(top(), form<FormBase>(data()->titleForm));
        AppData::seedRandom(7);
    }

    AppData& game() { return *data(); }
    static std::string key(int slot, bool autoSave) {
        return "SAVE_" + std::to_string((autoSave ? 3 : 1) + slot);
    }
    // The record that saveGame writes for the current slot.
    std::vector<char> saved(bool autoSave) {
        game().saveGame(autoSave);
        return stored(key(game().currentSlot, autoSave));
    }
    int stamp() {
        const std::vector<int>& ints = game().gameRecord->ints;
        return ints.at(GameInt::YEAR) * 10000 + ints.at(GameInt::MONTH) * 100 + ints.at(GameInt::WEEK);
    }

    // The room runs a year frame by frame; every screen the weeks open is
    // closed at once, which declines each question and each race. What is
    // saved is the point, not the pictures: the frames paint nothing.
    void playAYear() {
        paintFrames(FormManager::Painting::kNone);
        auto* room = form<FormBase>(game().roomForm);
        forms()->changeForm(room);
        ASSERT_TRUE(runUntilCurrent(room));
        const int end = stamp() + 10000;
        for (int guard = 0; stamp() < end; ++guard) {
            ASSERT_LT(guard, 20000) << "the year did not pass";
            while (top() != room) {
                auto* screen = dynamic_cast<SubForm*>(top());
                ASSERT_NE(screen, nullptr);
                screen->close(-1);
                frame();
            }
            frame();
        }
    }
};

TEST_F(SampleSavesTest, ASaveReadBackSavesTheSameBytes) {
    struct Case {
        int slot;
        bool autoSave;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{1, false}}) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + (c.autoSave ? " auto" : " manual"));
        game().newGame(c.slot, String("PITWALL"), 3);
        const std::vector<char> first = saved(c.autoSave);
        ASSERT_FALSE(first.empty());
        game().loadGame(c.slot, c.autoSave);
        EXPECT_EQ(saved(c.autoSave), first);
    }
}

TEST_F(SampleSavesTest, ASaveAfterAYearReadsBackToTheSameBytes) {
    game().newGame(0, String("PITWALL"), 1);
    playAYear();
    const std::vector<char> first = saved(false);
    game().loadGame(0, false);
    const std::vector<char> again = saved(false);
    EXPECT_EQ(again, first);
    game().loadGame(0, false);
    EXPECT_EQ(saved(false), first);
}

TEST_F(SampleSavesTest, AnotherGameLeavesNothingInALoadedOne) {
    AppData& g = game();
    g.newGame(0, String("FIRST"), 1);
    const std::vector<char> first = saved(false);

    // A second game in the other slot: an entry with a race run, and the
    // colour of a rival team so that the clash moves it.
    int clashing = -1;
    for (int id = 1; id < g.teams.length && clashing == -1; ++id)
        if (g.teams.get(id) != nullptr && g.teams.get(id)->teamClass == 0) clashing = id;
    ASSERT_NE(clashing, -1);
    const int rivalColour = g.teams.get(clashing)->colour;
    g.newGame(1, String("SECOND"), rivalColour);
    ASSERT_NE(g.teams.get(clashing)->colour, rivalColour) << "the clash moved the rival";
    EntryData* entry = nullptr;
    for (EntryData* e : g.entries.data)
        if (e != nullptr && e->state == 1 && !e->races.empty()) entry = e;
    ASSERT_NE(entry, nullptr);
    entry->enter();
    g.gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX) = entry->id;
    entry->simulateRace();
    entry->enter();
    g.queueMessage(0, String("from the second game"));
    g.saveGame(false);

    g.loadGame(0, false);
    EXPECT_EQ(g.teams.get(clashing)->colour, rivalColour) << "the rival has its table colour again";
    EXPECT_EQ(g.notices.size(), 0) << "the second game's notices went with it";
    EXPECT_EQ(saved(false), first);

    // A new game starts from the tables too.
    g.loadGame(1, false);
    g.newGame(1, String("THIRD"), 1);
    for (EntryData* e : g.entries.data) {
        if (e == nullptr) continue;
        EXPECT_EQ(e->standings, nullptr) << e->id;
        EXPECT_EQ(e->lastStandings, nullptr) << e->id;
    }
    EXPECT_EQ(g.teams.get(clashing)->colour, rivalColour);
}

} // namespace
