/*
 * Prepares the data around a race: picks the event and circuit, checks the line-up, fills the
 * grandstands and sets the orders and tables used before the start. begin comes first, since it
 * sets the event that later methods read. The rows in resultRows are the shared table:
 * orderQualifying sorts them, setStartingPositions writes places into them and buildTeamRows folds
 * them into one row per team. recordLineUp and finishSetUp read the racers held by core, so they
 * need the field entered before them.
 */
#include "game/race/RaceDay.h"

#include "core/Easing.h"
#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/RaceRecord.h"
#include "game/race/Map.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Kept apart from -1, which previousPlace returns when a result exists but names neither the
// driver nor the team.
constexpr int NO_PREVIOUS_RESULT = -2;
// The crowd levels of the grandstands: empty, half full, full.
constexpr int STAND_LEVELS = 3;

// Returns a reference, so callers can assign through it; a slot past the list raises
// std::out_of_range.
int& gameInt(AppData& app, int slot) {
    return app.gameRecord->ints.at(static_cast<size_t>(slot));
}

// A stable bubble sort of the indexes 0 .. n - 1 by key, smallest first:
// neighbours swap only when the first key is strictly greater.
template <class Key> std::vector<int> stableOrder(int n, Key key) {
    // order[p] is the index of the item in place p, not the place of item p: keys 30, 10, 10 give
    // 1, 2, 0. The key is asked again at each comparison, so it must not change during the sort.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    for (int pass = 0; pass + 1 < n; ++pass) {
        for (int j = 0; j + 1 < n - pass; ++j) {
            auto& a = order[static_cast<size_t>(j)];
            auto& b = order[static_cast<size_t>(j + 1)];
            if (key(a) > key(b)) {
                std::swap(a, b);
            }
        }
    }
    return order;
}

} // namespace

const std::vector<int> RaceDay::PRE_RACE_PHASES = {2, 3, 4, 5, 12, 13};

void RaceDay::begin(AppData& app) {
    event = app.entries.get(gameInt(app, GameInt::RACE_ENTRY_INDEX));
    if (event == nullptr) {
        throw std::runtime_error("no race entry " + std::to_string(gameInt(app, GameInt::RACE_ENTRY_INDEX)));
    }
    circuit = event->getCurrentCircuit();
    if (circuit == nullptr) {
        throw std::runtime_error("the entry " + std::to_string(event->id) + " races on no circuit");
    }
    // Reached only with an event and a circuit in hand; the state of the previous race day is
    // dropped from here on.
    phase = 0;
    phaseFrame = 0;
    phaseQueue.clear();
    qualifyingTable.clear();
    raceTable.clear();
    standingsTable.clear();
    finishQueue.clear();
    ceremonyTimer = 0;
    ceremonyDone = false;
    raceBooked = false;
    levelUps.clear();
    fadeTimer = 0;
    fadeKind = 0;
    app.particles.removeAllElements();
}

std::vector<std::pair<int, int>> RaceDay::lineUp(AppData& app) {
    std::vector<std::pair<int, int>> pairs;
    if (app.gameRecord == nullptr) {
        return pairs;
    }
    for (int slot : {GameInt::RACER1_GROUP, GameInt::RACER2_GROUP}) {
        const int g = gameInt(app, slot);
        // The car's slot directly follows its group's slot, for both racers.
        const int c = gameInt(app, slot + 1);
        // A bad pair is skipped rather than ending the search, so the second racer can stand alone
        // in the list.
        if (g < 0 || g >= app.groups.length || c < 0 || c >= app.cars.length) {
            continue;
        }
        const Group* group = app.groups.get(g);
        const int driver = group != nullptr ? group->getDriverId() : -1;
        if (driver < 0 || driver >= app.characters.length || app.cars.get(c) == nullptr) {
            continue;
        }
        pairs.emplace_back(g, c);
    }
    return pairs;
}

