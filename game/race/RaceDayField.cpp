// The race day's field: every car of the entry becomes a racer of the race
// core, the team's cars first, with one result row each.

#include "game/data/AppData.h"
#include "game/race/RaceDay.h"

namespace {

// Tasks that keep a group at its own car: developing it and setting it up.
bool keepsItsCar(const Group* group) {
    return group->task == Group::DEVELOP_CAR || group->task == Group::SET_UP_PARTS;
}

// The car goes to the race with the group: a group that works on it gives it
// up (unless it develops or sets it up), and a repair of either stops.
void handOver(AppData& app, Group* group, Car* car) {
    if (group->car == car || keepsItsCar(group)) return;
    const int k = app.getGroupIndexByTarget(car);
    Group* holder = k != -1 ? app.groups.get(k) : nullptr;
    if (holder != nullptr && keepsItsCar(holder)) return;
    if (holder != nullptr) {
        if (holder->task == Group::REPAIR) holder->stopTask();
        holder->setCar(nullptr);
    }
    if (group->task == Group::REPAIR) group->stopTask();
    group->setCar(car);
}

} // namespace

void RaceDay::enterField(AppData& app) {
    app.clearHumans();
    core.players.clear();
    core.ranking.clear();
    app.gameRecord->ints.at(GameInt::RACES_RUN) += 1;
    resultRows.clear();
    const std::vector<std::pair<int, int>> pairs = lineUp(app);
    for (const auto& [g, c] : pairs) {
        Group* group = app.groups.get(g);
        Car* car = app.cars.get(c);
        Character* driver = app.characters.get(group->getDriverId());
        driver->stamina = driver->getSkill(Character::STAMINA);
        handOver(app, group, car);
        driver->raceCounters[Character::RACES_DRIVEN] += 1;
        Human* racer = core.enterPlayer(group, car);
        resultRows.push_back({0, racer->driver, app.humans.size() - 1,
                              circuit->estimateLapTime(event, 0, car, true), 0, 0, 0, 0, 0});
    }
    for (int i = 0; i < static_cast<int>(event->rivals.size()); ++i) {
        Human* racer = core.enterRival(i);
        RaceCore::prepare(racer);
        resultRows.push_back({racer->team, racer->driver, app.humans.size() - 1,
                              circuit->estimateLapTime(event, racer->team, racer->car, false), 0, 0, 0, 0,
                              0});
    }
}
