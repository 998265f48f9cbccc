#pragma once

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/race/RaceCore.h"

class AppData;
class CircuitData;
class EntryData;
class Human;
class Map;

// One race day without its screen: the entry being run and its circuit, the
// field of racers, the result and standing rows, the result phases, and the
// steps of the race loader that build them on the game state (its current
// map, figure lists, tables and game record). The race screen holds one and
// draws it; the results and the ceremony read and write it.
class RaceDay {
  public:
    // The values of a result row.
    static constexpr int TEAM = 0;
    static constexpr int DRIVER = 1;
    // Index of the car's racer in the game state's figure list.
    static constexpr int FIGURE = 2;
    // The estimated lap time of the qualifying, in milliseconds.
    static constexpr int QUALIFYING_TIME = 3;
    static constexpr int DISPLAY = 4;
    static constexpr int RACE_TIME = 5;
    // 0 the winner; before the race the starting rank.
    static constexpr int POSITION = 6;
    static constexpr int POINTS = 7;
    static constexpr int PRIZE = 8;
    static constexpr int RESULT_VALUES = 9;
    // A standing row: team, cars entered, then six values of the results.
    static constexpr int STANDING_VALUES = 8;
    // The field a race day can run: the results copy the first three rows,
    // and the prize and experience tables have twelve places.
    static constexpr int MIN_CARS = 3;
    static constexpr int MAX_CARS = 12;
    // The phases queued when the race day is ready.
    static const std::vector<int> PRE_RACE_PHASES;

    // The entry (a single race or a Dozad Dovu) and the circuit of its
    // current race; not owned.
    EntryData* event = nullptr;
    CircuitData* circuit = nullptr;
    // Random seed of the race day.
    long long seed = 0;

    // The field of racers: the player's racers (core.players, one or two in
    // line-up order), the ranking and the steps of the race.
    RaceCore core;
    // One row of RESULT_VALUES per car of the race, and one of
    // STANDING_VALUES per team.
    std::vector<std::vector<int>> resultRows;
    std::vector<std::vector<int>> standingRows;
    // The result phase under way (-1 none), its frames, and those to come.
    int phase = 0;
    int phaseFrame = 0;
    std::deque<int> phaseQueue;
    // The result pages' rows in display order.
    std::vector<std::vector<int>> qualifyingTable;
    std::vector<std::vector<int>> raceTable;
    std::vector<std::vector<int>> standingsTable;
    // One entry per car that finished: the frame of its finish-line
    // animation; the front one runs.
    std::deque<int> finishQueue;
    // The view positions {x, y} the opening pan visits.
    std::array<std::array<int, 2>, 3> viewWaypoints{};
    // Spectators in units of 200.
    int audience = 0;
    // Rows the result panel shows.
    int tableRows = 0;

    // The ceremony.
    int standScroll = 0;
    int ceremonyTimer = 0;
    bool ceremonyDone = false;
    int ceremonyStage = 0;
    // Whether the race's result is in the entry's standings (the end of the
    // race books it once).
    bool raceBooked = false;
    // Fade around the season champion's ceremony: 0 none, 1 out, 2 in.
    int fadeTimer = 0;
    int fadeKind = 0;
    // Flakes {x, y, frame, phase}.
    std::vector<std::array<int, 4>> confetti;
    // Items that reached a new level.
    std::vector<std::vector<int>> levelUps;

    // ----- The loader's steps, in their order.
    // The entry of game int 25 and its current circuit, and the race day's
    // tables and the game state's effect particles emptied. An entry index
    // outside the entries raises "ArrayIndexOutOfBoundsException"; an entry
    // without a circuit raises too.
    void begin(AppData& app);
    // The line-up pairs {group, car} of game ints 26/27 and 28/29 that the
    // race can enter: both set, the group with a driver, the car there.
    static std::vector<std::pair<int, int>> lineUp(AppData& app);
    // Why the field of the entry cannot race on map, empty when it can: 3
    // to 12 cars, a grid slot for each, and a car of the player unless the
    // day is only the season champion's ceremony.
    std::string fieldProblem(AppData& app, const Map& map, bool ceremonyOnly) const;
    // The grandstands of the map dressed for the event's class: empty, half
    // full and full stands drawn at random; returns the audience.
    int dressGrandstands(Map& map);
    // The field: every figure of the scene goes, then the team's line-up
    // (each driver rested, the car handed to the driver's group) and the
    // entry's rivals become racers, one result row each; the race days run
    // (game int 51) count one more.
    void enterField(AppData& app);
    // Qualifying order from the previous result of the entry (random
    // without one), smallest key first, stable.
    void orderQualifying();
    // Ranks by estimated lap time, stable: each row's POSITION and its
    // racer's position.
    void setStartingPositions(AppData& app);
    // One standing row per team in order of first appearance.
    void buildTeamRows();
    // Game ints 30 to 33: driver and car serial of the player's racers.
    void recordLineUp(AppData& app);
    // The three view waypoints by the map's marker cell and start direction.
    void planViewPath(AppData& app, const Map& map);
    // Research data of the race 0, the ranking made, the rows of the result
    // panel counted.
    void finishSetUp(AppData& app);

    // The racer of a result row; null when it is no longer in the figure
    // list.
    static Human* figureOf(AppData& app, const std::vector<int>& row);

  private:
    // The place of the row's driver, else of its team, in the previous
    // result of the entry; -1 when it has no such place, -2 without a
    // previous result.
    int previousPlace(const std::vector<int>& row) const;
};
