/*
 * Enlarges the garage and starts two kinds of car work: developing a new car and setting up fitted
 * parts. Both starts set the car's state, hand the car to a group, start the group's task with a
 * computed amount of work and then call the matching plan method, in that order. Cars are kept by
 * place while groups point at them directly, so a car that changes hands must be taken from its
 * earlier holder.
 */
#include "game/data/AppData.h"

#include "game/data/EngineHooks.h"
#include "game/data/RoomScreen.h"

#include <algorithm>
#include <string>

namespace {

const int FIRST_DESIGN_PACK = 8;
const int WORK_TICKS_PER_UNIT = 432;
const int SET_UP_WORK_PER_PART = 300;
const int SERIAL_LIMIT = 2147483647;
const int BEST_FORECAST = 5;
const int FORECAST_SEEN = 248;
const int THIRD_CAR_BUILT = 260;
// Parameter flag bit 0: a drive type's value is scaled for the car.
const int FLAG_SCALED = 1;
const int DURABILITY = 3;
const int PART_SLOTS = 4;
const int SLOT_VALUES = 5;

// A slot that holds a part whose set-up has not been done.
bool needsSetUp(const std::vector<int>& slot)
{
    return !slot.empty() && slot[0] != -1 && BaseData::valueAt(slot, 4) == 0;
}

} // namespace

int AppData::getGroupIndexByTarget(Car* car)
{
    for (int g = 0; g < groups.length; ++g) {
        if (groups.get(g) != nullptr && groups.get(g)->car == car) {
            return g;
        }
    }
    return -1;
}

void AppData::expandGarage()
{
    // A reference into the game record, so the raise is stored at once and later uses of level see
    // the new value.
    int& level = gameRecord->ints.at(GameInt::GARAGE_LEVEL);
    level += 1;
    EngineHooks& hooks = engineHooks();
    if (designPack != nullptr) {
        hooks.destroy(designPack);
        designPack = nullptr;
    }
    const StringArray& packNames = *nameTables.get(1);
    // The index counts from the raised level: level 1 opens index 9 of the name table, level 2
    // index 10.
    designPack = hooks.openResourcePack(String("design"), *packNames.slots.at(static_cast<size_t>(FIRST_DESIGN_PACK + level)));

    // The second group is added just once, since a garage that already has two fails the length
    // test.
    if (groups.length == 1 && level > 0) {
        Ary<Group> two(2);
        two.set(0, groups.get(0));
        two.set(1, new Group(1));
        groups = two;
    }
    // The two new places go at the end, so the cars already there keep their place numbers.
    Ary<Car> longer(cars.length + 2);
    for (int i = 0; i < cars.length; ++i) {
        longer.set(i, cars.get(i));
    }
    cars = longer;

    for (int g = 0; g < groups.length; ++g) {
        layoutGroupMembers(g);
    }
    roomForm->invalidateView();
}

