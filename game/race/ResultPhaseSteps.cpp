// The per-step work of the result phases. A phase that waits is fast-
// forwarded by a confirm press: its frame work repeats within the step until
// it has nothing left to wait for, a screen opens or the phase ends. A press
// once a page is complete turns to the next page.

#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"
#include "game/race/Map.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"
#include "game/race/StableSort.h"

#include <algorithm>
#include <cmath>

namespace {

// Advances the result pages one step per call of stepPhase, which hands the confirm press to the
// handler of the current phase. day.phaseFrame serves the handlers as clock and as state: several
// wind it back to repeat a row or a count. They work on tables and gain lists prepared before or
// on entry to the phase, and leave through nextResultPhase, which resets the clock. The shown
// tables hold copies, so a change to a shown row is also written to day.resultRows or
// day.standingRows. Sponsors, car bodies and parts receive their gains here, bit by bit as the
// page counts.
constexpr int SPONSOR_GOAL_EVENT = 241;

// The count-up step of a gain: 3 above 100, 2 above 50, else 1.
int countStep(int g) {
    // A gain of 120 runs out in 81 steps: 7 of three down to 99, 25 of two down to 49, then 49 of
    // one.
    return g > 100 ? 3 : g > 50 ? 2 : 1;
}

// An empty list gives false, so a page with no gains counts as complete from its first step.
bool anyAbove0(const std::vector<int>& values) {
    return std::any_of(values.begin(), values.end(), [](int v) { return v > 0; });
}

// The result row of the same racer as shown; null when there is none.
std::vector<int>* sameRacer(std::vector<std::vector<int>>& rows, const std::vector<int>& shown) {
    for (std::vector<int>& row : rows) {
        if (row.at(RaceDay::FIGURE) == shown.at(RaceDay::FIGURE)) {
            return &row;
        }
    }
    return nullptr;
}

// The standing row of the same team as shown, kept like it.
void keepStanding(std::vector<std::vector<int>>& rows, const std::vector<int>& shown) {
    for (std::vector<int>& row : rows) {
        if (row[0] == shown[0]) {
            // The whole row is replaced, so the points left and the points reached stay in step
            // between the two tables.
            row = shown;
            return;
        }
    }
}

} // namespace

// The key is read once, so a handler that repeats its work sees the same press throughout. Phases
// without a case do nothing, among them the -1 that nextResultPhase sets when it hands over to
// another race state or the ceremony.
void RaceResults::stepPhase() {
    const bool press = engineHooks().isKeyPressed(KEY_CONFIRM);
    switch (day.phase) {
    case 0:
    case PHASE_PAUSE:
        if (++day.phaseFrame > 5) {
            nextResultPhase();
        }
        break;
    case PHASE_AFTER_RACE:
        if (++day.phaseFrame > 39) {
            nextResultPhase();
        }
        break;
    case PHASE_RECORDS:
        nextResultPhase();
        break;
    case PHASE_PAN:
        day.phaseFrame += 1;
        // The clock also runs during the pan and gains a second count once the view has arrived. A
        // long pan therefore ends on arrival, while a view already in place waits until the third
        // step (2, 4, then 6).
        if (panTowards(day.viewWaypoints[1])) {
            if (++day.phaseFrame > 4) {
                nextResultPhase();
            }
        }
        break;
    case PHASE_PANEL:
        day.phaseFrame += 1;
        // With 10 table rows the panel leaves by itself on step 45.
        if (press || day.phaseFrame >= 2 * day.tableRows + 25) {
            nextResultPhase();
        }
        break;
    case PHASE_WAIT:
        day.phaseFrame += 1;
        if (press) {
            nextResultPhase();
        }
        break;
    case PHASE_QUALIFYING:
        stepQualifying(press);
        break;
    case PHASE_RACE_RESULT:
        stepRaceResult(press);
        break;
    case PHASE_PRIZE:
        if (press) {
            // The money is booked only on the press that leaves the page, and before the next
            // phase's entry action runs.
            payPrizes();
            nextResultPhase();
        }
        break;
    case PHASE_POINTS:
        stepPoints(press);
        break;
    case PHASE_STANDINGS:
        stepStandings(press);
        break;
    case PHASE_SPONSORS:
        stepSponsors(press);
        break;
    case PHASE_EXPERIENCE:
        stepExperience(press);
        break;
    case PHASE_GRID:
        stepLineUp();
        break;
    default:
        break;
    }
}

