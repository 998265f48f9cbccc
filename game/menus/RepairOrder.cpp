// The repair order (77): one group is told which worn car to repair. The
// cars that can be repaired are paged through on the machine card; select
// gives the car to the group and starts the repair, "解除" takes the group's
// queued car away.
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Car.h"
#include "game/data/Character.h"
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kDurability = 3;
constexpr int kRepairAura = 6;
constexpr int kAuraMark = 21;
constexpr int kAuraMarkFrames = 20;
constexpr int kAuraMarkDelay = 5;
constexpr int kNoticeTag = 100;
constexpr int kNoticeFrames = 44;
// The result an opener sees after the queued car was taken away, distinct from the 0 of a given
// order.
constexpr int kCleared = -99;

Group* groupAt(AppData* app, int g) {
    return g >= 0 && g < app->groups.length ? app->groups.get(g) : nullptr;
}

// Gives the car to the group and starts its repair. The car is first freed from other queues and
// from its present group, then set on this one, so that it is neither queued nor driven twice.
// group must be the group at form.targetIndex, as the layout at the end goes by that index.
void order(SubForm& form, Group* group, Car* car) {
    AppData* app = form.appData;
    // A car is queued by one group at most, so other claims on it go before this one is set.
    for (Group* other : app->groups.data)
        if (other != nullptr && other->repairCar == car) other->repairCar = nullptr;
    group->repairCar = car;
    // A group already repairing starts again from nothing; progress on its former car does not
    // count for this one.
    if (group->task == Group::REPAIR) group->progress = 0;
    // Looked up before setCar below, while the car may still belong to its former group. That
    // group stops its repair and loses the car; a group that already holds the car skips this.
    const int h = app->getGroupIndexByTarget(car);
    if (h >= 0 && h != form.targetIndex) {
        Group* previous = app->groups.get(h);
        if (previous->task == Group::REPAIR) previous->stopTask();
        previous->setCar(nullptr);
        app->layoutGroupMembers(h);
    }
    group->setCar(car);
    group->startTask(Group::REPAIR, 0);
    app->layoutGroupMembers(form.targetIndex);
    Character* driver = StaffScreens::personAt(app, group->getDriverId());
    // An aura of -1 means the driver has none to spend, and then no mark is shown either.
    if (driver != nullptr && driver->aura != -1) {
        driver->useAura(kRepairAura);
        if (Human* figure = app->findPersonFigure(driver->id))
            figure->showMark(kAuraMark, kAuraMarkFrames, kAuraMarkDelay);
    }
    app->removeNoticesByTag(kNoticeTag);
    app->addNotice(0, MyFormBase::format(String("<co=000080><0></co>の修理を指示しました"), car->name),
                   kNoticeTag, -1, kNoticeFrames, 0, true, -1, nullptr);
}

} // namespace

void StaffScreens::setUpRepair(SubForm& form) {
    AppData* app = form.appData;
    form.values.clear();
    for (int slot = 0; slot < app->cars.length; ++slot) {
        Car* car = app->cars.get(slot);
        // Only ready cars below their full durability are listed, by garage slot: 40 of 60 is
        // listed, 60 of 60 is not.
        if (car != nullptr && car->state == Car::READY && car->durability < car->getParam(kDurability))
            form.values.push_back(slot);
    }
    form.tab = 0;
}

int StaffScreens::updateRepair(SubForm& form) {
    AppData* app = form.appData;
    Group* group = groupAt(app, form.targetIndex);
    if (group == nullptr) return form.close();
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, n);
    if (app->isSoftKeyPressed(SubForm::CAPTION_CLEAR)) {
        // Only the queue entry is dropped here; the group's car and running task are not touched.
        group->repairCar = nullptr;
        return form.close(kCleared);
    }
    if (n > 0 && form.tab >= 0 && form.tab < n && form.canvas->isKeyPressed(KeyState::kSelect)) {
        Car* car = app->cars.get(form.values[static_cast<size_t>(form.tab)]);
        // A slot emptied since the list was made gives no order, and the screen stays open.
        if (car == nullptr) return 1;
        order(form, group, car);
        return form.close(0);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
