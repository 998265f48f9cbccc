// What the practice-run and level-up screens do to the race and the game.

#include "game/data/AppData.h"
#include "game/race/RaceResults.h"
#include "game/race/RacerCourse.h"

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

void RaceResults::startNewLevels(AppData& app, const std::vector<int>& values) {
    // {driver, then kind, id, value per entry}.
    for (size_t i = 1; i + 1 < values.size(); i += 3) {
        const int kind = values[i];
        const int id = values[i + 1];
        if (kind == 0 && id >= 0 && id < app.carBodies.length && app.carBodies.get(id) != nullptr) {
            app.carBodies.get(id)->expPoints = 0;
        } else if (kind == 1 && id >= 0 && id < app.parts.length && app.parts.get(id) != nullptr) {
            app.parts.get(id)->expPoints = 0;
        }
    }
}