// Moves the view by at most 2 on each axis and returns true only on a call that leaves it where it
// was. From x 100 to 105 it passes 102, 104 and 105, and the fourth call reports the arrival.
bool RaceResults::panTowards(const std::array<int, 2>& target) {
    std::vector<int>& ints = app.gameRecord->ints;
    const int x = ints.at(GameInt::RACE_VIEW_X);
    const int y = ints.at(GameInt::RACE_VIEW_Y);
    if (x == target[0] && y == target[1]) {
        return true;
    }
    screen.centreViewOn(x + std::clamp(target[0] - x, -2, 2), y + std::clamp(target[1] - y, -2, 2));
    // A view held at the map's edge gets no nearer: it has arrived.
    return ints.at(GameInt::RACE_VIEW_X) == x && ints.at(GameInt::RACE_VIEW_Y) == y;
}

// Shows the racers one by one in the order of day.resultRows: a row appears at frame 1, is ranked
// at frame 10 and makes way for the next at frame 20. Only the shown copy is sorted, because its
// size is the index of the next row in day.resultRows. A press runs on through the rows until one
// of the player's cars has to drive or the table is complete.
void RaceResults::stepQualifying(bool press) {
    std::vector<std::vector<int>>& shown = day.qualifyingTable;
    if (screen.hasChildScreen()) {
        const int time = screen.takeScreenResult();
        if (!shown.empty()) {
            // The run was opened at frame 9, before the sort of frame 10, so the last shown row is
            // still the racer who drove.
            shown.back().at(RaceDay::QUALIFYING_TIME) = time;
            if (std::vector<int>* row = sameRacer(day.resultRows, shown.back())) {
                row->at(RaceDay::QUALIFYING_TIME) = time;
            }
        }
    }
    do {
        const int frame = ++day.phaseFrame;
        if (frame == 1 && shown.size() < day.resultRows.size()) {
            std::vector<int>& row = day.resultRows[shown.size()];
            // Marked before the copy is made, so both tables carry the flag.
            row.at(RaceDay::DISPLAY) = 1;
            shown.push_back(row);
        }
        if (frame == 9 && !shown.empty() && shown.back().at(RaceDay::TEAM) == 0) {
            const std::vector<int>& row = shown.back();
            // The front row leads the order sorted so far. A racer who is alone in the table has
            // no time to beat and passes -1.
            const int toBeat = shown.size() > 1 ? shown.front().at(RaceDay::QUALIFYING_TIME) : -1;
            screen.openChildScreen(
                subScreens().create(MODE_PRACTICE_RUN, {row.at(RaceDay::FIGURE), day.circuit->id, toBeat}));
            // The clock stays at 9, so the next step takes the time first and then ranks the row
            // at frame 10.
            return;
        }
        if (frame == 10 && !shown.empty()) {
            shown.back().at(RaceDay::DISPLAY) = 0;
            if (std::vector<int>* row = sameRacer(day.resultRows, shown.back())) {
                row->at(RaceDay::DISPLAY) = 0;
            }
            sortByValue(shown, RaceDay::QUALIFYING_TIME);
            // The last racer ends the phase as soon as it is ranked, without the wait up to frame
            // 20.
            if (shown.size() >= day.resultRows.size()) {
                nextResultPhase();
                return;
            }
        }
        if (frame == 20 && shown.size() < day.resultRows.size()) {
            day.phaseFrame = 0;
        }
    } while (press);
}

// Adds one row every ten frames; the clock passes 10 only when the table is full. A press while
// rows are still coming adds the rest and then, at frame 11, leaves the phase within the same
// step.
void RaceResults::stepRaceResult(bool press) {
    std::vector<std::vector<int>>& shown = day.raceTable;
    const bool fastForward = press && day.phaseFrame <= 9;
    do {
        const int frame = ++day.phaseFrame;
        if (frame == 1 && shown.size() < day.resultRows.size()) {
            shown.push_back(day.resultRows[shown.size()]);
        }
        if (frame == 10 && shown.size() < day.resultRows.size()) {
            day.phaseFrame = 0;
        }
        if (frame > 10 && press) {
            nextResultPhase();
            return;
        }
    } while (fastForward);
}

