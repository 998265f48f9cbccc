// The executable played by taps: a saved game with a ready car enters a
// single race from the room menu and saves it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/data/GameInt.h"
#include "game/screens/RaceFixture.h"

namespace {

using racefixture::kRookieCup;

// The taps of "続きから" on slot 0 from the title.
constexpr const char* kLoadSlot0 = "8 tap 260 310\n14 tap 160 260\n20 tap 230 265\n";

class RaceEntryRunTest : public racefixture::RaceFixture {
  protected:
    int play(const std::string& script, int frames) {
        std::string shots;
        // PITWALL_KEEP_FRAMES=FOLDER keeps every tenth frame there.
        if (const char* keep = std::getenv("PITWALL_KEEP_FRAMES"))
            shots = std::string(" --screenshot ") + keep + "/frame%d.png --screenshot-every 10";
        return program.run(saveFolder.string(), "--lang ja --seed 3 --frames " + std::to_string(frames) +
                                                    shots + " " + program.script(script));
    }
    void loadSlot0() {
        useSaveFolder();
        data()->loadGame(0, false);
    }

    ProgramRun program;
};

TEST_F(RaceEntryRunTest, ASingleRaceIsEnteredFromTheRoomMenuByTaps) {
    // A team with a ready car for its first group, saved in slot 0.
    lineUp(1);
    gameInt(GameInt::RACE_SPEED) = 1;
    app().entries.get(kRookieCup)->getCurrentCircuit()->bestLap = -1;
    app().saveGame(false);

    // The room menu's "ﾚｰｽ" and "草レース" open the single races (their
    // first-time talk tapped through); "エントリーする", "はい"; the windows answered, the
    // room's "セーブ".
    std::string enter = std::string(kLoadSlot0) + "22 answer 5\n"
                                                  "200 answer 0\n"
                                                  "202 tap 280 437\n" // the room menu
                                                  "208 tap 40 69\n"   // "ﾚｰｽ"
                                                  "214 tap 160 100\n" // "草レース"
                                                  "230 tap 160 200\n"
                                                  "240 tap 160 200\n"
                                                  "256 tap 160 322\n" // "エントリーする"
                                                  "264 tap 113 269\n" // "はい"
                                                  "270 answer 10\n"
                                                  "360 tap 40 437\n"; // "セーブ"
    ASSERT_EQ(play(enter, 400), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    loadSlot0();
    EntryData* entry = app().entries.get(kRookieCup);
    ASSERT_EQ(entry->entryCount, 1) << "entered through the list";
    EXPECT_EQ(gameInt(GameInt::SINGLE_ENTRY_ID), kRookieCup);
    EXPECT_EQ(app().eventRunCounts.at(135), 1);
}

} // namespace
