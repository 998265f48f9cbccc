// The result phases: the queue, each phase's entry action (the grid, the
// standings order, the sponsors' advertising gains, the experience gains, the
// records and the prize message), and the lookups the results share.

#include "core/Easing.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/EntryRecord.h"
#include "game/race/Map.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"
#include "game/race/RacerCourse.h"
#include "game/race/StableSort.h"

#include <algorithm>
#include <climits>

namespace {

// Moves the race day from one result phase to the next and prepares the figures that the pages
// show or count. nextResultPhase takes a phase off day.phaseQueue, restarts the clock and runs
// that phase's entry action once. The gains left in sponsorGains and expGains match the contracted
// sponsors and expItems by index, and the step code drains them. Results are read from
// day.resultRows and day.core.players, where team 0 is the player's. Records, prize money and
// driver counters go straight into the game data.
constexpr int TROPHY_SOUND = 8;
constexpr int CHAMPION_EVENT = 161;
constexpr int ONE_CAR_PRIZE_EVENT = 163;
constexpr int TWO_CARS_PRIZE_EVENT = 164;
// A finishing place as the prize messages read it: the number before "位" in
// Japanese, an ordinal in English ("We finished 1st").
std::string placeText(int place) {
    const std::string n = std::to_string(place);
    if (engineHooks().isJapaneseLanguage()) return n;
    // The last two digits are tested first, as 11 to 13 break the rule of the last digit: 21 gives
    // "21st", but 112 gives "112th".
    const int tens = place % 100;
    const int last = place % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : last == 1              ? "st"
                         : last == 2              ? "nd"
                         : last == 3              ? "rd"
                                                  : "th";
    return n + suffix;
}

// The game record's int64 slot of the prize-money total.
constexpr size_t PRIZE_TOTAL = 2;
// Group skills: appeal.
constexpr int APPEAL = 6;
// Car parameters: advertising effect, experience efficiency.
constexpr int ADVERTISING = 5;
constexpr int EXPERIENCE = 8;
// A driver's race counters: its prize money and its advertising totals.
constexpr size_t PRIZE_COUNTER = 2;
constexpr size_t ADVERTISING_COUNTER = 3;
// Experience by place and by the number of fitted parts.
constexpr std::array<int, 12> PLACE_FACTOR = {50, 40, 30, 15, 10, 9, 8, 7, 6, 5, 4, 3};
// Indexed by the number of fitted parts, with four or more sharing the last entry: the more parts
// a car carries, the less each item learns.
constexpr std::array<int, 5> PARTS_FACTOR = {100, 90, 70, 50, 40};
// The grid slots lie this far ahead of where the cars line up.
constexpr float GRID_RUN_UP = 80.0f;

// Gives the id in a part slot; an empty slot, or one holding -1, gives -1.
int fittedPart(const std::vector<int>& part) {
    return part.empty() ? -1 : part[0];
}

// An appeal skill with each 50 above 50 counting half as much again.
int softenAppeal(int s) {
    // The second test works on the result of the first: 80 becomes 65, 150 becomes 100, and 200
    // becomes 125 and then 112.
    if (s > 50) {
        s = 50 + ((s - 50) >> 1);
    }
    if (s > 100) {
        s = 100 + ((s - 100) >> 1);
    }
    return s;
}

} // namespace

RaceResults::RaceResults(AppData& app, RaceDay& day, RaceDayScreen& screen)
    : app(app), day(day), screen(screen) {}

RaceResults::~RaceResults() = default;

// Clears what one race day leaves behind. levelUps goes back to unset rather than empty, since
// stepExperience takes an empty list to mean that the search is already done.
void RaceResults::reset() {
    sponsorGains.clear();
    expItems.clear();
    expGains.clear();
    expSlides.clear();
    levelUps.reset();
    podiumRecords.clear();
    podiumPlace = -1;
    podiumCounters = {0, 0, 0};
    ceremonyFigures.clear();
    ceremonyCars.clear();
    ceremonyHumans.removeAllElements();
}