// Moves each team's waiting points (column 3) into its total (column 4), one point per step,
// beginning with the tenth. Holding the clock at 9 keeps the count going; once nothing waits, it
// runs on to 20 and the phase ends without a press.
void RaceResults::stepPoints(bool press) {
    std::vector<std::vector<int>>& shown = day.standingsTable;
    auto done = [&shown] {
        return std::all_of(shown.begin(), shown.end(),
                           [](const std::vector<int>& row) { return row[3] <= 0; });
    };
    const bool fastForward = press && !done();
    do {
        // Taken before the counting, so the step that moves the last point never ends the phase
        // itself.
        const bool counted = done();
        day.phaseFrame += 1;
        if (!counted && day.phaseFrame > 9) {
            for (std::vector<int>& row : shown) {
                if (row[3] > 0) {
                    row[4] += 1;
                    row[3] -= 1;
                    keepStanding(day.standingRows, row);
                }
            }
            day.phaseFrame = 9;
        }
        if (counted && day.phaseFrame > 19) {
            nextResultPhase();
            return;
        }
        // A press counts the points up at once; the page then still stands
        // its ten steps.
    } while (fastForward && !done());
}

// Empties the full table from the bottom, sorts the standings anew and fills it again from the
// top. Clock values up to 99 belong to the emptying, those from 100 to the filling. With 4 teams,
// steps 1 to 4 remove rows, step 9 sorts and steps 10 to 13 add them back.
void RaceResults::stepStandings(bool press) {
    std::vector<std::vector<int>>& shown = day.standingsTable;
    const size_t n = day.standingRows.size();
    const bool fastForward = press && shown.size() < n;
    do {
        const int c = ++day.phaseFrame;
        if (c <= 99) {
            if (c == 1 && !shown.empty()) {
                shown.pop_back();
                // Winding back to 0 makes the next step remove another row; with the table empty
                // the clock runs on to 5.
                day.phaseFrame = 0;
            }
            if (c == 5) {
                // Must come after the table is empty, as the refill reads these rows by index.
                sortByValue(day.standingRows, 7);
                day.phaseFrame = 100;
            }
        } else {
            if (c == 101 && shown.size() < n) {
                shown.push_back(day.standingRows[shown.size()]);
                day.phaseFrame = 100;
            }
            if (shown.size() >= n && press) {
                nextResultPhase();
                return;
            }
        }
    } while (fastForward);
}

// Counts the gains into the sponsors' period points from the tenth step on. A press counts
// everything and also turns the page, unless a sponsor reaching its goal stops it with gains still
// left.
void RaceResults::stepSponsors(bool press) {
    const bool fastForward = press && anyAbove0(sponsorGains);
    bool stop = false;
    do {
        day.phaseFrame += 1;
        if (day.phaseFrame > 9) {
            for (size_t i = 0; i < sponsorGains.size(); ++i) {
                int& g = sponsorGains[i];
                if (g <= 0) {
                    continue;
                }
                // Gains are matched to sponsors by index, so the contract list must not change
                // between computeSponsorGains and the end of this phase.
                SponsorData* sponsor =
                    app.sponsors.get(app.contractedSponsors.elementAt(static_cast<int>(i))->value);
                const bool full = sponsor->periodPoints >= sponsor->pointsTarget;
                const int d = std::min(full ? 10 : countStep(g), g);
                g -= d;
                sponsor->periodPoints += d;
                // The value of full from before the addition limits this to the step on which the
                // target is crossed.
                if (!full && sponsor->periodPoints >= sponsor->pointsTarget &&
                    !app.isEventDone(SPONSOR_GOAL_EVENT)) {
                    app.runEvent(SPONSOR_GOAL_EVENT, screen.localText(sponsor->name), nullptr);
                    stop = true;
                }
            }
        }
        if (!anyAbove0(sponsorGains)) {
            if (press) {
                nextResultPhase();
            }
            return;
        }
    } while (fastForward && !stop);
}