Car* AppData::startCarDevelopment(int carSlot, int groupIndex, int bodyIndex, int driveIndex)
{
    // Every index is looked at before anything changes.
    (void)cars.get(carSlot);
    Group* group = groups.get(groupIndex);
    CarData* body = carBodies.get(bodyIndex);
    DriveData* drive = drives.get(driveIndex);
    // Raised before the name is built and the built cars are summed, so both include this car: a
    // body with none built so far names its first car with a 1.
    body->builtCount += 1;

    std::vector<int>& ints = gameRecord->ints;
    // Held here until its place takes it.
    Ary<Car> held(1);
    Car* car = new Car(ints.at(GameInt::NEXT_CAR_SERIAL), bodyIndex, driveIndex);
    held.set(0, car);
    car->paint = teams.length > 0 && teams.get(0) != nullptr ? teams.get(0)->colour : 0;
    // Integer division drops the remainder: a develop time of 1000 gives 2 units of work.
    car->work = body->getDevelopTime() / WORK_TICKS_PER_UNIT;
    const int n = std::min(static_cast<int>(body->params.size()), Car::PARAM_COUNT);
    for (int d = 0; d < n; ++d) {
        int v = body->getParam(driveIndex, d);
        const int flags = BaseData::valueAt(CarData::paramFlags.values, d);
        if ((flags & FLAG_SCALED) != 0) {
            // A value of 5 becomes 190.
            v = v * 30 + 40;
        }
        // The developed parameters stay as the car was made: the development
        // raises them.
        if ((flags & CarData::FLAG_DEVELOPED) == 0) {
            car->params[static_cast<size_t>(d)] = v;
        }
    }
    // Read after the loop that sets the parameters, as is the slot count below.
    car->durability = car->getParam(DURABILITY);
    std::vector<int> emptySlot(SLOT_VALUES, 0);
    emptySlot[0] = -1;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. Each slot starts with -1, no part.
    car->parts.assign(static_cast<size_t>(std::max(car->getParam(PART_SLOTS), 0)), emptySlot);
    // In the player's language; English keeps a blank after the body.
    EngineHooks& hooks = engineHooks();
    const std::string blank = hooks.isJapaneseLanguage() ? "" : " ";
    car->name = String(hooks.getLocalizedText(body->getName()).text + blank +
                       hooks.getLocalizedText(drive->name).text + std::to_string(body->builtCount));

    car->setState(Car::UNDER_DEVELOPMENT);
    group->setCar(car);
    group->startTask(Group::DEVELOP_CAR, car->work);
    group->planDevelopment();
    // The serial after 2147483646 is 0, which keeps it in the range checkGameInts accepts.
    ints.at(GameInt::NEXT_CAR_SERIAL) =
        static_cast<int>((static_cast<long long>(ints.at(GameInt::NEXT_CAR_SERIAL)) + 1) % SERIAL_LIMIT);

    // The car that had the place is let go of: nothing points at it any more.
    if (Car* old = cars.get(carSlot); old != nullptr && old != car) {
        for (Group* g : groups.data) {
            if (g != nullptr && g->car == old) {
                g->setCar(nullptr);
            }
            if (g != nullptr && g->repairCar == old) {
                g->repairCar = nullptr;
            }
        }
        for (int i = 0; i < humans.size(); ++i) {
            if (humans.elementAt(i)->car == old) {
                humans.elementAt(i)->attachCar(nullptr);
            }
        }
    }
    cars.set(carSlot, car);

    if (group->getForecastLevel(body->rank, false) == BEST_FORECAST && !isEventDone(FORECAST_SEEN)) {
        markEventRun(FORECAST_SEEN);
    }
    long long built = 0;
    for (CarData* b : carBodies.data) {
        built += b != nullptr ? b->builtCount : 0;
    }
    if (!isEventDone(THIRD_CAR_BUILT) && built > 2) {
        runEvent(THIRD_CAR_BUILT, String(""), nullptr);
    }
    return car;
}

void AppData::startPartSetup(int carSlot, int groupIndex)
{
    Car* car = cars.get(carSlot);
    Group* group = groups.get(groupIndex);
    if (car == nullptr) {
        throw std::string("NullPointerException");
    }
    int count = 0;
    for (const std::vector<int>& slot : car->parts) {
        count += needsSetUp(slot) ? 1 : 0;
    }
    // Two parts waiting for set-up give 600. With none waiting the task still starts, with 0 work.
    const int work = count * SET_UP_WORK_PER_PART;
    car->setState(Car::SETTING_UP);
    // Looked up before the new group takes the car: afterwards the search could stop at that group
    // and miss the earlier holder. The holder's repair is stopped while it still has the car.
    const int other = getGroupIndexByTarget(car);
    if (other != -1 && other != groupIndex) {
        Group* g = groups.get(other);
        if (g->task == Group::REPAIR) {
            g->stopTask();
        }
        g->setCar(nullptr);
        layoutGroupMembers(other);
    }
    group->setCar(car);
    group->startTask(Group::SET_UP_PARTS, work);
    group->planPartSetup();
}
