/*
 * Carries a field of cars through a race, from creating them out of the game state to deciding
 * that the race has ended. The racers live in the lists of the shared AppData, and the vectors
 * here borrow pointers or indexes into them. enterField must come before prepare and placeOnGrid.
 * Within a step, advance raises finishing, rank reads finish times and distances, and the commit
 * then turns finishing into finished, which isOver reads.
 */
#include "game/race/RaceCore.h"

#include "core/DegreeMath.h"
#include "core/GlobalObjects.h"
#include "core/Long.h"
#include "game/data/Human.h"
#include "game/race/FigureFrames.h"
#include "game/race/RacerCourse.h"

#include <cstdio>
#include <exception>
#include <string>

using racer::app;

namespace {

// Compared with a strict greater-than in isOver, so a wreck counts as out of the race from frame
// 24.
const int WRECK_SETTLED = 23;
// The group skill that decides how many research milestones enterPlayer sets.
const int ANALYSIS = 10;

// The number of laps of the entry's current race.
int raceLaps() {
    EntryData* e = racer::raceEntry();
    // Without an entry the count is 0, and newRacer then makes an empty list of lap times.
    return e != nullptr ? BaseData::valueAt(*e->getCurrentRace(), 2) : 0;
}

long long truncatedDistance(float d) {
    // Held inside the 64-bit range; a distance that is not a number counts
    // as none.
    if (isNaN(d)) {
        return 0;
    }
    // The float constant is 2 to the 63rd, one past the largest long long, so equality has to be
    // caught as well; converting such a value would be undefined.
    if (d >= 9.2233720368547758e18f) {
        return 9223372036854775807LL;
    }
    if (d <= -9.2233720368547758e18f) {
        return -9223372036854775807LL - 1;
    }
    return static_cast<long long>(d);
}

// The common part of entering a player and a rival. A player's car comes with team 0, a crew and
// assistClass -1; a rival has no crew and its row number as assistClass.
Human* newRacer(Car* car, int team, int driver, Group* crew, int assistClass, int colour) {
    Human* h = app()->createFigure(Human::CAR_FIGURE, car->bodyIndex);
    h->team = team;
    h->driver = driver;
    h->crew = crew;
    h->colour = colour;
    h->direction = -1;
    h->assistClass = assistClass;
    h->setCar(car);
    h->lapTimes.assign(static_cast<size_t>(raceLaps()), 0);
    h->lap = 0;
    h->timingStarted = false;
    h->setMotion(Human::MOTION_ENTERED);
    return h;
}

} // namespace

void RaceCore::enterField() {
    AppData* a = app();
    a->clearHumans();
    // These lists hold pointers to the figures just cleared, so they are emptied before new racers
    // are entered.
    players.clear();
    ranking.clear();
    finishedInStep.clear();
    highlightDelay = 100;
    racing = true;
    const std::vector<int>& ints = a->gameRecord->ints;
    for (int pair = 0; pair < 2; ++pair) {
        const int g = ints.at(static_cast<size_t>(GameInt::RACER1_GROUP + 2 * pair));
        const int c = ints.at(static_cast<size_t>(GameInt::RACER1_CAR + 2 * pair));
        Group* group = g >= 0 && g < a->groups.length ? a->groups.get(g) : nullptr;
        Car* car = c >= 0 && c < a->cars.length ? a->cars.get(c) : nullptr;
        // A pair whose group or car is gone (a car wrecked since) enters
        // nobody.
        if (group != nullptr && car != nullptr) {
            enterPlayer(group, car);
        }
    }
    EntryData* entry = racer::raceEntry();
    for (int i = 0; entry != nullptr && i < static_cast<int>(entry->rivals.size()); ++i) {
        enterRival(i);
    }
    // Zeroed entries that only fix the size, taken once everyone has entered; the first rank fills
    // in real ones.
    ranking.assign(static_cast<size_t>(racer::raceField()->size()), RankEntry{0, 0, 0});
}