// With an empty queue nothing changes and the current phase stays. The clock is reset before the
// entry action, so the first step of a phase counts from 0.
void RaceResults::nextResultPhase() {
    if (day.phaseQueue.empty()) {
        return;
    }
    day.phase = day.phaseQueue.front();
    day.phaseQueue.pop_front();
    day.phaseFrame = 0;
    switch (day.phase) {
    case PHASE_PANEL:
        // The sound plays only while the race state is still 0.
        if (screen.raceState() == 0) {
            app.playSe(TROPHY_SOUND + day.event->grade);
        }
        break;
    case PHASE_POINTS:
        sortStandings();
        break;
    case PHASE_SPONSORS:
        computeSponsorGains();
        break;
    case PHASE_EXPERIENCE:
        computeExpGains();
        break;
    case PHASE_GRID:
        placeGrid();
        break;
    case PHASE_START:
        screen.setRaceState(1);
        // The phase is cleared because the new race state takes over; stepPhase does nothing for
        // -1.
        day.phase = -1;
        break;
    case PHASE_PODIUM:
        screen.setRaceState(4);
        day.phase = -1;
        break;
    case PHASE_CHAMPION: {
        setupCeremony();
        const EntryRecord* standings = day.event->standings;
        // Points of the first team row, 0 when the event has no standings.
        const int points =
            standings != nullptr && !standings->teamRows.empty() ? standings->teamRows[0][1] : 0;
        // The message takes its three values in one string, split by tabs: event name, number of
        // races and points.
        app.runEvent(CHAMPION_EVENT,
                     String(screen.localText(day.event->name).text + "\t" +
                            std::to_string(day.event->races.size()) + "\t" + std::to_string(points)),
                     nullptr);
        day.phase = -1;
        break;
    }
    case PHASE_RECORDS:
        // Runs on entry; the next step then leaves the phase without waiting.
        writeRecords();
        break;
    case PHASE_ROOM:
        screen.returnToRoom();
        break;
    default:
        break;
    }
}

// Gives each racer the start slot of its place in the qualifying table, but sets it back along the
// start direction so that stepLineUp can roll it in. The table must be in its final order by now.
void RaceResults::placeGrid() {
    const Map* map = app.map;
    const int d = map->startDirection;
    // The start direction counts quarter turns and the sectors eighths, hence the doubling:
    // direction 1 is sector 2 and a heading of 90 degrees.
    const float vx = racer::dirX(2 * d);
    const float vy = racer::dirZ(2 * d);
    for (size_t i = 0; i < day.qualifyingTable.size(); ++i) {
        Human* racer = figureOf(day.qualifyingTable[i]);
        if (racer == nullptr) {
            // The slot of a row without a figure stays free; later racers do not move up.
            continue;
        }
        const auto& cell = map->startSlots.at(i);
        const std::vector<int> centre = app.toIsoCentre(cell.first, cell.second);
        racer->gridSlot = static_cast<int>(i);
        racer->setPosition(static_cast<float>(centre[0]) - GRID_RUN_UP * vx,
                           static_cast<float>(centre[1]) - GRID_RUN_UP * vy, d);
        racer->heading = static_cast<float>(d * 90);
        racer->position = static_cast<int>(i);
        racer->setMotion(Human::MOTION_STANDING);
    }
    // Finds the player's racer with the lowest slot, the one furthest forward, for the screen to
    // select.
    int selected = 0;
    for (size_t i = 1; i < day.core.players.size(); ++i) {
        if (day.core.players[i]->gridSlot < day.core.players[static_cast<size_t>(selected)]->gridSlot) {
            selected = static_cast<int>(i);
        }
    }
    if (!day.core.players.empty()) {
        screen.selectRacerOnGrid(selected);
    }
}

void RaceResults::sortStandings() {
    day.standingsTable.clear();
    sortByValue(day.standingRows, 5);
    // The copy follows the sort, so the points page opens with every team, in the same order as
    // the standings.
    day.standingsTable = day.standingRows;
}

// Turns the audience into a base value with falling returns: at 10, 20, 30 and so on, whatever
// lies above the mark is halved. An audience of 300 starts at 60 and falls to 35, then 27, where
// it stays because 27 is below 30. An audience of 1000 gives only 43.
int RaceResults::advertisingBase(int audience) {
    int base = audience / 5;
    for (int k = 10; base > k; k += 10) {
        base = k + (base - k) / 2;
    }
    return base;
}

