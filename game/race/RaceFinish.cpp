// The end of the race: final times, places, points and prizes, wins, the
// race record and the season standings, the podium and the post-race phases.

#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/RaceRecord.h"
#include "game/race/Map.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"
#include "game/race/StableSort.h"

#include <algorithm>
#include <climits>

namespace {

// Stands for a racer without a time. It has to be tested before any arithmetic or comparison of
// times, since it would otherwise count as an ordinary, very long one.
constexpr int NO_TIME = Human::NO_TIME;
// The longest time a racer can be given; NO_TIME stands for none.
constexpr long long LONGEST_TIME = NO_TIME - 1LL;
// Run once, when the player races two cars for the first time.
constexpr int TWO_CARS_EVENT = 259;
// A driver's race counters: races driven, then races won.
constexpr size_t RACES_WON_COUNTER = 1;

// The long long parameter lets callers add or multiply before the limit is applied, without
// overflowing an int. The result stops one short of NO_TIME, so a computed time is never taken for
// a missing one.
int clampTime(long long t) {
    return static_cast<int>(std::clamp(t, 0LL, LONGEST_TIME));
}

// elapsed x (laps x lap length / distance driven), in single-precision floats
// in that order, within the times a racer can be given.
int extrapolate(long long elapsed, int laps, float courseLength, float distance) {
    // For example, 120000 ms elapsed over a distance of 1500, with 3 laps of length 1000, gives
    // 120000 x (3000 / 1500) = 240000.
    const float t = static_cast<float>(elapsed) * ((static_cast<float>(laps) * courseLength) / distance);
    // The negated test also catches NaN, which 0 / 0 gives when there is no map and no distance
    // driven. Converting NaN or a value beyond the range to an integer would be undefined.
    if (!(t < static_cast<float>(LONGEST_TIME))) {
        return static_cast<int>(LONGEST_TIME);
    }
    return clampTime(static_cast<long long>(t));
}

} // namespace

