#pragma once

#include "core/Vector.h"

#include <array>
#include <optional>
#include <vector>

class AppData;
class Car;
class Human;
class RaceDay;
class RaceDayScreen;

// The results of a race day and the script of result phases around the race:
// the end of the race (final times, places, points, prizes, the race record
// and the standings), each phase's entry action and per-step work (the
// qualifying, the grid, the result pages, prize money, season points,
// sponsors' advertising, experience and level-ups, the records), the
// ceremony with its confetti and the season champion's prize, and the way
// back to the room. It works on the race day's rows and queue and on the
// game state; what it needs of the screen goes through the screen seam.
class RaceResults {
  public:
    // Result-phase codes.
    static constexpr int PHASE_PAUSE = 1;
    static constexpr int PHASE_PAN = 2;
    static constexpr int PHASE_PANEL = 3;
    static constexpr int PHASE_QUALIFYING = 4;
    static constexpr int PHASE_WAIT = 5;
    static constexpr int PHASE_RACE_RESULT = 6;
    static constexpr int PHASE_PRIZE = 7;
    static constexpr int PHASE_POINTS = 8;
    static constexpr int PHASE_STANDINGS = 9;
    static constexpr int PHASE_SPONSORS = 10;
    static constexpr int PHASE_EXPERIENCE = 11;
    static constexpr int PHASE_GRID = 12;
    static constexpr int PHASE_START = 13;
    static constexpr int PHASE_PODIUM = 14;
    static constexpr int PHASE_CHAMPION = 15;
    static constexpr int PHASE_RECORDS = 16;
    static constexpr int PHASE_ROOM = 17;
    static constexpr int PHASE_AFTER_RACE = 18;
    // The screens the phases open: the practice run {figure index, circuit
    // id, time to beat (-1 none)}, closing with the lap time in ms; the
    // level-ups {driver, then kind, id, value per entry (kind 0 a car body
    // with its colour, 1 a part)}.
    static constexpr int MODE_PRACTICE_RUN = 65;
    static constexpr int MODE_LEVEL_UPS = 72;
    // The confirm key.
    static constexpr int KEY_CONFIRM = 0x100000;
    // Ceremony stages.
    static constexpr int STAGE_STAND = 0;
    static constexpr int STAGE_PODIUM = 1;
    static constexpr int STAGE_CHAMPION = 2;
    // Flakes below this line of the ceremony screen are gone.
    static constexpr int CONFETTI_FLOOR = 152;

    RaceResults(AppData& app, RaceDay& day, RaceDayScreen& screen);
    ~RaceResults();
    RaceResults(const RaceResults&) = delete;
    RaceResults& operator=(const RaceResults&) = delete;

    // Everything of the day before let go of: a new race day begins.
    void reset();

    // ----- The end of the race (RaceFinish.cpp). Runs once: every racer
    // gets its final time (its own, an extrapolated one, or none when it is
    // wrecked or, forced, a car of the team still running), places and
    // times are made to agree, points, prizes, wins, the race record and
    // the standings are written, the podium is set, state 3 is entered and
    // the post-race phases begin. Outside state 2 it does nothing.
    void stepRace(bool forced);

    // The base of the sponsors' advertising gains for an audience (in units
    // of 200): a fifth of it, each 10 above the first 10 halved once more.
    static int advertisingBase(int audience);

    // The day given up: a race the day booked keeps its result for the
    // room, which the records phase would have left (game int
    // LAST_RACE_RESULT); nothing more is booked. False when the race is
    // still to be decided.
    bool keepBookedRace();

    // ----- The phases (ResultPhases.cpp): takes the next queued phase and
    // runs its entry action; nothing with an empty queue.
    void nextResultPhase();
    // ----- The per-step work of the current phase (ResultPhaseSteps.cpp).
    void stepPhase();

    // ----- The ceremony (Ceremony.cpp): one step in state 4.
    void updateCeremony();
    // The season champion's ceremony: its figures and cars, state 4, stage 2.
    void setupCeremony();
    // The flakes anew: mode 2 dense, any other sparse.
    void scatterConfetti(int mode = 1);
    // One step of the flakes' fall.
    void moveConfetti();

    // The sponsors' advertising gains, one per contracted sponsor.
    std::vector<int> sponsorGains;
    // The items that gain experience {kind (0 a car body, 1 a part), id},
    // their gains still to count, and a slide value each for the panel.
    std::vector<std::array<int, 2>> expItems;
    std::vector<int> expGains;
    std::vector<int> expSlides;
    // The items that reached their next level; empty until the count is
    // over.
    std::optional<std::vector<std::array<int, 2>>> levelUps;
    // Copies of the first three result rows, the player's place among them
    // (-1 none), and a counter each for the podium's painting.
    std::vector<std::vector<int>> podiumRecords;
    int podiumPlace = -1;
    std::array<int, 3> podiumCounters{};
    // The season champion's stage: {person id (-1 an empty place), column,
    // row}, drivers first; the cars shown; and the figures made of both,
    // owned here (the race field stays in the scene until the day ends).
    std::vector<std::array<int, 3>> ceremonyFigures;
    std::vector<Car*> ceremonyCars;
    Vector<Human> ceremonyHumans;

  private:
    AppData& app;
    RaceDay& day;
    RaceDayScreen& screen;

    // RaceFinish.cpp.
    void fixTimes();
    void recordRace();
    void queueFinalPhases(const Human* best);
    // ResultPhases.cpp.
    void placeGrid();
    void sortStandings();
    void computeSponsorGains();
    void computeExpGains();
    void writeRecords();
    // The result the room takes: the team's place in the standings after a
    // series' last race, else its best place in the race.
    int teamResult() const;
    // ResultPhaseSteps.cpp.
    void stepQualifying(bool press);
    void stepRaceResult(bool press);
    void payPrizes();
    void stepPoints(bool press);
    void stepStandings(bool press);
    void stepSponsors(bool press);
    void stepExperience(bool press);
    void openLevelUps();
    void stepLineUp();
    // Moves the view point by at most 2 on each axis towards target; true
    // when it was already there.
    bool panTowards(const std::array<int, 2>& target);
    // Ceremony.cpp.
    void stepStage(bool press);
    void payChampionPrize();
    bool wonSeriesNow() const;

    // Shared lookups.
    bool isSeries() const;
    bool isLastRace() const;
    // The car of the player's team placed best (smallest position, the first
    // on ties) in the race field; null without one.
    Human* bestPlayerCar() const;
    // The same among the players.
    Human* bestPlayer() const;
    Human* figureOf(const std::vector<int>& row) const;
};