// Works in two passes: first a value per player car from appeal, audience, place and advertising
// effect, then a gain per sponsor from those values. The driver counters and the race total are
// credited here at once, while the sponsors' own points rise only as stepSponsors counts. Every
// division drops its remainder, so the order of the factors matters.
void RaceResults::computeSponsorGains() {
    const int sponsors = app.contractedSponsors.size();
    sponsorGains.assign(static_cast<size_t>(sponsors), 0);
    const int base = advertisingBase(day.audience);
    const std::vector<Human*>& players = day.core.players;
    const int n = static_cast<int>(players.size());
    auto appealOf = [this](int driver) {
        // A driver without a group has an appeal of 0.
        const int g = app.characters.get(driver)->findGroupIndex();
        return g >= 0 ? app.groups.get(g)->getSkill(APPEAL) : 0;
    };
    std::vector<int> values(static_cast<size_t>(n), 0);
    const int rows = static_cast<int>(day.resultRows.size());
    for (const std::vector<int>& row : day.resultRows) {
        if (row.at(RaceDay::TEAM) != 0) {
            continue;
        }
        Human* racer = figureOf(row);
        const auto at = std::find(players.begin(), players.end(), racer);
        if (racer == nullptr || at == players.end()) {
            continue;
        }
        // A wrecked car is rated by the place at which it retired, and its value is doubled below.
        const int t = racer->wrecked ? racer->retiredPosition : row.at(RaceDay::POSITION);
        int a = softenAppeal(appealOf(row.at(RaceDay::DRIVER))) / 5 + base;
        a = a * ease(100, 30, rows, t, 25) / 100;
        a = a * racer->car->getParam(ADVERTISING) / 100;
        if (racer->wrecked) {
            a *= 2;
        }
        values[static_cast<size_t>(at - players.begin())] = a;
    }
    // Places count from 0, so a sum of 1 means the two cars came first and second; both values
    // then rise by a fifth.
    if (n >= 2 && players[0]->position + players[1]->position == 1) {
        for (int& v : values) {
            v = v * 120 / 100;
        }
    }
    long long sum = 0;
    for (int q = 0; q < sponsors; ++q) {
        SponsorData* sponsor = app.sponsors.get(app.contractedSponsors.elementAt(q)->value);
        const int total = sponsor->periodPoints;
        std::vector<int> out(static_cast<size_t>(n), 0);
        for (int j = 0; j < n; ++j) {
            int x = values[static_cast<size_t>(j)] * (100 + AppData::random(10)) / 100;
            int g = appealOf(players[static_cast<size_t>(j)]->driver) + 20;
            if (g > 100) {
                g = 100 + ((g - 100) >> 1);
            }
            // Whatever would take the sponsor beyond 100, 120 and 140 percent of g is halved at
            // each mark. With g 60, 50 points held and x 40, the mark of 60 leaves 25 and the mark
            // of 72 leaves 23; 84 is not reached.
            for (int percent : {100, 120, 140}) {
                const int limit = g * percent / 100;
                if (limit < x + total) {
                    // When the sponsor is already past the mark, m is 0 and the whole of x is
                    // halved.
                    const int m = std::max(limit - total, 0);
                    x = (x - m) / 2 + m;
                }
            }
            out[static_cast<size_t>(j)] = x;
            app.characters.get(players[static_cast<size_t>(j)]->driver)
                ->raceCounters.at(ADVERTISING_COUNTER) += x;
        }
        if (n == 0) {
            // Without player cars the gains stay at the 0 they were given above.
            continue;
        }
        // The sponsor counts the better car in full and the other at half: 23 and 15 give 23 + 7 =
        // 30. On equal values the earlier player is the better one.
        const int best = static_cast<int>(std::max_element(out.begin(), out.end()) - out.begin());
        int gain = out[static_cast<size_t>(best)];
        if (n >= 2) {
            const int other = (best + 1) % n;
            const int h = out[static_cast<size_t>(other)] / 2;
            app.characters.get(players[static_cast<size_t>(other)]->driver)
                ->raceCounters.at(ADVERTISING_COUNTER) += h;
            gain += h;
        }
        sponsorGains[static_cast<size_t>(q)] = gain < 0 ? 1 : gain;
        sum += sponsorGains[static_cast<size_t>(q)];
    }
    app.gameRecord->ints.at(GameInt::RACE_TOTAL50) += static_cast<int>(sum);
}