// The steps depend on their order: cars out of the race drop back before the win is judged, rows
// are sorted by place before fixTimes compares neighbours, and the race is booked before
// queueFinalPhases reads who leads the standings.
void RaceResults::stepRace(bool forced) {
    // Once a race day: the race over, a give-up from the race menu changes
    // nothing.
    if (screen.raceState() != 2) return;
    for (Human* racer : day.core.players) {
        const int d = racer->driver;
        Character* driver = d >= 0 && d < app.characters.length ? app.characters.get(d) : nullptr;
        if (driver != nullptr && driver->activeAuraKind == Human::RACE_AURA) {
            driver->activeAuraKind = -1;
        }
    }

    // The team's cars out of the race go to the back, the second handled
    // last of all.
    Vector<Human>* field = app.teamHumans.get(Human::CAR_FIGURE);
    const int rows = static_cast<int>(day.resultRows.size());
    for (const std::vector<int>& row : day.resultRows) {
        Human* f = figureOf(row);
        if (f == nullptr || f->team != 0 || f->finished || !(forced || f->wrecked)) {
            continue;
        }
        // Closes the gap the car leaves, then puts it last. With 5 rows and the car at place 1,
        // places 2, 3 and 4 become 1, 2 and 3, and the car gets 4. A second car handled afterwards
        // takes 4 and moves the first one up to 3.
        for (int i = 0; i < field->size(); ++i) {
            Human* other = field->elementAt(i);
            if (other->position > f->position) {
                other->position -= 1;
            }
        }
        f->position = rows - 1;
        f->lastX = f->markX = f->x;
        f->lastY = f->markY = f->y;
    }

    // Looked up after the cars out of the race dropped back, so a leader that gave up does not
    // count as a win.
    Human* best = bestPlayerCar();
    if (best != nullptr && best->position == 0) {
        const int d = best->driver;
        if (d >= 0 && d < app.characters.length && app.characters.get(d) != nullptr) {
            app.characters.get(d)->raceCounters.at(RACES_WON_COUNTER) += 1;
        }
        app.gameRecord->ints.at(GameInt::RACES_WON) += 1;
    }
    if (day.core.players.size() > 1 && !app.isEventDone(TWO_CARS_EVENT)) {
        app.runEvent(TWO_CARS_EVENT, String(""), nullptr);
    }

    // Leaving state 2 is what makes a further call return at the top.
    screen.setRaceState(3);
    day.phaseQueue = {PHASE_AFTER_RACE, PHASE_PANEL, PHASE_RACE_RESULT, PHASE_PRIZE};
    if (isSeries()) {
        day.phaseQueue.insert(day.phaseQueue.end(), {PHASE_POINTS, PHASE_STANDINGS});
    }
    day.phaseQueue.push_back(PHASE_EXPERIENCE);
    if (app.contractedSponsors.size() > 0) {
        day.phaseQueue.push_back(PHASE_SPONSORS);
    }
    // The first phase's entry action runs here, before the rows below hold their final places,
    // times and prizes, so it must not depend on them.
    nextResultPhase();
    day.raceTable.clear();
    day.standingsTable.clear();

    const float courseLength = app.map != nullptr ? app.map->courseLength : 0.0f;
    for (std::vector<int>& row : day.resultRows) {
        Human* f = figureOf(row);
        // A row whose racer is gone keeps the values it had and is still sorted with the others.
        if (f == nullptr) {
            continue;
        }
        row.at(RaceDay::POSITION) = f->position;
        if (!f->finished) {
            // Cars still running get an estimate, except the team's own on a forced end; those and
            // the wrecked ones get no time.
            if (!f->wrecked && (!forced || f->team != 0)) {
                const int laps = static_cast<int>(f->lapTimes.size());
                // Under a third of a lap is too little to project from, so the estimated lap time
                // stands in: 80000 ms over 3 laps gives 240000.
                if (!f->timingStarted || f->raceDistance < courseLength / 3) {
                    f->finishTime =
                        clampTime(static_cast<long long>(row.at(RaceDay::QUALIFYING_TIME)) * laps);
                } else {
                    long long elapsed = 0;
                    // Sums the laps up to and including the one under way; the cap keeps the index
                    // inside lapTimes.
                    const int last = std::min(f->lap, laps - 1);
                    for (int i = 0; i <= last; ++i) {
                        elapsed += static_cast<int>(f->lapTimes[static_cast<size_t>(i)]);
                    }
                    f->finishTime = extrapolate(elapsed, laps, courseLength, f->raceDistance);
                }
            } else {
                f->finishTime = NO_TIME;
            }
            f->finished = true;
        }
        row.at(RaceDay::RACE_TIME) = f->finishTime;
        row.at(RaceDay::POINTS) =
            f->finishTime == NO_TIME ? 0 : EntryData::getPoints(row.at(RaceDay::POSITION));
        // Goes by place alone: unlike the points, it does not depend on the car having a time.
        row.at(RaceDay::PRIZE) = day.event->getPrize(day.event->raceIndex, row.at(RaceDay::POSITION));
    }
    sortByValue(day.resultRows, RaceDay::POSITION);
    fixTimes();
    recordRace();
    queueFinalPhases(best);

    for (Human* racer : day.core.players) {
        const int d = racer->driver;
        if (d >= 0 && d < app.characters.length && app.characters.get(d) != nullptr) {
            app.characters.get(d)->recordResult(day.event->id, day.event->raceIndex, racer->position);
        }
    }
    podiumRecords.clear();
    podiumPlace = -1;
    // Rows are in place order, so the first team row met is its best: with team cars at 1 and 2,
    // podiumPlace is 1.
    for (size_t i = 0; i < 3 && i < day.resultRows.size(); ++i) {
        podiumRecords.push_back(day.resultRows[i]);
        if (podiumPlace == -1 && day.resultRows[i].at(RaceDay::TEAM) == 0) {
            podiumPlace = static_cast<int>(i);
        }
    }
    podiumCounters = {0, 0, 0};
}

