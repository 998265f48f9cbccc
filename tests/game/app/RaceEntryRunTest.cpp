// The executable played by taps: a saved game with a ready car enters a
// single race from the room menu, and on the race week the race day runs
// through the line-up, the practice run, qualifying, the race and its
// results back to the room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/data/EntryRecord.h"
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
        if (const char* keep = std::getenv("PITWALL_KEEP_FRAMES"))
            shots = std::string(" --screenshot ") + keep + "/frame%d.png --screenshot-every 10";
        return program.run(saveFolder.string(), "--lang ja --seed 3 --frames " + std::to_string(frames) +
                                                    shots + " " + program.script(script));
    }
    void loadSlot0() {
        useSaveFolder();
        data()->loadGame(0, false);
    }
    // This year's income less its spending.
    long long yearBalance() {
        const std::vector<std::vector<long long>>& year = app().ledger.at(1);
        return std::accumulate(year.at(0).begin(), year.at(0).end(), 0LL) -
               std::accumulate(year.at(1).begin(), year.at(1).end(), 0LL);
    }
    long long money() { return app().gameRecord->longs.at(AppData::MONEY); }

    ProgramRun program;
};

TEST_F(RaceEntryRunTest, ASingleRaceEnteredFromTheRoomMenuIsRacedOnItsDay) {
    // A team with a ready car for its first group, saved in slot 0.
    lineUp(1);
    gameInt(GameInt::RACE_SPEED) = 1;
    app().entries.get(kRookieCup)->getCurrentCircuit()->bestLap = -1;
    app().saveGame(false);

    // The room menu's "ﾚｰｽ" opens the single races (its first-time talk
    // tapped through); "エントリーする", "はい"; the windows answered, the
    // room's "セーブ".
    std::string enter = std::string(kLoadSlot0) + "22 answer 20\n"
                                                  "60 answer 0\n"
                                                  "62 tap 280 437\n" // the room menu
                                                  "68 tap 40 69\n"   // "ﾚｰｽ"
                                                  "84 tap 160 200\n"
                                                  "94 tap 160 200\n"
                                                  "110 tap 160 322\n" // "エントリーする"
                                                  "118 tap 113 269\n" // "はい"
                                                  "124 answer 10\n"
                                                  "220 tap 40 437\n"; // "セーブ"
    ASSERT_EQ(play(enter, 260), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    loadSlot0();
    EntryData* entry = app().entries.get(kRookieCup);
    ASSERT_EQ(entry->entryCount, 1) << "entered through the list";
    EXPECT_EQ(gameInt(GameInt::SINGLE_ENTRY_ID), kRookieCup);
    EXPECT_EQ(app().eventRunCounts.at(135), 1);

    // The weeks to the race skipped: the race week.
    entry->weekCount = entry->getCurrentRace()->at(1);
    app().saveGame(false);
    const long long before = money();
    const long long balance = yearBalance();
    const long long prizes = app().gameRecord->longs.at(2);

    // Loaded again, the windows answered by the select key; a tap every 20
    // frames where the line-up has its "出発する", which also turns the
    // race-day panel, the practice run, qualifying, the race and the result
    // pages; back in the room "セーブ".
    std::string race = std::string(kLoadSlot0) + "22 answer 20\n";
    for (int frame = 30; frame <= 1690; frame += 20)
        race += std::to_string(frame) + " tap 160 282\n";
    race += "1720 tap 40 437\n";
    ASSERT_EQ(play(race, 1760), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    // The room, the race day (its own sub-screens between), the room.
    std::vector<std::string> around;
    for (const std::string& form : program.forms()) {
        if (form == "form=5") continue;
        if (around.empty() || around.back() != form) around.push_back(form);
    }
    EXPECT_EQ(std::vector<std::string>(around.begin() + 2, around.end()),
              (std::vector<std::string>{"form=2", "form=3", "form=2"}));

    loadSlot0();
    entry = app().entries.get(kRookieCup);
    const int place = entry->bestResult;
    ASSERT_NE(place, -1) << "the race was run and taken by the room";
    ASSERT_NE(entry->standings, nullptr);
    ASSERT_NE(entry->standings->get(0), nullptr);
    EXPECT_EQ(entry->standings->get(0)->finishingPlace(0), place) << "the team's car raced";
    EXPECT_EQ(app().gameRecord->longs.at(2), prizes + entry->getPrize(0, place)) << "the prize total";
    EXPECT_GT(gameInt(GameInt::BEST_SETTING1) + gameInt(GameInt::BEST_SETTING2) +
                  gameInt(GameInt::BEST_SETTING3),
              0)
        << "the practice run's values kept";
    EXPECT_EQ(money() - before, yearBalance() - balance) << "money moved only through the ledgers";
}

} // namespace