Human* RaceCore::enterPlayer(Group* group, Car* car) {
    Human* h = newRacer(car, 0, group->driverId, group, -1, car->paint);
    players.push_back(h);
    // Research milestones: more of them the better the crew analyses, spread
    // over the race distance.
    h->records.removeAllElements();
    // Whole-number percentage: a skill of 80 with a car value of 150 gives 120, hence two
    // milestones. The bands below give 1, 1 or 2, 2, 2 or 3, and 3 from 200 up.
    const int v = group->getSkill(ANALYSIS) * h->params.at(7) / 100;
    int count = 3;
    if (v < 50) {
        count = 1;
    } else if (v < 100) {
        count = 1 + AppData::random(2);
    } else if (v < 150) {
        count = 2;
    } else if (v < 200) {
        count = 2 + AppData::random(2);
    }
    const int laps = raceLaps();
    // The loop makes n - 1 records, so a race of more than one lap gets one above count.
    const int n = count + (laps > 1 ? 2 : 1);
    const auto step = static_cast<long long>(static_cast<float>(laps) * racer::raceMap()->courseLength /
                                             static_cast<float>(n));
    for (int k = 1; k < n; ++k) {
        // Each record lies 70 to 129 percent of a step past (k - 1) steps. With a step of 1000
        // they fall in 700-1290, 1700-2290 and so on, so they stay in ascending order and the last
        // lies short of the finish.
        h->records.addElement(
            new Long((k - 1) * step + static_cast<long long>(AppData::random(60) + 70) * step / 100));
    }
    return h;
}

Human* RaceCore::enterRival(int rival) {
    AppData* a = app();
    EntryData* entry = racer::raceEntry();
    const std::vector<int>& e = entry->rivals.at(static_cast<size_t>(rival));
    // A short row keeps the values it leaves out (-1: none).
    auto at = [&e](int i) { return i < static_cast<int>(e.size()) ? e[static_cast<size_t>(i)] : -1; };
    TeamData* team = a->teams.get(at(0));
    CarData* body = a->carBodies.get(at(1));
    auto* car = new Car(team->id, body->id, 0);
    addStatic(car);
    car->paint = team->colour;
    car->params = body->params;
    // Lengthened before the writes below, which index slots the body's own list may not reach.
    car->params.resize(Car::PARAM_COUNT, 0);
    car->durability = car->params[3];
    car->params[0] = at(3);
    car->params[1] = at(4);
    car->params[2] = at(5);
    const int surface = racer::raceSurface();
    // The race's surface starts at 100 and the row is applied after it, so a row value wins: on
    // surface 1, params[12] is 100 unless column 7 holds something other than -1.
    car->params[static_cast<size_t>(11 + surface)] = 100;
    for (int k = 0; k < 3; ++k) {
        if (at(6 + k) != -1) {
            car->params[static_cast<size_t>(11 + k)] = at(6 + k);
        }
    }
    car->parts.assign(4, std::vector<int>{-1, 0, 0, 100, 1});
    // The slot moves on only when the first part exists, so a lone second part goes into slot 0
    // and the filled slots stay together at the front.
    size_t slot = 0;
    if (at(9) != -1) {
        car->parts[slot++] = {at(9), at(10), at(10), 100, 1};
    }
    if (at(11) != -1) {
        car->parts[slot] = {at(11), at(12), at(12), 100, 1};
    }
    return newRacer(car, team->id, at(2), nullptr, rival, car->paint);
}

void RaceCore::prepare(Human* racer) {
    // Team 0 is the mark enterPlayer gives; a rival keeps the top speed it has.
    if (racer->team == 0) {
        racer->topSpeed = racer->getTopSpeed(false);
    }
    racer->computeCornerSpeeds();
    racer->setTargetCheckPoint(1);
}

void RaceCore::placeOnGrid(Human* racer, int slot) {
    const Map* map = racer::raceMap();
    // Raises std::out_of_range when the map has fewer start slots than the field has cars.
    const auto& cell = map->startSlots.at(static_cast<size_t>(slot));
    const int d = map->startDirection;
    const std::vector<int>& centre = app()->toIsoCentre(cell.first, cell.second);
    racer->gridSlot = slot;
    racer->setPosition(static_cast<float>(centre[0]), static_cast<float>(centre[1]), d);
    racer->heading = static_cast<float>(d * 90);
    racer->position = slot;
    racer->setMotion(Human::MOTION_STANDING);
}

void RaceCore::startClocks() {
    Vector<Human>* field = racer::raceField();
    for (int i = 0; i < field->size(); ++i) {
        field->elementAt(i)->clockRunning = true;
    }
}

void RaceCore::setUp(long long seed) {
    // Seeding comes before enterField because enterPlayer draws random milestones. Only the low 32
    // bits of the seed count.
    AppData::seedRandom(static_cast<int>(seed));
    enterField();
    Vector<Human>* field = racer::raceField();
    for (int i = 0; i < field->size(); ++i) {
        prepare(field->elementAt(i));
    }
    for (int i = 0; i < field->size(); ++i) {
        placeOnGrid(field->elementAt(i), i);
    }
    startClocks();
}