std::string RaceDay::fieldProblem(AppData& app, const Map& map, bool ceremonyOnly) const {
    // A ceremony alone runs no cars, so neither the line-up nor the grid matters. An empty answer
    // means there is no problem.
    if (ceremonyOnly) {
        return {};
    }
    const int players = static_cast<int>(lineUp(app).size());
    const int cars = players + static_cast<int>(event->rivals.size());
    if (players == 0) {
        return "no car of the team is lined up";
    }
    if (cars < MIN_CARS || cars > MAX_CARS) {
        return std::to_string(cars) + " cars, a race takes " + std::to_string(MIN_CARS) + " to " +
               std::to_string(MAX_CARS);
    }
    // Each car needs a slot of its own, because RaceCore places a racer on the slot of its field
    // index.
    if (static_cast<int>(map.startSlots.size()) < cars) {
        return std::to_string(cars) + " cars on " + std::to_string(map.startSlots.size()) + " grid slots";
    }
    return {};
}

int RaceDay::dressGrandstands(Map& map) {
    std::vector<MapChip*> stands;
    for (int model : {Map::STAND_MODEL_B, Map::STAND_MODEL_A}) {
        // A model past the table, or one without a chip list, adds no stands.
        Ary<MapChip>* chips = model < map.chipsByModel.length ? map.chipsByModel.get(model) : nullptr;
        for (int i = 0; chips != nullptr && i < chips->length; ++i) {
            if (chips->get(i) != nullptr) {
                stands.push_back(chips->get(i));
            }
        }
    }
    const int n = static_cast<int>(stands.size());
    const int level = event->level;
    // These are weights, not counts: they are scaled by their total further down, so they need not
    // add up to 100.
    std::array<int, STAND_LEVELS> counts = {ease(40, 0, 6, level - 1, 0), ease(60, 50, 7, level - 1, 0),
                                            ease(0, 50, 7, level - 1, 0)};
    // A series race moves weight from empty to full stands, and its last race adds 20 more to the
    // full ones.
    if (event->kind == EntryData::SERIES) {
        counts[0] = std::max(counts[0] - 20, 0);
        counts[2] += 10;
        if (event->raceIndex == static_cast<int>(event->races.size()) - 1) {
            counts[2] += 20;
        }
    }
    // The random extra goes only to a level already in use, so a weight of 0 stays 0.
    if (counts[1] > 0) {
        counts[1] += AppData::random(10);
    }
    if (counts[2] > 0) {
        counts[2] += AppData::random(10);
    }
    // The total is taken before the weights are overwritten. Rounding down leaves the remainder to
    // the half-full level: weights 20, 55, 25 over 7 stands give 1, 5 and 1.
    const int total = counts[0] + counts[1] + counts[2];
    counts[0] = counts[0] * n / total;
    counts[2] = n * counts[2] / total;
    counts[1] = n - counts[0] - counts[2];
    // Ten people for a half-full stand and 24 for a full one, plus up to 9: five half full and one
    // full give 74 to 83.
    audience = counts[1] * 10 + counts[2] * 24 + AppData::random(10);
    for (int k = 0; k < STAND_LEVELS; ++k) {
        for (int c = 0; c < counts[static_cast<size_t>(k)] && !stands.empty(); ++c) {
            const int r = AppData::random(static_cast<int>(stands.size()));
            MapChip* chip = stands[static_cast<size_t>(r)];
            // Frames 0-2 and 3-5 are the two sides of a stand.
            chip->setType(chip->getType() < STAND_LEVELS ? k : k + STAND_LEVELS);
            // A stand leaves the list once dressed, so none is drawn twice; the three counts add
            // up to n and use the list up.
            stands.erase(stands.begin() + r);
        }
    }
    return audience;
}