// Lists the items that can learn, then works out a gain for each. Bodies come before parts, and an
// item used by both cars is listed once. Items of a wrecked car, or at their last level, stay at 0
// unless another racer's car gives them something.
void RaceResults::computeExpGains() {
    expItems.clear();
    auto add = [this](int kind, int id) {
        const std::array<int, 2> item = {kind, id};
        if (std::find(expItems.begin(), expItems.end(), item) == expItems.end()) {
            expItems.push_back(item);
        }
    };
    const std::vector<Human*>& players = day.core.players;
    for (Human* racer : players) {
        if (CarData* body = racer->car->getCarData(); body != nullptr && body->maxExpLevel > 0) {
            add(0, body->id);
        }
    }
    for (Human* racer : players) {
        for (const std::vector<int>& part : racer->car->parts) {
            const int id = fittedPart(part);
            if (id != -1 && app.parts.get(id)->maxExpLevel > 0) {
                add(1, id);
            }
        }
    }
    expGains.assign(expItems.size(), 0);
    const int level = day.event->level;
    for (Human* racer : players) {
        if (racer->wrecked) {
            continue;
        }
        Car* car = racer->car;
        const int fitted = static_cast<int>(std::count_if(car->parts.begin(), car->parts.end(),
                                                          [](const auto& p) { return fittedPart(p) != -1; }));
        const int base =
            PARTS_FACTOR[static_cast<size_t>(std::min(fitted, 4))] * car->getParam(EXPERIENCE, true) / 100;
        // Places beyond the twelfth use the last factor.
        const int place = std::clamp(racer->position, 0, static_cast<int>(PLACE_FACTOR.size()) - 1);
        // The amount is in hundredths of a point: two parts (70), an efficiency of 100 and second
        // place (40) give 2800.
        const int amount = base * 100 * PLACE_FACTOR[static_cast<size_t>(place)] / 100;
        auto gain = [&](int kind, int id, int expLevel, int rank) {
            const auto at = std::find(expItems.begin(), expItems.end(), std::array<int, 2>{kind, id});
            if (at == expItems.end()) {
                return;
            }
            // Items of a higher level or rank learn more slowly, events of a higher level teach
            // more, and 100 percent is the limit. Event level 2 with item level 2 and rank 1 gives
            // 300 / 6 = 50 percent.
            const int pct = std::min((2 * level - 1) * 100 / (expLevel + 1 + 3 * rank), 100);
            int& g = expGains[static_cast<size_t>(at - expItems.begin())];
            g = amount * pct / 100;
            g += g * AppData::random(10) / 100;
            // Back from hundredths to whole points, at least 1: the 2800 above at 50 percent makes
            // 14 before the random extra.
            g = std::max(g / 100, 1);
        };
        CarData* body = car->getCarData();
        if (body != nullptr && body->getExpToNextLevel() != -1) {
            gain(0, body->id, body->expLevel, body->rank);
        }
        for (const std::vector<int>& part : car->parts) {
            const int id = fittedPart(part);
            PartsData* data = id != -1 ? app.parts.get(id) : nullptr;
            if (data != nullptr && data->getExpToNextLevel() != -1) {
                gain(1, id, data->expLevel, data->rank);
            }
        }
    }
    expSlides.assign(expGains.size(), 0);
}

// After the last race of a series this is the team's index in the final standings, otherwise the
// best place among its cars in this race. INT_MAX means the team was not found.
int RaceResults::teamResult() const {
    int result = INT_MAX;
    if (isSeries() && isLastRace()) {
        const EntryRecord* standings = day.event->standings;
        for (size_t i = 0; standings != nullptr && i < standings->teamRows.size(); ++i) {
            if (standings->teamRows[i][0] == 0) {
                return static_cast<int>(i);
            }
        }
        return result;
    }
    for (const std::vector<int>& row : day.resultRows) {
        if (row.at(RaceDay::TEAM) == 0) {
            result = std::min(result, row.at(RaceDay::POSITION));
        }
    }
    return result;
}

