// The executable played by taps through a new team's first season steps: the
// first car developed in the garage, the development played out in the room,
// a single race entered from the room menu and its race day run to the room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/data/GameInt.h"
#include "game/screens/RaceFixture.h"

namespace {

using programscript::kFirstCarDeveloped;
using programscript::kLoadSlot0;
using racefixture::kRookieCup;

class RaceSeasonRunTest : public racefixture::RaceFixture {
  protected:
    int play(const std::string& script, int frames) {
        const std::string shots = ProgramRun::keptFrames("frame" + std::to_string(++runs) + "-");
        return program.run(saveFolder.string(), "--lang ja --seed 7 --frames " + std::to_string(frames) +
                                                    shots + " " + program.script(script));
    }
    void loadSlot0() {
        useSaveFolder();
        data()->loadGame(0, false);
    }
    // Income less expense booked in the year's ledger.
    long long yearBalance() { return app().ledgerBalance(1); }
    // The room and race forms of the run, a run of equal lines as one.
    std::vector<std::string> roomAndRaceForms() const {
        std::vector<std::string> forms;
        for (const std::string& line : program.forms())
            if ((line == "form=2" || line == "form=3") && (forms.empty() || forms.back() != line))
                forms.push_back(line);
        return forms;
    }

    ProgramRun program;
    int runs = 0;
};

TEST_F(RaceSeasonRunTest, ANewTeamDevelopsItsCarEntersASingleRaceAndRacesItByTaps) {
    // The first car put under development through the garage, saved.
    ASSERT_EQ(play(kFirstCarDeveloped, 440), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    // The weeks of the development skipped: its work a few room steps from
    // its end; two room steps a frame from here on.
    loadSlot0();
    Group* group = app().groups.get(0);
    ASSERT_EQ(group->task, Group::DEVELOP_CAR);
    group->progress = group->work - 20;
    gameInt(GameInt::RACE_SPEED) = 1;
    app().saveGame(false);

    // The room played on, its windows answered, until the development's
    // result has shown and been answered; then "セーブ" and "了解".
    const std::string develop = std::string(kLoadSlot0) + "22 answer 5\n"
                                                          "200 answer 0\n"
                                                          "210 tap 40 437\n"
                                                          "216 tap 160 269\n";
    ASSERT_EQ(play(develop, 240), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    loadSlot0();
    ASSERT_EQ(app().cars.get(0)->state, Car::READY) << "the development finished";
    ASSERT_EQ(app().groups.get(0)->car, app().cars.get(0));
    app().saveGame(false);

    // The rookie cup entered from the room menu, saved.
    ASSERT_EQ(play(programscript::kSingleRaceEntered, 400), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    loadSlot0();
    EntryData* entry = app().entries.get(kRookieCup);
    ASSERT_EQ(entry->entryCount, 1) << "entered through the list";
    const long long money = app().gameRecord->longs.at(AppData::MONEY);
    const long long balance = yearBalance();
    // Then on its race week.
    entry->weekCount = entry->getCurrentRace()->at(1);
    app().saveGame(false);

    // Loaded, a tap every 20 frames in the middle of the screen through the
    // race day (its talks, "出発する", the line-up's start, the practice
    // run, the race, its results and the talks back in the room); "戻る" on
    // the group screen the last talk opens, the further windows answered
    // (the next month's openings among them), then "セーブ" and "了解". The fixed seed keeps the frames of the race
    // and its windows.
    std::string raceDay = kLoadSlot0;
    for (int frame = 30; frame <= 1850; frame += 20)
        raceDay += std::to_string(frame) + " tap 160 282\n";
    raceDay += "1870 tap 280 437\n1880 answer 5\n2280 answer 0\n2290 tap 40 437\n2300 tap 160 269\n";
    ASSERT_EQ(play(raceDay, 2320), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    EXPECT_EQ(roomAndRaceForms(), (std::vector<std::string>{"form=2", "form=3", "form=2"}));

    loadSlot0();
    entry = app().entries.get(kRookieCup);
    ASSERT_NE(entry->standings, nullptr);
    ASSERT_NE(entry->standings->get(0), nullptr) << "the race's record";
    EXPECT_NE(entry->bestResult, -1) << "the result taken by the room";
    EXPECT_EQ(app().gameRecord->longs.at(AppData::MONEY) - money, yearBalance() - balance)
        << "money moved only through the ledger";
}

} // namespace
