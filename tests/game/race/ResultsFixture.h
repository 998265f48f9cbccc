#pragma once

// A race day at its end over the small race field of RaceField.h: result
// rows of car figures placed by hand, the race day's results and phases, and
// a fake race screen that keeps what the results ask of it.

#include "RacerFixture.h"

#include "game/data/EntryRecord.h"
#include "game/data/SubFormRequest.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"

#include <memory>
#include <string>
#include <vector>

// The race screen as the results see it: the state, the view point in game
// ints 4 and 5, the child screens opened (the last one is held until taken)
// and the hand-back to the room.
class FakeRaceScreen : public RaceDayScreen {
  public:
    FakeRaceScreen(AppData& app, RaceDay& day) : app(app), day(day) {}

    int raceState() override { return state; }
    void setRaceState(int s) override {
        states.push_back(s);
        // As the race screen does when the ceremony begins.
        if (s == 4 && state != 4) {
            day.standScroll = -40;
            day.ceremonyTimer = 0;
            day.confetti.clear();
            day.ceremonyStage = 0;
        }
        state = s;
    }
    void centreViewOn(int x, int y) override {
        app.gameRecord->ints.at(GameInt::RACE_VIEW_X) = x;
        app.gameRecord->ints.at(GameInt::RACE_VIEW_Y) = y;
    }
    void resetCamera() override { cameraReset += 1; }
    void endLineUpPan() override { panEnded += 1; }
    void selectRacerOnGrid(int index) override { selected = index; }
    void openChildScreen(SubFormRequest* screen) override {
        opened.push_back({screen->mode});
        opened.back().insert(opened.back().end(), screen->values.begin(), screen->values.end());
        child.reset(screen);
    }
    bool hasChildScreen() override { return child != nullptr; }
    int takeScreenResult() override {
        child.reset();
        return childResult;
    }
    void returnToRoom() override { roomShown += 1; }
    void blackOutView() override { blackedOut += 1; }
    void countStateFrame() override { stateFrames += 1; }
    String moneyText(long long value) override { return String(std::to_string(value) + "万円"); }
    String localText(const String& text) override { return String("L:" + text.text); }

    AppData& app;
    RaceDay& day;
    int state = 2;
    std::vector<int> states;
    int cameraReset = 0;
    int panEnded = 0;
    int selected = -1;
    // {mode, values...} of each screen opened.
    std::vector<std::vector<int>> opened;
    std::unique_ptr<SubFormRequest> child;
    int childResult = -1;
    int roomShown = 0;
    int blackedOut = 0;
    int stateFrames = 0;
};

class ResultsFixture : public RacerFixture {
  protected:
    // The field's entry with `rivals` rival rows and `laps` laps, the day
    // begun on it (no map unless the test makes one).
    void entry(int rivals, int laps = 3) {
        raceTables(rivals, laps);
        g().clearHumans();
        // The race under way.
        screen().state = 2;
        screen().states.clear();
        day.event = g().entries.get(0);
        day.circuit = day.event->getCurrentCircuit();
        day.event->startStandings();
    }

    // A car of team with driver at race position, with its result row
    // {team, driver, figure, qualifying time}; a car of team 0 is one of the
    // players.
    Human* car(int team, int driver, int position, int qualifying = 20000) {
        Human* h = racer(team, driver);
        h->position = position;
        h->lapTimes.assign(static_cast<size_t>(laps()), 0);
        day.resultRows.push_back({team, driver, g().humans.size() - 1, qualifying, 0, 0, 0, 0, 0});
        if (team == 0) day.core.players.push_back(h);
        return h;
    }
    // A car that has crossed the line in time ms.
    Human* finisher(int team, int driver, int position, int time) {
        Human* h = car(team, driver, position);
        h->finished = true;
        h->finishTime = time;
        return h;
    }
    int laps() const { return day.event->races.at(0).at(2); }
    // The team rows of the standings, as the loader makes them.
    void teamRows() { day.buildTeamRows(); }

    std::vector<int> column(int value) const {
        std::vector<int> out;
        for (const std::vector<int>& row : day.resultRows)
            out.push_back(row.at(static_cast<size_t>(value)));
        return out;
    }
    std::vector<int> queue() const { return {day.phaseQueue.begin(), day.phaseQueue.end()}; }
    int runs(int event) { return game().eventRunCounts.at(static_cast<size_t>(event)); }

    // Steps of the current phase until it changes, at most limit; the number
    // taken.
    int stepsOfPhase(int limit = 1000) {
        const int phase = day.phase;
        int n = 0;
        while (day.phase == phase && n < limit) {
            results().stepPhase();
            n += 1;
        }
        return n;
    }
    void press() { hooks.pressedKeys |= RaceResults::KEY_CONFIRM; }

    void SetUp() override {
        RacerFixture::SetUp();
        fakeScreen = std::make_unique<FakeRaceScreen>(g(), day);
        made = std::make_unique<RaceResults>(g(), day, *fakeScreen);
    }
    void TearDown() override {
        made.reset();
        fakeScreen.reset();
        RacerFixture::TearDown();
    }

    RaceDay day;
    std::unique_ptr<FakeRaceScreen> fakeScreen;
    std::unique_ptr<RaceResults> made;
    FakeRaceScreen& screen() { return *fakeScreen; }
    RaceResults& results() { return *made; }
};
