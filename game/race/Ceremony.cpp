// The ceremony of state 4: the stand rising, the podium, the fades around
// the season champion's stage, its prize, the confetti and the closing
// phases.

#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/EntryRecord.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"

#include <algorithm>
#include <array>

namespace {

constexpr int CHAMPION_EVENT = 161;
constexpr int CHAMPION_PRIZE_EVENT = 162;
constexpr int CHAMPION_SOUND = 10;
// Index into the game record's longs, where payChampionPrize adds up the prize money won.
constexpr size_t PRIZE_TOTAL = 2;
// Where the team's members stand {column, row}, in member order.
constexpr std::array<std::array<int, 2>, 12> STAGE_PLACES = {
    {{1, 1}, {2, 1}, {0, 1}, {3, 1}, {3, 2}, {4, 2}, {2, 2}, {5, 2}, {1, 2}, {6, 2}, {0, 2}, {7, 2}}};
// Flakes start at x 10 and stay below this width, before their random offset is added.
constexpr int DESIGN_WIDTH = 240;

} // namespace

// Runs one frame. Phase -1 is the ceremony itself, which goes through the closing sequence, the
// fade out, the fade in and the stage in that order; each of the first three returns early. The
// records phase passes at once, the pause waits, and other phases just keep the confetti falling.
void RaceResults::updateCeremony() {
    switch (day.phase) {
    case PHASE_RECORDS:
        nextResultPhase();
        return;
    case PHASE_PAUSE:
        if (++day.phaseFrame > 5) {
            nextResultPhase();
        }
        return;
    case -1:
        break;
    default:
        moveConfetti();
        return;
    }
    // stepStage sets this flag when the prize is paid, so the closing phases are queued on the
    // next frame and the stage code cannot run again to pay twice.
    if (day.ceremonyDone) {
        day.phaseQueue = {PHASE_RECORDS, PHASE_PAUSE, PHASE_ROOM};
        nextResultPhase();
        return;
    }
    // During both fades the function returns before stepStage and moveConfetti, so presses are
    // ignored and the stage timer stands still. The stage is exchanged on the tenth frame, between
    // the two fades.
    if (day.fadeKind == 1) {
        if (++day.fadeTimer > 9) {
            day.fadeKind = 2;
            day.fadeTimer = 0;
            setupCeremony();
        }
        return;
    }
    if (day.fadeKind == 2) {
        if (++day.fadeTimer > 10) {
            day.fadeKind = 0;
            day.fadeTimer = 0;
            const int total = day.standingRows.empty() ? 0 : day.standingRows[0][6];
            // The event's text is one string of three parts split by tabs: event name, number of
            // races and the leader's total, which is 0 when there are no standings.
            app.runEvent(CHAMPION_EVENT,
                         String(screen.localText(day.event->name).text + "\t" +
                                std::to_string(day.event->races.size()) + "\t" + std::to_string(total)),
                         nullptr);
        }
        return;
    }
    stepStage(engineHooks().isKeyPressed(KEY_CONFIRM));
    moveConfetti();
}

// Advances the stage by one frame. The timer is shared by the stages, so whoever changes the stage
// must set it back to 0.
void RaceResults::stepStage(bool press) {
    switch (day.ceremonyStage) {
    case STAGE_STAND:
        day.ceremonyTimer += 1;
        // After ten frames the stand moves 2 a frame towards 0, and the min stops it there: -3,
        // -1, 0. Setting the timer back to 10 holds the countdown until the stand has arrived; the
        // podium follows eleven frames later.
        if (day.ceremonyTimer > 10 && day.standScroll != 0) {
            day.standScroll = std::min(day.standScroll + 2, 0);
            day.ceremonyTimer = 10;
        } else if (day.ceremonyTimer > 20) {
            day.ceremonyStage = STAGE_PODIUM;
            day.ceremonyTimer = 0;
        }
        break;
    case STAGE_PODIUM:
        // Tested before the timer counts on, so the confetti for first place is scattered once,
        // even though this stage can last any length of time.
        if (podiumPlace == 0 && day.ceremonyTimer == 80) {
            scatterConfetti(1);
        }
        day.ceremonyTimer += 1;
        if (press) {
            // Winning the series leads through the fade to the champion's stage; otherwise the
            // closing phases start straight away.
            if (wonSeriesNow()) {
                day.fadeKind = 1;
                day.fadeTimer = 0;
            } else {
                day.phaseQueue = {PHASE_RECORDS, PHASE_PAUSE, PHASE_ROOM};
                nextResultPhase();
            }
        }
        break;
    case STAGE_CHAMPION:
        day.ceremonyTimer += 1;
        if (day.ceremonyTimer == 5) {
            scatterConfetti(2);
        }
        // Presses in the first twenty frames are ignored, so the press that left the podium cannot
        // also skip this stage.
        if (day.ceremonyTimer > 20 && press) {
            payChampionPrize();
            day.ceremonyDone = true;
        }
        break;
    default:
        break;
    }
}

// True after the last race of a series when team 0 holds the first row of the team standings. The
// null and empty checks must stay ahead of the row access.
bool RaceResults::wonSeriesNow() const {
    const EntryRecord* standings = day.event->standings;
    return isSeries() && isLastRace() && standings != nullptr && !standings->teamRows.empty() &&
           standings->teamRows[0][0] == 0;
}

// The same amount goes to the event, the record's total, the ledger and the money; they disagree
// if one is left out.
void RaceResults::payChampionPrize() {
    const int p = day.event->getPrize(0);
    const std::vector<int> params = {p};
    app.runEvent(CHAMPION_PRIZE_EVENT, screen.moneyText(p), &params);
    app.gameRecord->longs.at(PRIZE_TOTAL) += p;
    app.addLedger(0, 0, p);
    app.addMoney(p);
}

