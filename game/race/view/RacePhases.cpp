// The result phases as far as the race day needs them until the results and
// the ceremony are built: each phase passes after a few steps; the grid phase
// puts the field on the starting grid in starting order with the player's
// racers set up as their qualifying run would, the start phase gives the
// start, and after the race (or for a ceremony alone) the last phase hands
// back to the room, the entry's race decided without the team.

#include "game/data/AppData.h"
#include "game/race/RaceCore.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kPhaseGrid = 12;
constexpr int kPhaseStart = 13;
constexpr int kPhaseAfterRace = 18;
constexpr int kPhaseWait = 1;
constexpr int kPhaseRoom = 17;
constexpr int kPhaseQualifyingResult = 3;
// The qualifying sound: 8 + the entry's trophy kind.
constexpr int kTrophySound = 8;
// Steps each phase lasts; the last frames of the race are watched longer.
constexpr int kPhaseSteps = 10;
constexpr int kAfterRaceSteps = 60;

} // namespace

void RaceForm::nextResultPhase() {
    if (day.phaseQueue.empty()) return;
    day.phase = day.phaseQueue.front();
    day.phaseQueue.pop_front();
    day.phaseFrame = 0;
    switch (day.phase) {
    case kPhaseQualifyingResult:
        if (state == PRE_RACE) appData->playSe(kTrophySound + day.event->grade);
        break;
    case kPhaseGrid: {
        // The starting order: the rows by their starting rank.
        for (const std::vector<int>& row : day.resultRows) {
            Human* racer = RaceDay::figureOf(*appData, row);
            if (racer == nullptr) continue;
            if (racer->team == 0) RaceCore::prepare(racer);
            RaceCore::placeOnGrid(racer, row.at(RaceDay::POSITION));
        }
        break;
    }
    case kPhaseStart:
        setState(START);
        day.phase = -1;
        break;
    case kPhaseRoom:
        if (!ceremonyOnly) appData->simulateRaceDayEntry();
        returnToRoom();
        break;
    default:
        break;
    }
}

void RaceForm::stepPhase() {
    if (day.phase == -1) return;
    day.phaseFrame += 1;
    const int steps = day.phase == kPhaseAfterRace ? kAfterRaceSteps : kPhaseSteps;
    if (day.phaseFrame > steps) nextResultPhase();
}

void RaceForm::stepRace(bool /*forced*/) {
    if (state != RACING) return;
    setState(RESULTS);
    day.phaseQueue = {kPhaseAfterRace, kPhaseRoom};
    nextResultPhase();
}

void RaceForm::setupCeremony() {
    day.phaseQueue = {kPhaseWait, kPhaseRoom};
    nextResultPhase();
}

void RaceForm::updateCeremony(int /*subStep*/) {
    stepPhase();
}