int RaceDay::previousPlace(const std::vector<int>& row) const {
    EntryRecord* history = nullptr;
    int race = 0;
    // After the first race of a series, the race just before it in the current standings counts.
    // Otherwise it is the last race of the previous standings, or race 0 for an event that is no
    // series.
    if (event->kind == EntryData::SERIES && event->raceIndex > 0) {
        history = event->standings;
        race = event->raceIndex - 1;
    } else {
        history = event->lastStandings;
        race = event->kind == EntryData::SERIES ? static_cast<int>(event->races.size()) - 1 : 0;
    }
    RaceRecord* result = history != nullptr && race >= 0 ? history->get(race) : nullptr;
    if (result == nullptr) {
        return NO_PREVIOUS_RESULT;
    }
    const std::vector<std::vector<int>>& finish = result->finishRows;
    // The whole result is searched for the driver before the team is tried, so a team match counts
    // only when the driver did not take part.
    for (int column : {DRIVER, TEAM}) {
        for (size_t p = 0; p < finish.size(); ++p) {
            const std::vector<int>& r = finish[p];
            if (r.size() > static_cast<size_t>(column) && r[static_cast<size_t>(column)] == row.at(column)) {
                return static_cast<int>(p);
            }
        }
    }
    return -1;
}

void RaceDay::orderQualifying() {
    const int n = static_cast<int>(resultRows.size());
    std::vector<int> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int p = previousPlace(resultRows[static_cast<size_t>(i)]);
        // A better earlier place gives a larger key and so a later turn: place 0 gives 20, place 5
        // gives 15, and an entrant not found (-1) gives 21, behind the winner. The random keys are
        // drawn once, before the sort, so that comparisons stay consistent.
        keys[static_cast<size_t>(i)] = p == NO_PREVIOUS_RESULT ? AppData::random(20) : 20 - p;
    }
    const std::vector<int> order = stableOrder(n, [&keys](int i) { return keys[static_cast<size_t>(i)]; });
    std::vector<std::vector<int>> sorted;
    for (int i : order) {
        sorted.push_back(resultRows[static_cast<size_t>(i)]);
    }
    resultRows = std::move(sorted);
}

void RaceDay::setStartingPositions(AppData& app) {
    const int n = static_cast<int>(resultRows.size());
    const std::vector<int> order =
        stableOrder(n, [this](int i) { return resultRows[static_cast<size_t>(i)].at(QUALIFYING_TIME); });
    // The rows stay where they are and just receive their place: times 62000, 60000, 61000 give
    // places 2, 0, 1. Equal times keep the row order.
    for (int p = 0; p < n; ++p) {
        std::vector<int>& row = resultRows[static_cast<size_t>(order[static_cast<size_t>(p)])];
        row.at(POSITION) = p;
        if (Human* racer = figureOf(app, row)) {
            racer->position = p;
        }
    }
}

void RaceDay::buildTeamRows() {
    standingRows.clear();
    for (const std::vector<int>& row : resultRows) {
        auto same = [&row](const std::vector<int>& s) { return s[0] == row.at(TEAM); };
        // A linear search keeps the teams in order of first appearance: rows of teams 3, 5, 3 give
        // team 3 with two cars, then team 5 with one.
        auto it = std::find_if(standingRows.begin(), standingRows.end(), same);
        if (it == standingRows.end()) {
            std::vector<int> standing(STANDING_VALUES, 0);
            standing[0] = row.at(TEAM);
            standingRows.push_back(standing);
            // push_back may move the rows and invalidate the old iterator, so it is taken again.
            it = standingRows.end() - 1;
        }
        (*it)[1] += 1;
    }
}

void RaceDay::recordLineUp(AppData& app) {
    // The whole range is cleared first, so an absent second racer leaves -1 and not the values of
    // an earlier race.
    for (int slot = GameInt::RACE_DRIVER1; slot <= GameInt::RACE_CAR2_SERIAL; ++slot) {
        gameInt(app, slot) = -1;
    }
    for (size_t i = 0; i < core.players.size() && i < 2; ++i) {
        const Human* racer = core.players[i];
        const int base = i == 0 ? GameInt::RACE_DRIVER1 : GameInt::RACE_DRIVER2;
        gameInt(app, base) = racer->driver;
        gameInt(app, base + 1) = racer->car != nullptr ? racer->car->serial : -1;
    }
}

