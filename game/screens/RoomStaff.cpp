// What the team does on its own in the room: drivers charge their aura,
// requested repairs are taken up, idle groups repair damaged cars, drivers
// recover stamina, and a team without drivers gets an applicant.
#include <algorithm>
#include <vector>

#include "game/data/AppData.h"
#include "game/screens/RoomForm.h"

namespace {

// The counter is raised before it is compared, so a group looks for work on its 30th idle step.
constexpr int kIdleStepsBeforeLooking = 29;

// Parameter 3 is the car's full durability, so a car at that value or above needs no repair.
bool isDamaged(Car* car) { return car->durability < car->getParam(3); }

} // namespace

// All drivers are charged in a first pass, so the event below sees the auras of this step.
// EVENT_STAMP receives the driver's id before the event runs.
void RoomForm::chargeAuras() {
    for (Group* group : appData->groups.data)
        if (Character* driver = group != nullptr ? driverOf(group) : nullptr) driver->chargeAura();

    if (eventDone(228)) return;
    for (Group* group : appData->groups.data) {
        Character* driver = group != nullptr ? driverOf(group) : nullptr;
        if (driver == nullptr || driver->aura == -1) continue;
        gameInt(GameInt::EVENT_STAMP) = driver->id;
        runEvent(228, localize(driver->name));
    }
}

// Keeps a car with one group at a time: a previous holder stops repairing, loses the car and is
// laid out again before the new group gets it. Laying out the new group is left to the caller.
void RoomForm::takeCar(Group* group, Car* car) {
    const int holder = appData->getGroupIndexByTarget(car);
    if (holder != -1 && holder != group->index) {
        Group* other = appData->groups.get(holder);
        if (other->task == Group::REPAIR) other->stopTask();
        other->setCar(nullptr);
        appData->layoutGroupMembers(holder);
    }
    group->setCar(car);
    group->startTask(Group::REPAIR, 0);
}

void RoomForm::takeRepairRequests() {
    for (Group* group : appData->groups.data) {
        // A busy group keeps its request and is looked at again on a later call.
        if (group == nullptr || group->repairCar == nullptr || group->isBusy()) continue;
        Car* car = group->repairCar;
        // The request lapses when the car is no longer owned, the group has no members or the car
        // is whole again. A car that is merely not ready keeps its request.
        if (appData->indexOfCar(car) == -1 || group->getMemberCount() == 0 || !isDamaged(car)) {
            group->repairCar = nullptr;
            continue;
        }
        if (car->state == Car::READY && car != group->car) {
            takeCar(group, car);
            appData->layoutGroupMembers(group->index);
        }
    }
}

void RoomForm::endRepairAuras() {
    for (Group* group : appData->groups.data) {
        Character* driver = group != nullptr ? driverOf(group) : nullptr;
        if (driver == nullptr || driver->activeAuraKind != RoomForm::REPAIR_AURA) continue;
        driver->auraCounter += 1;
        // The aura ends when its counter reaches 51, or sooner once the group's repair request has
        // gone.
        if (driver->auraCounter > 50 || group->repairCar == nullptr) driver->activeAuraKind = -1;
    }
}

void RoomForm::repairAutomatically() {
    const int count = appData->groups.length;
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (appData->groups.get(i)->getSkill(Character::TECH) > appData->groups.get(best)->getSkill(Character::TECH))
            best = i;

    for (int j = 0; j < count; ++j) {
        // Starts with the group of the highest TECH skill and wraps around: with three groups and
        // best 2 the order is 2, 0, 1. On equal skill the lower index leads.
        Group* g = appData->groups.get((j + best) % count);
        if (g->getMemberCount() == 0 || g->task != Group::IDLE) continue;
        if (++g->idleCounter <= kIdleStepsBeforeLooking) continue;
        // The wait starts again even when no car is found, so the search below does not run on
        // every step.
        g->idleCounter = 0;

        Car* candidate = nullptr;
        // A damaged car of the group's own comes before any other, whatever its condition.
        if (g->car != nullptr && g->car->state == Car::READY && isDamaged(g->car)) {
            candidate = g->car;
        } else {
            const int tech = g->getSkill(Character::TECH);
            int lowest = 0;
            for (Car* car : appData->cars.data) {
                if (car == nullptr || car->state != Car::READY || !isDamaged(car)) continue;
                bool passOver = false;
                for (Group* h : appData->groups.data) {
                    if (h == nullptr || h == g || h->task != Group::REPAIR || h->car != car) continue;
                    // A car under repair elsewhere can be taken over only by a group with strictly
                    // higher TECH, and not when the other group was asked to repair it.
                    if (tech <= h->getSkill(Character::TECH) || car == h->repairCar) passOver = true;
                }
                if (passOver) continue;
                // Compares cars by percentage, so 45 of 60 counts as 75. The strict comparison
                // below keeps the first car on a tie.
                const int condition = car->durability * 100 / car->getParam(3);
                if (candidate == nullptr || condition < lowest) {
                    candidate = car;
                    lowest = condition;
                }
            }
        }
        if (candidate == nullptr) continue;
        // A group that holds a different car only lets go of it here. It can take a damaged one at
        // its next look, after another 30 idle steps.
        if (g->car == nullptr || candidate == g->car)
            takeCar(g, candidate);
        else
            g->setCar(nullptr);
        appData->layoutGroupMembers(g->index);
    }
}

void RoomForm::recoverStamina() {
    // A reference into the game record, so the count carries over between calls. Starting from 0,
    // five calls only count and the sixth resets it and gives each driver one point.
    int& tick = gameInt(GameInt::WEEK_CYCLE);
    const int c = tick;
    tick = c + 1;
    if (c <= 4) return;
    tick = 0;
    for (Group* group : appData->groups.data) {
        Character* driver = group != nullptr ? driverOf(group) : nullptr;
        // The upper bound is kept at 0 or more, because std::clamp needs its low bound not to
        // exceed its high one.
        if (driver != nullptr)
            driver->stamina = std::clamp(driver->stamina + 1, 0, std::max(driver->getSkill(Character::STAMINA), 0));
    }
}

void RoomForm::offerDriverApplicant() {
    for (Group* group : appData->groups.data)
        if (group != nullptr && group->driverId != -1) return;
    const long long money = appData->gameRecord->longs.at(0);
    std::vector<Character*> free;
    for (Character* p : appData->characters.data) {
        if (p == nullptr || p->state == 0 || p->team != -1 || !p->hasFlag(Character::FLAG_DRIVER)) continue;
        // Drivers the team cannot pay for are left out before the applicant test, so one of them
        // does not block a new offer.
        if (p->fee > 0 && money < p->fee) continue;
        // One affordable applicant is enough: the method ends without choosing another.
        if (p->isApplicant()) return;
        free.push_back(p);
    }
    // The list must not be empty here, since the random pick is used directly as an index.
    if (!free.empty()) free[static_cast<size_t>(AppData::random(static_cast<int>(free.size())))]->marketWeeks = 0;
}
