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

using programscript::kSingleRaceEntered;

class RaceEntryRunTest : public racefixture::RaceFixture {
  protected:
    int play(const std::string& script, int frames) {
        const std::string shots = ProgramRun::keptFrames("frame");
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

    ASSERT_EQ(play(kSingleRaceEntered, 400), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    loadSlot0();
    EntryData* entry = app().entries.get(kRookieCup);
    ASSERT_EQ(entry->entryCount, 1) << "entered through the list";
    EXPECT_EQ(gameInt(GameInt::SINGLE_ENTRY_ID), kRookieCup);
    EXPECT_EQ(app().eventRunCounts.at(135), 1);
}

} // namespace