bool RaceCore::step() {
    AppData* a = app();
    Vector<Human>& figures = a->humans;
    // The pointers gathered in the last step are valid for the caller until here.
    finishedInStep.clear();
    for (int i = figures.size() - 1; i >= 0; --i) {
        Human* h = figures.elementAt(i);
        if (h->wrecked) {
            continue;
        }
        // A fault in one racer's driving is contained: the line names it and
        // the others (and this one's later passes) go on.
        try {
            h->update(-1, 1.0f);
        } catch (const String&) {
            say("err control index=" + std::to_string(i));
        } catch (const std::string&) {
            // lineIntersection throws a plain std::string, which is not a std::exception and so
            // needs a handler of its own.
            say("err control index=" + std::to_string(i));
        } catch (const std::exception&) {
            say("err control index=" + std::to_string(i));
        }
    }
    // Each pass is a loop of its own, so that a racer meets the others after they have all been
    // through the pass before, not some moved and some not.
    for (int i = figures.size() - 1; i >= 0; --i) {
        if (Human* h = figures.elementAt(i); !h->wrecked) {
            h->collideRacers(1.0f);
        }
    }
    for (int i = figures.size() - 1; i >= 0; --i) {
        if (Human* h = figures.elementAt(i); !h->wrecked) {
            h->avoidOthers();
        }
    }
    for (int i = figures.size() - 1; i >= 0; --i) {
        if (Human* h = figures.elementAt(i); !h->wrecked) {
            h->collideWalls(1.0f);
        }
    }
    for (int i = figures.size() - 1; i >= 0; --i) {
        Human* h = figures.elementAt(i);
        if (h->wrecked) {
            continue;
        }
        // Comparing the flag before and after advance reports a racer just in the step in which it
        // finishes.
        const bool before = h->finishing;
        h->advance(1.0f);
        if (!before && h->finishing) {
            finishedInStep.push_back(h);
        }
    }
    finishFigureFrames(a);
    if (racing) {
        rank();
    }
    // Committed after ranking but before the end test, so the race can end in the very step in
    // which the last player's car finishes.
    for (int i = figures.size() - 1; i >= 0; --i) {
        Human* h = figures.elementAt(i);
        if (h->finishing) {
            h->finishing = false;
            h->finished = true;
        }
    }
    // rank has already run in this step with the delay still above 0, so the whole field flashes
    // once here and single changes of place flash from the next step on.
    if (highlightDelay > 0 && --highlightDelay == 0) {
        Vector<Human>* field = racer::raceField();
        for (int i = 0; i < field->size(); ++i) {
            field->elementAt(i)->positionFlash = 40;
        }
    }
    return racing && isOver();
}

void RaceCore::rank() {
    Vector<Human>* field = racer::raceField();
    const int n = field->size();
    ranking.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Human* h = field->elementAt(i);
        ranking[static_cast<size_t>(i)] = {i, h->finishTime, truncatedDistance(h->raceDistance)};
    }
    // Bubble sort that swaps on strict differences, so equal racers keep their field order.
    // Running A at 900, finished B and running C at 950 become B, A, C after the first pass and B,
    // C, A after the second.
    for (int i = 0; i < n - 1; ++i) {
        for (int j = n - 1; j > i; --j) {
            const RankEntry& ahead = ranking[static_cast<size_t>(j - 1)];
            const RankEntry& behind = ranking[static_cast<size_t>(j)];
            const bool aheadRuns = ahead[1] == -1;
            const bool behindRuns = behind[1] == -1;
            const bool swap = (aheadRuns && !behindRuns) ||
                              (aheadRuns && behindRuns && behind[2] > ahead[2]) ||
                              (!aheadRuns && !behindRuns && behind[1] < ahead[1]);
            if (swap) {
                std::swap(ranking[static_cast<size_t>(j - 1)], ranking[static_cast<size_t>(j)]);
            }
        }
    }
    for (int p = 0; p < n; ++p) {
        Human* h = field->elementAt(static_cast<int>(ranking[static_cast<size_t>(p)][0]));
        // A place of -1 means none was held yet, so gaining the first one is no change to flash.
        if (h->position != -1 && h->position != p && highlightDelay == 0) {
            h->positionFlash = 30;
        }
        h->position = p;
    }
}

bool RaceCore::isOver() const {
    // One player's car still on its way keeps the race open, whatever the rivals do; with no
    // players the race counts as over.
    for (const Human* h : players) {
        if (!h->finished && !(h->wrecked && h->wreckFrames > WRECK_SETTLED)) {
            return false;
        }
    }
    return true;
}

void RaceCore::say(const std::string& line) const {
    if (console) {
        console(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
