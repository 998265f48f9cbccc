// The executable played by taps from the title, on saved games made and read
// back in process with the game's own classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/data/GameInt.h"
#include "game/screens/RaceFixture.h"

namespace {

using racefixture::kRookieCup;

class PlayedRunsTest : public racefixture::RaceFixture {
  protected:
    // Runs the game on the fixture's save folder, in Japanese, with the
    // further arguments.
    int play(const std::string& script, int frames, const std::string& arguments = "") {
        return program.run(saveFolder.string(), "--lang ja --frames " + std::to_string(frames) + " " +
                                                    program.script(script) + " " + arguments);
    }
    // The game of slot 0 as the executable saved it, loaded in process.
    void loadSlot0() {
        useSaveFolder();
        data()->loadGame(0, false);
    }

    ProgramRun program;
};

// A new game from the title; the room menu's "ｶﾞﾚｰｼﾞ", the empty slot's
// "新車を開発する", "次へ進む" on the body and on the drive page, the group
// picker's "開発スタート", every talk of the way answered by a tap on it;
// then the room's "セーブ" and the saving box's "了解".
TEST_F(PlayedRunsTest, ANewTeamPutsItsFirstCarUnderDevelopmentByTaps) {
    const std::string script = programscript::kFirstCarDeveloped;
    ASSERT_EQ(play(script, 440), 0) << program.consoleErrors();
    // Boot, title, the new game's screen and its opening, the room; the room
    // menu, the garage, the two pages, the picker and their talks; the room;
    // the saving box; the room.
    EXPECT_EQ(program.forms(), (std::vector<std::string>{"form=0", "form=1", "form=5", "form=2", "form=5",
                                                         "form=2", "form=5", "form=2"}));
    int screens = 0;
    bool room = false;
    for (const std::string& line : program.consoleLines()) {
        if (line == "form=2") room = true;
        if (room && line == "form=5") ++screens;
        if (line == "form=2" && screens > 0) break;
    }
    EXPECT_GE(screens, 5) << "the menu, the garage, the body and drive pages, the picker";
    EXPECT_EQ(program.consoleErrors(), "");

    loadSlot0();
    Car* car = app().cars.get(0);
    ASSERT_NE(car, nullptr) << "a car in the first slot";
    EXPECT_EQ(car->state, Car::UNDER_DEVELOPMENT);
    Group* group = app().groups.get(0);
    EXPECT_EQ(group->task, Group::DEVELOP_CAR);
    EXPECT_EQ(group->car, car);
    EXPECT_LT(app().gameRecord->longs.at(AppData::MONEY), 5000) << "the development paid";
}

} // namespace

namespace {

// A saved game of a team entered in the rookie cup, on the week of its race:
// its car ready for its first group, the race day after the next steps.
class RaceWeekTest : public PlayedRunsTest {
  protected:
    void saveOnTheRaceWeek() {
        lineUp(1);
        // A fast car: the team reaches the podium and its ceremony.
        for (size_t d : {0u, 1u, 2u})
            app().cars.get(0)->params.at(d) *= 3;
        // No line-up yet and no practice values: the race day's line-up and
        // practice run leave theirs in the saved game.
        gameInt(GameInt::RACER1_GROUP) = -1;
        gameInt(GameInt::RACER1_CAR) = -1;
        for (int slot : {GameInt::BEST_SETTING1, GameInt::BEST_SETTING2, GameInt::BEST_SETTING3})
            gameInt(slot) = 0;
        EntryData* entry = app().entries.get(kRookieCup);
        entry->enter();
        entry->weekCount = entry->getCurrentRace()->at(1);
        entry->getCurrentCircuit()->bestLap = -1;
        gameInt(GameInt::RACE_SPEED) = 1;
        app().saveGame(false);
    }
};

// Loaded from the title ("続きから"), a tap every 20 frames in the middle
// of the screen, on "出発する" (window y 282): the loaded game's talks, the
// race-day screen, the line-up's start, the practice run, the race, the
// result pages, the ceremony and the talks back in the room; "戻る" on the
// group screen that one of them opens, the last talks, then "セーブ" and
// "了解". A fixed seed keeps the race, and so the frames of its windows, the
// same from run to run.
TEST_F(RaceWeekTest, ARaceDayFromTheRoomToItsResultsAndBackByTaps) {
    saveOnTheRaceWeek();
    EntryData* entry = app().entries.get(kRookieCup);
    const long long prizes = app().gameRecord->longs.at(2);
    std::string script = "8 tap 260 310\n14 tap 160 260\n20 tap 230 265\n";
    const auto taps = [&script](int from, int to) {
        for (int frame = from; frame <= to; frame += 20)
            script += std::to_string(frame) + " tap 160 282\n";
    };
    taps(30, 1990);
    script += "2010 tap 280 437\n";
    taps(2030, 2070);
    script += "2090 tap 40 437\n2096 tap 160 269\n";
    ASSERT_EQ(play(script, 2110, "--seed 1"), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");

    // The room, the race day (its own sub-screens between), the room.
    const std::vector<std::string> forms = program.forms();
    std::vector<std::string> around;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i] == "form=3" && (around.empty() || around.back() != "form=3")) {
            around.push_back(forms[i - 1]);
            around.push_back("form=3");
        }
        if (forms[i] == "form=2" && !around.empty() && around.back() == "form=3") around.push_back("form=2");
    }
    EXPECT_EQ(around, (std::vector<std::string>{"form=2", "form=3", "form=2"})) << "one race day";
    EXPECT_EQ(forms.back(), "form=2");

    loadSlot0();
    EXPECT_EQ(gameInt(GameInt::RACER1_GROUP), 0) << "the line-up's start put the first group in";
    EXPECT_EQ(gameInt(GameInt::RACER1_CAR), 0);
    for (int slot : {GameInt::BEST_SETTING1, GameInt::BEST_SETTING2, GameInt::BEST_SETTING3})
        EXPECT_GT(gameInt(slot), 0) << "the practice run's confirmed values, int " << slot;
    entry = app().entries.get(kRookieCup);
    const int place = entry->bestResult;
    ASSERT_NE(place, -1) << "the race was run and taken by the room";
    EXPECT_LE(place, 2) << "on the podium: the day ended with its ceremony";
    EXPECT_EQ(gameInt(GameInt::LAST_RACE_RESULT), -1) << "the room took the result";
    const int prize = entry->getPrize(0, place);
    EXPECT_EQ(app().gameRecord->longs.at(2), prizes + prize) << "the prize total";
    EXPECT_EQ(app().ledger.at(1).at(0).at(0), prize) << "the prize booked in the year's race income";
    ASSERT_NE(entry->standings, nullptr);
    ASSERT_NE(entry->standings->get(0), nullptr) << "the race's record";
    EXPECT_EQ(entry->standings->get(0)->finishingPlace(0), place);
    int points = -1;
    for (const std::vector<int>& row : entry->standings->teamRows)
        if (row.at(0) == 0) points = row.at(1);
    EXPECT_GT(points, 0) << "the team's points in the standings";
    const CircuitData* circuit = app().circuits.get(entry->races.at(0).at(0));
    EXPECT_EQ(circuit->bestLap, entry->standings->get(0)->finishRows.at(static_cast<size_t>(place)).at(2))
        << "the circuit record";
}

} // namespace