// Builds the champion's stage while the screen is faded out: figures as {id, column, row}, then
// cars, then a Human for each to prepare their images.
void RaceResults::setupCeremony() {
    std::vector<std::array<int, 3>> drivers;
    std::vector<std::array<int, 3>> members;
    for (Group* group : app.groups.data) {
        if (group == nullptr) {
            continue;
        }
        if (group->driverId != -1) {
            drivers.push_back({group->driverId, 1, 0});
        }
        for (int i = 0; i < group->members.size(); ++i) {
            // The stage has twelve places; further members are not shown.
            if (members.size() < STAGE_PLACES.size()) {
                const auto& place = STAGE_PLACES[members.size()];
                members.push_back({group->members.elementAt(i)->value, place[0], place[1]});
            }
        }
    }
    // With no driver, an entry of -1 keeps the driver's place. It gets no Human below, so
    // positions in ceremonyHumans are then one lower than in ceremonyFigures. Two drivers stand
    // left and right of the middle column.
    if (drivers.empty()) {
        drivers.push_back({-1, 1, 0});
    } else if (drivers.size() == 2) {
        drivers[0][1] = 0;
        drivers[1][1] = 2;
    }
    ceremonyFigures = drivers;
    ceremonyFigures.insert(ceremonyFigures.end(), members.begin(), members.end());

    ceremonyCars.clear();
    for (Human* racer : day.core.players) {
        if (!racer->wrecked && racer->car != nullptr) {
            ceremonyCars.push_back(racer->car);
        }
    }
    // Cars that raced and were not wrecked come first; the garage fills up to two, and the find
    // keeps a car from appearing twice.
    for (Car* car : app.cars.data) {
        if (ceremonyCars.size() >= 2) {
            break;
        }
        if (car != nullptr &&
            std::find(ceremonyCars.begin(), ceremonyCars.end(), car) == ceremonyCars.end()) {
            ceremonyCars.push_back(car);
        }
    }

    ceremonyHumans.removeAllElements();
    for (const std::array<int, 3>& figure : ceremonyFigures) {
        if (figure[0] != -1) {
            auto* h = new Human(Human::PERSON, figure[0]);
            h->team = 0;
            h->colour = app.getTeamColour(0);
            ceremonyHumans.addElement(h);
        }
    }
    for (Car* car : ceremonyCars) {
        auto* h = new Human(Human::CAR_FIGURE, car->bodyIndex);
        h->team = 0;
        h->colour = car->paint;
        ceremonyHumans.addElement(h);
    }
    engineHooks().prepareFigureImages(&ceremonyHumans);

    screen.setRaceState(4);
    screen.resetCamera();
    day.phase = -1;
    day.ceremonyTimer = 0;
    day.confetti.clear();
    day.ceremonyStage = STAGE_CHAMPION;
    if (app.map == nullptr) {
        screen.blackOutView();
    }
    app.stopBgm();
    app.playSe(CHAMPION_SOUND);
}

// Fills rows of flakes upwards from y -17, above the visible top, replacing any left over. Mode 2
// has closer rows and columns than the other mode.
void RaceResults::scatterConfetti(int mode) {
    day.confetti.clear();
    int s = mode == 2 ? 2 : 4;
    const int d = mode == 2 ? 3 : 6;
    int y = -17;
    int h = 0;
    int a = -(d + 14);
    for (;;) {
        for (int x = 10; x < DESIGN_WIDTH; x += s) {
            // The draws in this order: x offset, y offset, frame, phase.
            const int fx = h - 3 + AppData::random(6) + x;
            const int fy = y + AppData::random(6);
            const int frame = AppData::random(9);
            const int phase = AppData::random(20);
            day.confetti.push_back({fx, fy, frame, phase});
        }
        a -= d;
        // Rows go up by d while the column step s grows by 3, so the last flakes to fall are
        // sparse. In mode 2 the first row has 115 flakes and the last, the 56th, has two.
        y -= d;
        if (a + d < -180) {
            break;
        }
        // Shifts each row sideways by 0, 8, 16, 4, 12 and again from 0, so that the columns do not
        // line up.
        h = (h + 8) % 20;
        s += 3;
    }
}

// Moves each flake by its phase, which runs from 0 to 59, and also counts the state's frame, so
// that count must not be tied to there being flakes.
void RaceResults::moveConfetti() {
    std::vector<std::array<int, 4>>& flakes = day.confetti;
    // Walks backwards because erasing a flake shifts those after it, which have been moved
    // already.
    for (size_t k = flakes.size(); k-- > 0;) {
        std::array<int, 4>& f = flakes[k];
        f[1] += 1 + AppData::random(2);
        // Around phases 0 and 30, where the sway turns, a flake falls one less.
        if (f[3] % 30 < 4 || f[3] % 30 > 26) {
            f[1] -= 1;
        }
        f[3] = (f[3] + 1 + AppData::random(5)) % 60;
        // The frame keeps its pair and the phase picks the half: a flake of frame 5 shows 4 below
        // phase 30 and 5 from there on.
        f[2] = f[3] < 30 ? f[2] / 2 * 2 : f[2] / 2 * 2 + 1;
        if (f[3] > 10 && f[3] < 20) {
            f[0] += 1;
        } else if (f[3] > 30 && f[3] < 50) {
            f[0] -= 1;
        }
        if (f[1] > CONFETTI_FLOOR) {
            flakes.erase(flakes.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    screen.countStateFrame();
}
