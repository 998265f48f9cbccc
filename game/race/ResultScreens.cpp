// What the practice-run screen does to the race.

#include "game/data/AppData.h"
#include "game/race/RaceResults.h"
#include "game/race/RacerCourse.h"

// Readies the racer's speeds and first target checkpoint before asking the circuit for the
// estimate. A circuit index outside the list, or a missing racer, car or race entry, gives -1 with
// the racer untouched.
int RaceResults::runPracticeLap(AppData& app, Human* racer, int circuit) {
    EntryData* entry = racer::raceEntry();
    CircuitData* data = circuit >= 0 && circuit < app.circuits.length ? app.circuits.get(circuit) : nullptr;
    if (racer == nullptr || racer->car == nullptr || data == nullptr || entry == nullptr) {
        return -1;
    }
    racer->topSpeed = racer->getTopSpeed(false);
    racer->computeCornerSpeeds();
    racer->setTargetCheckPoint(1);
    return data->estimateLapTime(entry, 0, racer->car, true);
}