// Tells whether a race was booked and makes sure it has a result. Only a result still at -1 is
// filled in, so one already written is kept.
bool RaceResults::keepBookedRace() {
    if (!day.raceBooked) {
        return false;
    }
    int& result = app.gameRecord->ints.at(GameInt::LAST_RACE_RESULT);
    if (result == -1) {
        result = teamResult();
    }
    return true;
}

void RaceResults::writeRecords() {
    // A day that ran no race (the season champion's ceremony alone) has no
    // result to leave.
    if (day.resultRows.empty()) {
        return;
    }
    // Read up front because it decides below whether the prize message is shown; the result, the
    // best time and the repairs are handled in either case.
    const bool lastOfSeries = isSeries() && isLastRace();
    app.gameRecord->ints.at(GameInt::LAST_RACE_RESULT) = teamResult();

    for (const std::vector<int>& row : day.resultRows) {
        const int t = row.at(RaceDay::RACE_TIME);
        // -1 means the circuit has no time yet, so the first valid one is taken. Racers without a
        // time are passed over.
        if (row.at(RaceDay::TEAM) == 0 && t != Human::NO_TIME &&
            (day.circuit->bestLap == -1 || t < day.circuit->bestLap)) {
            day.circuit->bestLap = t;
        }
    }
    for (Group* group : app.groups.data) {
        if (group != nullptr && group->task == Group::REPAIR) {
            group->stopTask();
        }
    }
    const std::vector<Human*>& players = day.core.players;
    if (lastOfSeries || players.empty()) {
        return;
    }
    // This sum only feeds the message; the money itself is booked by payPrizes.
    long long prize = 0;
    for (Human* racer : players) {
        prize += day.event->getPrize(day.event->raceIndex, racer->position);
    }
    const std::string money = screen.moneyText(prize).text;
    if (players.size() == 1) {
        // Places count from 0, so 1 is added for reading.
        app.runEvent(ONE_CAR_PRIZE_EVENT, String(placeText(players[0]->position + 1) + "\t" + money),
                     nullptr);
    } else {
        app.runEvent(TWO_CARS_PRIZE_EVENT,
                     String(placeText(players[0]->position + 1) + "\t" + placeText(players[1]->position + 1) +
                            "\t" + money),
                     nullptr);
    }
}

// Books each of the team's prizes in the ledger, the money, the driver's counter and the running
// total. stepPhase calls it from the prize page.
void RaceResults::payPrizes() {
    for (const std::vector<int>& row : day.resultRows) {
        if (row.at(RaceDay::TEAM) != 0) {
            continue;
        }
        const int p = row.at(RaceDay::PRIZE);
        app.addLedger(0, 0, p);
        app.addMoney(p);
        const int d = row.at(RaceDay::DRIVER);
        // A row whose driver has no character still pays the team; only the personal counter is
        // left out.
        if (d >= 0 && d < app.characters.length && app.characters.get(d) != nullptr) {
            app.characters.get(d)->raceCounters.at(PRIZE_COUNTER) += p;
        }
        app.gameRecord->longs.at(PRIZE_TOTAL) += p;
    }
}

bool RaceResults::isSeries() const {
    return day.event->kind == EntryData::SERIES;
}

bool RaceResults::isLastRace() const {
    // raceIndex counts from 0, so with 5 races index 4 is the last.
    return day.event->raceIndex + 1 >= static_cast<int>(day.event->races.size());
}

// Searches the figures on the course, not the player list as bestPlayer does. The lowest place
// wins, the first found wins a tie, and null means the team has no car there.
Human* RaceResults::bestPlayerCar() const {
    Human* best = nullptr;
    Vector<Human>* field = app.teamHumans.get(Human::CAR_FIGURE);
    for (int i = 0; i < field->size(); ++i) {
        Human* h = field->elementAt(i);
        if (h->team == 0 && (best == nullptr || h->position < best->position)) {
            best = h;
        }
    }
    return best;
}

// Null when there are no players, which openLevelUps passes on as driver -1.
Human* RaceResults::bestPlayer() const {
    Human* best = nullptr;
    for (Human* h : day.core.players) {
        if (best == nullptr || h->position < best->position) {
            best = h;
        }
    }
    return best;
}

// May return null, so callers such as placeGrid check the result before using it.
Human* RaceResults::figureOf(const std::vector<int>& row) const {
    return RaceDay::figureOf(app, row);
}