void RaceResults::fixTimes() {
    std::vector<std::vector<int>>& rows = day.resultRows;
    // Row and racer must show the same time, so both are written; a row without a racer changes
    // alone.
    auto setTime = [this](std::vector<int>& row, int t) {
        row.at(RaceDay::RACE_TIME) = t;
        if (Human* f = figureOf(row)) {
            f->finishTime = t;
        }
    };
    // Times follow places; a row behind one without a time keeps its own.
    for (size_t i = 1; i < rows.size(); ++i) {
        const int ahead = rows[i - 1].at(RaceDay::RACE_TIME);
        // Each row is compared with the already corrected one ahead: 100000, 99000, 99500 becomes
        // 100000, 100050, 100100.
        if (ahead != NO_TIME && ahead > rows[i].at(RaceDay::RACE_TIME)) {
            setTime(rows[i], clampTime(ahead + 50LL));
        }
    }
    // No two times show the same hundredth of a second.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].at(RaceDay::RACE_TIME) == NO_TIME) {
            continue;
        }
        // Milliseconds to hundredths. Times 100000, 100003, 100006 first become 100000, 100013,
        // 100016; the next round moves the last to 100026.
        const int t = rows[i].at(RaceDay::RACE_TIME) / 10;
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const int own = rows[j].at(RaceDay::RACE_TIME);
            if (own != NO_TIME && own / 10 == t) {
                setTime(rows[j], clampTime(own + 10LL));
            }
        }
    }
}

void RaceResults::recordRace() {
    auto* record = new RaceRecord();
    for (const std::vector<int>& row : day.resultRows) {
        record->finishRows.push_back(
            {row.at(RaceDay::TEAM), row.at(RaceDay::DRIVER), row.at(RaceDay::RACE_TIME)});
    }
    // With the rows sorted by place, this is the team's best car, the only one that scores for it.
    // The pointer leads into resultRows, which must not be resized or reordered while it is in
    // use.
    auto firstRowOf = [this](int team) -> const std::vector<int>* {
        for (const std::vector<int>& row : day.resultRows) {
            if (row.at(RaceDay::TEAM) == team) {
                return &row;
            }
        }
        return nullptr;
    };
    for (const std::vector<int>& standing : day.standingRows) {
        // Team, points, finishing place; 0 and -1 stay when the best car has no time or the team
        // has no row.
        std::vector<int> team = {standing[0], 0, -1};
        const std::vector<int>* first = firstRowOf(standing[0]);
        if (first != nullptr && first->at(RaceDay::RACE_TIME) != NO_TIME) {
            team[1] = first->at(RaceDay::POINTS);
            team[2] = static_cast<int>(first - day.resultRows.data());
        }
        record->pointsRows.push_back(team);
    }
    exchangeSort(record->pointsRows,
                 [](const std::vector<int>& a, const std::vector<int>& b) { return a[1] < b[1]; });

    if (day.event->standings == nullptr) {
        day.event->startStandings();
    }
    EntryRecord* history = day.event->standings;
    auto place = [history](int team) {
        for (size_t i = 0; i < history->teamRows.size(); ++i) {
            if (history->teamRows[i][0] == team) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    auto total = [history, &place](int team) {
        const int i = place(team);
        return i == -1 ? 0 : history->teamRows[static_cast<size_t>(i)][1];
    };
    // Total and place from before this race must be read ahead of addRace; the loop after it fills
    // in the new ones. A place going from 2 in standing[5] to 0 in standing[7] is a climb of two.
    // A team not yet in the standings has place -1 and total 0.
    for (std::vector<int>& standing : day.standingRows) {
        if (const std::vector<int>* first = firstRowOf(standing[0])) {
            standing[3] = first->at(RaceDay::POINTS);
            standing[2] = first->at(RaceDay::DRIVER);
        }
        standing[5] = place(standing[0]);
        standing[4] = total(standing[0]);
    }
    history->addRace(record);
    day.raceBooked = true;
    for (std::vector<int>& standing : day.standingRows) {
        standing[7] = place(standing[0]);
        standing[6] = total(standing[0]);
    }
}

// Exactly one ending is queued. A podium place comes first, even when the team also wins the
// series; the champion phase needs the last race of a series with team 0 leading the standings.
void RaceResults::queueFinalPhases(const Human* best) {
    if (best != nullptr && best->position < 3) {
        day.phaseQueue.push_back(PHASE_PODIUM);
    } else if (isSeries() && isLastRace() && day.event->standings != nullptr &&
               !day.event->standings->teamRows.empty() && day.event->standings->teamRows[0][0] == 0) {
        day.phaseQueue.push_back(PHASE_CHAMPION);
    } else {
        day.phaseQueue.insert(day.phaseQueue.end(), {PHASE_RECORDS, PHASE_PAUSE, PHASE_ROOM});
    }
}