// Goes through three stages: counting the gains, noting which items have reached their next level,
// and waiting for a press that opens the level-up screen or moves on. When that screen is done,
// its result is taken and the phase ends.
void RaceResults::stepExperience(bool press) {
    if (screen.hasChildScreen()) {
        screen.takeScreenResult();
        levelUps.reset();
        nextResultPhase();
        return;
    }
    // The experience record of an item: its points, its need for the next
    // level (-1 at the last) and whether it is below its last level.
    struct Record {
        int* points;
        int need;
        bool belowMax;
    };
    auto recordOf = [this](const std::array<int, 2>& item) {
        if (item[0] == 0) {
            CarData* body = app.carBodies.get(item[1]);
            return Record{&body->expPoints, body->getExpToNextLevel(), body->expLevel < body->maxExpLevel};
        }
        PartsData* part = app.parts.get(item[1]);
        return Record{&part->expPoints, part->getExpToNextLevel(), part->expLevel < part->maxExpLevel};
    };
    if (anyAbove0(expGains)) {
        do {
            day.phaseFrame += 1;
            if (day.phaseFrame > 9) {
                for (size_t i = 0; i < expGains.size(); ++i) {
                    int& g = expGains[i];
                    if (g <= 0) {
                        continue;
                    }
                    const Record r = recordOf(expItems[i]);
                    // An item that has reached its need drops the rest of its gain at once. With
                    // 95 points, a need of 100 and a gain of 8, five steps reach 100 and the sixth
                    // clears the remaining 3.
                    const int step = r.need != -1 && r.need <= *r.points ? g : countStep(g);
                    const int d = std::min(step, g);
                    g -= d;
                    // At the last level the gain still counts down, but no points are added.
                    if (r.need != -1) {
                        *r.points = std::min(*r.points + d, r.need);
                    }
                }
            }
        } while (press && anyAbove0(expGains));
    }
    if (anyAbove0(expGains)) {
        return;
    }
    // Unset means not looked for yet, while an empty list means no item rose. Returning here keeps
    // the press that finished the count from also leaving the page.
    if (!levelUps.has_value()) {
        levelUps.emplace();
        for (const std::array<int, 2>& item : expItems) {
            const Record r = recordOf(item);
            if (r.belowMax && r.need != -1 && *r.points >= r.need) {
                levelUps->push_back(item);
            }
        }
        return;
    }
    if (!press) {
        return;
    }
    if (levelUps->empty()) {
        nextResultPhase();
    } else {
        openLevelUps();
    }
}

void RaceResults::openLevelUps() {
    const Human* best = bestPlayer();
    // The screen's values are the best-placed driver, or -1, followed by three numbers per item:
    // kind, id and colour.
    std::vector<int> values = {best != nullptr ? best->driver : -1};
    for (const std::array<int, 2>& item : *levelUps) {
        if (item[0] == 0) {
            int colour = app.getTeamColour(0);
            const Human* driving = nullptr;
            // Several racers may drive the same body; the best placed of them gives the colour,
            // and the team colour stands in when none does.
            for (const Human* racer : day.core.players) {
                if (racer->car != nullptr && racer->car->bodyIndex == item[1] &&
                    (driving == nullptr || racer->position < driving->position)) {
                    driving = racer;
                }
            }
            if (driving != nullptr) {
                colour = driving->colour;
            }
            values.insert(values.end(), {0, item[1], colour});
            app.carBodies.get(item[1])->expLevel += 1;
        } else {
            // The screen reads a part's kind and id only.
            values.insert(values.end(), {1, item[1], 0});
            app.parts.get(item[1])->expLevel += 1;
        }
    }
    screen.openChildScreen(subScreens().create(MODE_LEVEL_UPS, values));
}

// Pans to the grid while the cars roll from where placeGrid put them to their slots. The phase
// ends with the pan, and the cars still move in that last step.
void RaceResults::stepLineUp() {
    if (panTowards(day.viewWaypoints[2])) {
        screen.endLineUpPan();
        nextResultPhase();
    }
    const Map* map = app.map;
    Vector<Human>* field = app.teamHumans.get(Human::CAR_FIGURE);
    for (int i = 0; i < field->size(); ++i) {
        Human* car = field->elementAt(i);
        const auto& cell = map->startSlots.at(static_cast<size_t>(car->gridSlot));
        const std::vector<int> centre = app.toIsoCentre(cell.first, cell.second);
        const float dx = static_cast<float>(centre[0]) - car->x;
        const float dy = static_cast<float>(centre[1]) - car->y;
        // The speed is a fifth of the distance within limits, and never more than the distance, so
        // a car does not overshoot: 80 away gives 2.5, 10 gives 2, 3 gives 1 and 0.4 gives 0.4.
        // The limits on y are half those on x.
        const float sx = std::min(std::clamp(std::fabs(dx) / 5, 1.0f, 2.5f), std::fabs(dx));
        const float sy = std::min(std::clamp(std::fabs(dy) / 5, 0.5f, 1.25f), std::fabs(dy));
        if (dx != 0) {
            car->velocityX = dx < 0 ? -sx : sx;
        }
        if (dy != 0) {
            car->velocityY = dy < 0 ? -sy : sy;
        }
        car->advance(1.0f);
        car->finishFrame(0);
        car->recordPosition();
    }
}