void RaceDay::planViewPath(AppData& app, const Map& map) {
    // A map without a marker cell is treated as if the marker stood on cell (0, 0).
    const int column = map.markerCell.size() == 2 ? map.markerCell[0] : 0;
    const int row = map.markerCell.size() == 2 ? map.markerCell[1] : 0;
    const std::vector<int>& centre = app.toIsoCentre(column, row);
    const int x = centre[0];
    const int y = centre[1];
    std::array<int, 2> w2{};
    std::array<int, 2> w1{};
    std::array<int, 2> w0{};
    // The path is worked out backwards from w2, the point near the marker, in two straight legs of
    // 80 units with a right angle at w1. For direction 0 and centre (300, 150) that is (345, 150),
    // (345, 70), (265, 70).
    switch (map.startDirection) {
    case 0:
        w2 = {x + 45, y};
        w1 = {w2[0], w2[1] - 80};
        w0 = {w1[0] - 80, w1[1]};
        break;
    case 1:
        w2 = {x - 80, y - 50};
        w1 = {w2[0] + 80, w2[1]};
        w0 = {w1[0], w1[1] - 80};
        break;
    case 2:
        w2 = {x + 70, y - 50};
        w1 = {w2[0] - 80, w2[1]};
        w0 = {w1[0], w1[1] - 80};
        break;
    default:
        w2 = {x - 40, y - 10};
        w1 = {w2[0], w2[1] - 80};
        w0 = {w1[0] + 80, w1[1]};
        break;
    }
    viewWaypoints = {w0, w1, w2};
}

void RaceDay::finishSetUp(AppData& app) {
    const Vector<Human>* field =
        app.teamHumans.length > Human::CAR_FIGURE ? app.teamHumans.get(Human::CAR_FIGURE) : nullptr;
    core.ranking.assign(field != nullptr ? static_cast<size_t>(field->size()) : 0, {0, 0, 0});
    gameInt(app, GameInt::RACE_RESEARCH_DATA) = 0;
    // Items of the player's cars that gain experience, each counted once.
    std::set<std::pair<int, int>> items;
    for (Human* racer : core.players) {
        Car* car = racer->car;
        if (car == nullptr) {
            continue;
        }
        CarData* body = car->bodyIndex >= 0 && car->bodyIndex < app.carBodies.length
                            ? app.carBodies.get(car->bodyIndex)
                            : nullptr;
        if (body != nullptr && body->maxExpLevel > 0) {
            items.insert({0, body->id});
        }
        for (const std::vector<int>& part : car->parts) {
            // An id of -1 stands for an empty part slot and is passed over, as is an id past the
            // table.
            const int id = part.empty() ? -1 : part[0];
            PartsData* data = id >= 0 && id < app.parts.length ? app.parts.get(id) : nullptr;
            if (data != nullptr && data->maxExpLevel > 0) {
                items.insert({1, id});
            }
        }
    }
    // Sized for the longest of three lists: 6 result rows, 3 sponsors (4 with the extra row) and 8
    // items give 8.
    tableRows = std::max({static_cast<int>(resultRows.size()), app.contractedSponsors.size() + 1,
                          static_cast<int>(items.size())});
}

Human* RaceDay::figureOf(AppData& app, const std::vector<int>& row) {
    // The row stores a position in the figure list, so it finds the right racer only while that
    // list keeps its order; an index outside it gives null.
    const int index = row.at(FIGURE);
    return index >= 0 && index < app.humans.size() ? app.humans.elementAt(index) : nullptr;
}
