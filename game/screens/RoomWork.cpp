// The work of the groups, one step per room step: machine development, parts
// installation, research, repair and the improvements of car types and
// parts; the panel values of the groups' cars and the workers' reactions.
#include <algorithm>
#include <vector>

#include "core/Easing.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/menus/SubForm.h"
#include "game/screens/RoomForm.h"

namespace {

// Moves the work of the groups forward by one room step and shows it on the panels, the figures
// and the cars. stepGroupWork passes each group to the step of its task, which raises progress
// until it reaches work. A completed task then waits through the completion frames in taskStage
// before its result is applied, the group is freed and, except for research, a result screen
// opens. Repair differs: it ends when the car's durability is full. Auras of the drivers speed up
// or enrich the tasks, and stepCounter times most of them.
constexpr int kModeMachineResult = 68;
constexpr int kModePartsInstalled = 69;
constexpr int kModePartImproved = 70;
constexpr int kModeCarTypeImproved = 71;
constexpr int kResearchAura = 1;
constexpr int kImprovementAura = 2;
constexpr int kDevelopmentAura = 3;
constexpr int kWorkBank = 14;
constexpr int kRepairDoneMark = 20;
constexpr int kReactionFrames = 10;
constexpr int kGoodMarks[4] = {8, 1, 7, 9};
constexpr int kBadMarks[4] = {10, 11, 12, 13};

// Work-list entry fields.
constexpr int kCountdown = 0;
constexpr int kSlot = 1;
constexpr int kGain = 2;
constexpr int kReaction = 3;

// The panel column that shows a change of car parameter p.
int columnOf(int p) { return p == 1 || p == 2 ? p : 0; }

// The result screens read the record's place in its table (not its id).
template <class T> int indexIn(const Ary<T>& table, const T* record) {
    // Compares addresses, so the record must be the very one in the table; a record that is not
    // there gives -1.
    for (int i = 0; i < table.length; ++i)
        if (table.get(i) == record) return i;
    return -1;
}

// A mark is still on show until its frames have run out. Callers pass over such a figure so as not
// to replace a mark half way.
bool showsMark(const Human* h) {
    return h->markKind != -1 && h->markElapsed < h->markFrames;
}

} // namespace

// The figure whose movement sets the beat of the work: the driver's, or the first member's in a
// group without driver. Callers must expect null.
Human* RoomForm::workerOf(Group* group) {
    if (group->driverId != -1) return appData->findPersonFigure(group->driverId);
    if (group->members.size() > 0) return appData->findPersonFigure(group->members.elementAt(0)->value);
    return nullptr;
}

// True once in every two periods of the work animation: with a period of 4, at motion frames 4, 12
// and 20, but not at 0, 8 or 16. The lower limit of 1 keeps the modulo from dividing by zero.
bool RoomForm::onBeat(const Human* worker) {
    const int u = AppData::bodyAnimTable.size() > kWorkBank
                      ? std::max(AppData::bodyAnimTable[kWorkBank].values.at(1), 1)
                      : 1;
    const int t = worker->motionFrame;
    return t % u == 0 && (t / u) % 2 == 1;
}

Character* RoomForm::driverOf(Group* group) {
    return group->driverId != -1 ? appData->characters.get(group->driverId) : nullptr;
}

// A new change replaces the one still shown in that column instead of adding to it, and restarts
// its time.
void RoomForm::showDelta(Group* group, int column, int delta) {
    GroupPanel& panel = groupPanel(group->index);
    panel.changes.at(static_cast<size_t>(column)) = delta;
    panel.timers.at(static_cast<size_t>(column)) = 0;
}

void RoomForm::stepPanels() {
    for (int g = 0; g < appData->groups.length; ++g) {
        Group* group = appData->groups.get(g);
        if (group == nullptr || group->car == nullptr) continue;
        GroupPanel& panel = groupPanel(g);
        for (size_t k = 0; k < 3; ++k) {
            const int v = group->car->getParam(static_cast<int>(k));
            int& shown = panel.values[k];
            // A fall, or a panel still at 0, takes the true value at once; a rise is shown
            // gradually, by a fifth of the gap and at least 1. From 50 towards 70 the panel shows
            // 54, then 57. Without the minimum it would stop short of the target, as gaps under 5
            // divide to 0.
            if (v < shown || shown == 0)
                shown = v;
            else if (v > shown)
                shown += std::max((v - shown) / 5, 1);
            // The timer runs only while a change is on show, and the change disappears when it
            // passes 20.
            if (panel.changes[k] != 0 && ++panel.timers[k] > 20) panel.changes[k] = 0;
        }
    }
}

// Lets one person react and the car give off particles: 1 is a good result, -1 a bad one, and
// other values are ignored. If nobody is free to react, the particles still appear.
void RoomForm::showWorkReaction(Group* group, int result) {
    if (result != 1 && result != -1) return;
    std::vector<Human*> candidates;
    Character* driver = driverOf(group);
    Human* driverFigure = driver != nullptr ? appData->findPersonFigure(driver->id) : nullptr;
    const bool driverFree = driverFigure != nullptr && !showsMark(driverFigure);
    if (driverFree) candidates.push_back(driverFigure);
    // A free driver with the development aura reacts alone; otherwise the members are candidates
    // too. The order of the test matters: driverFree implies that driver is not null, so it must
    // be checked before the aura is read.
    if (!driverFree || driver->activeAuraKind != kDevelopmentAura) {
        for (int i = 0; i < group->members.size(); ++i) {
            Human* h = appData->findPersonFigure(group->members.elementAt(i)->value);
            if (h != nullptr && !showsMark(h)) candidates.push_back(h);
        }
    }
    if (!candidates.empty()) {
        Human* chosen = candidates[static_cast<size_t>(AppData::random(static_cast<int>(candidates.size())))];
        int& last = gameInt(result == 1 ? GameInt::ROOM_SHOWN41 : GameInt::ROOM_SHOWN40);
        // Never the mark shown last time: one of the other three, evenly.
        int k = AppData::random(4);
        // With 3 as the last mark, (3 + 1 + 0 to 2) % 4 gives 0, 1 or 2. Good and bad marks
        // remember their last one separately, and the reference writes the choice straight back to
        // the game record.
        if (k == last) k = (last + 1 + AppData::random(3)) % 4;
        last = k;
        chosen->showMark(result == 1 ? kGoodMarks[k] : kBadMarks[k], kReactionFrames);
    }

    Human* carFigure = group->car != nullptr ? appData->findRacerByCar(group->car) : nullptr;
    if (carFigure == nullptr) return;
    const int x = static_cast<int>(carFigure->x);
    const int y = static_cast<int>(carFigure->y);
    if (result == 1) {
        appData->addParticle4(x - 4, y - 6, 5, 8);
        return;
    }
    // The burst is shifted sideways at random by -4 to 4 in steps of 2. Its four particles sit on
    // the corners of a square, and the signs passed with each point away from the centre.
    const int c = x - 4 + 2 * AppData::random(5);
    appData->addParticle(c - 5, y - 7, 5, -1.0f, -1.0f, 2.0f);
    appData->addParticle(c, y - 2, 5, 1.0f, 1.0f, 2.0f);
    appData->addParticle(c - 5, y - 2, 5, -1.0f, 1.0f, 2.0f);
    appData->addParticle(c, y - 7, 5, 1.0f, -1.0f, 2.0f);
}

void RoomForm::stepGroupWork() {
    const int finishFrames = completionFrames();
    for (int g = 0; g < appData->groups.length; ++g) {
        Group* group = appData->groups.get(g);
        if (group == nullptr) continue;
        group->showPercent = std::min(group->showPercent + 1, 100);
        group->stepCounter = nextCount(group->stepCounter);
        const int task = group->task;
        const bool staffed = group->getMemberCount() > 0;
        // Repair is stepped even without staff, because stepRepair itself must then end the task.
        // The other tasks merely pause and keep their progress.
        if (task == Group::REPAIR) {
            stepRepair(group);
        } else if (task != Group::IDLE && staffed) {
            if (task == Group::RESEARCH) {
                stepResearch(group, finishFrames);
            } else if (task == Group::DEVELOP_CAR || task == Group::SET_UP_PARTS) {
                stepDevelopment(group, finishFrames);
            } else if (task == Group::DESIGN_BODY || task == Group::DEVELOP_PART) {
                stepImprovement(group, finishFrames);
            }
        }
        // Bonuses are rolled on the beat only, and outside repair they stop 60 short of the end:
        // with 200 units of work the last chance is at progress 139.
        if (staffed && task != Group::IDLE && (task == Group::REPAIR || group->progress < group->work - 60)) {
            Human* worker = workerOf(group);
            if (worker != nullptr && onBeat(worker)) group->rollMemberBonus();
        }
    }
}

void RoomForm::stepDevelopment(Group* group, int finishFrames) {
    Car* car = group->car;
    CarData* body = car->getCarData();
    const bool machine = group->task == Group::DEVELOP_CAR;
    group->progress = std::min(group->progress + 1, group->work);
    if (group->progress >= group->work) {
        // taskStage is raised before the comparison, so with a count of 12 the task finishes on
        // the 13th step at full progress.
        if (++group->taskStage > finishFrames) machine ? finishMachine(group) : finishPartsInstallation(group);
        return;
    }

    const int half = group->work / 2;
    // True in the single step where progress reaches half, so the forecast comes once per machine.
    if (machine && group->progress - 1 < half && half <= group->progress) {
        long long s = 0;
        for (int i = 0; i < 3; ++i)
            s += car->params.at(static_cast<size_t>(i));
        for (int i = 0; i < group->schedule.size(); ++i)
            s += group->schedule.elementAt(i)->values.at(kGain);
        long long r = 0;
        for (int i = 0; i < 3; ++i)
            r += body->getParam(car->driveType, i);
        gameInt(GameInt::EVENT_STAMP) = group->getLeaderId();
        // Compares what the machine has now plus everything still scheduled with the reference for
        // its drive type. Against a reference of 300, a sum below 270 runs 167, above 330 runs
        // 169, and anything between runs 168.
        const int forecast = s < r * 90 / 100 ? 167 : s > r * 110 / 100 ? 169 : 168;
        runEvent(forecast, localize(body->name));
    }

    Human* worker = workerOf(group);
    // A due entry waits for the worker's beat so that the gain falls together with the movement.
    // In the last ten steps the wait is dropped, because the list is no longer read once progress
    // is full and the gain would be lost.
    const bool waitForBeat = group->progress < group->work - 10 && worker != nullptr && !onBeat(worker);
    // Backwards, since entries are removed on the way. A waiting entry keeps counting below 0 and
    // so stays due.
    for (int i = group->schedule.size() - 1; i >= 0; --i) {
        NumArray<int>* entry = group->schedule.elementAt(i);
        std::vector<int>& e = entry->values;
        e.at(kCountdown) -= 1;
        if (e.at(kCountdown) > 0 || waitForBeat) continue;
        // Copied before the entry is removed; e refers to values inside it and must not be used
        // afterwards.
        const int slot = e.at(kSlot);
        const int gain = e.at(kGain);
        const int reaction = e.at(kReaction);
        if (machine) {
            car->params.at(static_cast<size_t>(slot)) += gain;
            group->schedule.removeElementAt(i);
            // Parameters 1 and 2 have columns of their own; a gain in any other slot appears in
            // column 0.
            showDelta(group, columnOf(slot), gain);
            if (reaction != 0) showWorkReaction(group, reaction);
        } else {
            // A part's gain changes the car indirectly, so the three shown parameters are read
            // before and after it, and each real difference goes to its column.
            int before[3];
            for (int k = 0; k < 3; ++k)
                before[k] = car->getParam(k);
            car->parts.at(static_cast<size_t>(slot)).at(3) += gain;
            group->schedule.removeElementAt(i);
            if (reaction != 0) showWorkReaction(group, reaction);
            for (int k = 0; k < 3; ++k) {
                const int now = car->getParam(k);
                if (now != before[k]) showDelta(group, k, now - before[k]);
            }
        }
    }

    Character* driver = driverOf(group);
    if (driver != nullptr && driver->activeAuraKind == kDevelopmentAura && group->stepCounter > 44)
        driver->activeAuraKind = -1;
}

void RoomForm::finishMachine(Group* group) {
    Car* car = group->car;
    CarData* body = car->getCarData();
    car->setState(Car::READY);
    group->stopTask();
    for (size_t i = 0; i < car->params.size() && i < car->results.size(); ++i) {
        const int reference = body->getParam(car->driveType, static_cast<int>(i));
        // Stores each value in thousandths of the reference: 130 against 120 gives 1083. The
        // 1000LL makes the product 64 bits wide, so large values do not overflow.
        car->results[i] = reference == 0 ? 100 : static_cast<int>(1000LL * car->params[i] / reference);
    }
    gameInt(GameInt::EVENT_STAMP) = group->getLeaderId();
    runEvent(123, localize(car->name));
    auto* screen = new SubForm(kModeMachineResult);
    screen->targetIndex = group->index;
    openScreen(screen);
    if (!eventDone(201)) runEvent(201, String(""));
}

void RoomForm::finishPartsInstallation(Group* group) {
    Car* car = group->car;
    std::vector<int> installed;
    for (size_t i = 0; i < car->parts.size(); ++i) {
        std::vector<int>& slot = car->parts[i];
        // Picks the parts fitted by this task: field 0 is -1 in an empty slot, and field 4 stays 0
        // until the installation is complete. Setting it here keeps a part from being listed again
        // after a later installation.
        if (slot.size() > 4 && slot[0] != -1 && slot[4] == 0) {
            slot[4] = 1;
            installed.push_back(static_cast<int>(i));
        }
    }
    car->setState(Car::READY);
    group->stopTask();
    gameInt(GameInt::EVENT_STAMP) = group->getLeaderId();
    runEvent(176, localize(car->name));
    auto* screen = new SubForm(kModePartsInstalled);
    screen->targetIndex = group->index;
    // The result screen receives the slot numbers of the new parts through tabScrollTops.
    screen->tabScrollTops = installed;
    openScreen(screen);
}

void RoomForm::stepResearch(Group* group, int finishFrames) {
    ItemData* item = appData->items.get(group->itemIndex);
    int speed = group->getResearchSpeed(item, false);
    Character* driver = driverOf(group);
    if (group->progress < group->work && driver != nullptr && driver->activeAuraKind == kResearchAura) {
        if (group->stepCounter > 30) {
            const int divisor = std::max(group->getResearchSpeed(item, true), 2 * speed);
            // A speed of 0 stays 0: nothing to spread over the aura's steps.
            if (divisor > 0 && speed > 0) {
                // During steps 31 to 60 of the aura, speed becomes a share of the work that
                // doubling or the aura's own speed would save. With work 600, speed 4 and aura
                // speed 10, the divisor is 10 and q is 60, so (600 - 240) / 20 = 18 per step.
                const int q = group->work / divisor;
                speed = (group->work - speed * q) / 20;
            }
        }
        if (group->stepCounter == 60) driver->activeAuraKind = -1;
    }
    // A negative speed counts as 0, so research never loses progress.
    group->progress = std::min(group->progress + std::max(speed, 0), group->work);
    if (group->progress >= group->work && ++group->taskStage > finishFrames) {
        item->setState(3);
        appData->runScript(&item->resultScript, 1, String(""), nullptr, 0);
        group->stopTask();
    }
}

// Ends when durability reaches parameter 3 of the car, or at once when the group has no members or
// no car. progress only counts the steps here.
void RoomForm::stepRepair(Group* group) {
    group->progress += 1;
    Car* car = group->car;
    if (group->getMemberCount() == 0 || car == nullptr) {
        group->stopTask();
        // Cleared only if it names this same car; a reference to another car is kept.
        if (group->repairCar == car) group->repairCar = nullptr;
        return;
    }
    car->repair(group);
    Character* driver = driverOf(group);
    if (car->durability < car->getParam(3)) {
        if (driver != nullptr && driver->activeAuraKind == RoomForm::REPAIR_AURA) {
            if (driver->auraCounter > 30) {
                const int level = std::clamp(driver->activeAuraLevel, 0, 3);
                // The aura adds a second repair in the same step once its counter is past 30; the
                // burst at exactly 30 announces it. Durability is therefore tested again below.
                car->repair(group, Character::auraTable[level][8]);
            } else if (driver->auraCounter == 30) {
                if (Human* figure = appData->findRacerByCar(car))
                    appData->addParticle4(static_cast<int>(figure->x), static_cast<int>(figure->y), 9, 8);
            }
        }
    }
    if (car->durability < car->getParam(3)) return;
    group->stopTask();
    if (group->repairCar == car) group->repairCar = nullptr;
    // The driver stands first, then the members in their order, and only the first free figure
    // shows the mark.
    std::vector<int> people;
    if (group->driverId != -1) people.push_back(group->driverId);
    for (int i = 0; i < group->members.size(); ++i)
        people.push_back(group->members.elementAt(i)->value);
    for (int id : people) {
        Human* h = appData->findPersonFigure(id);
        if (h != nullptr && !showsMark(h)) {
            h->showMark(kRepairDoneMark, 20);
            break;
        }
    }
}

void RoomForm::showAura(Human* figure, int level) {
    const int x = static_cast<int>(figure->x) + 9;
    const int y = static_cast<int>(figure->y) + 15;
    appData->addParticle4(x, y, 22, 0);
    // Level 0 shows the first particle alone. Each level adds one more, with last arguments 11, 14
    // and 17 at level 3.
    for (int n = 0; n < level; ++n)
        appData->addParticle4(x, y, 22, 8, 11 + 3 * n);
}

void RoomForm::stepImprovement(Group* group, int finishFrames) {
    const bool carType = group->task == Group::DESIGN_BODY;
    CarData* body = carType ? appData->carBodies.get(group->bodyIndex) : nullptr;
    PartsData* part = carType ? nullptr : appData->parts.get(group->partIndex);
    // For a car type the group's driveType field holds the index of the parameter being improved.
    // Exactly one of body and part is set, according to the task.
    const int param = group->driveType;
    const int speed = carType ? group->getDevelopSpeed(body) : group->getDevelopSpeed(part);
    group->progress = std::min(group->progress + speed, group->work);

    if (group->progress < group->work) {
        Character* driver = driverOf(group);
        Human* figure = driver != nullptr ? appData->findPersonFigure(driver->id) : nullptr;
        // The aura acts once, at step 30, and is then used up. It does not quicken the work but
        // prepares a bonus for the level about to be reached, so it must run before the level goes
        // up.
        if (driver != nullptr && driver->activeAuraKind == kImprovementAura && figure != nullptr &&
            group->stepCounter == 30) {
            const int level = std::clamp(driver->activeAuraLevel, 0, 3);
            showAura(figure, level);
            // Only the part above 100 percent counts as extra: a table value of 150 leaves 50,
            // which turns a gain of 8 into a bonus of 4.
            const int extra = Character::auraTable[level][4] - 100;
            if (carType) {
                const int current = body->upgradeLevels.at(static_cast<size_t>(param));
                body->lastUpgradeExtra = body->getUpgradeGain(param, current + 1) * extra / 100;
            } else {
                const int m = part->maxUpgradeLevel;
                const int L = part->upgradeLevel;
                for (size_t j = 0; j < part->paramRows.size(); ++j) {
                    const std::vector<int>& effect = part->paramRows[j];
                    const int full = effect.size() > 2 ? effect[2] : 0;
                    // The gain of the next level is the curve's value at L + 1 less its value at
                    // L; at level 0 there is nothing to subtract. The bonus is stored under the
                    // old level L, and places missing from the table are passed over.
                    int gain = ease(0, full, m, L + 1, 0);
                    if (L >= 1) gain -= ease(0, full, m, L, 0);
                    if (gain > 0 && L >= 0 && static_cast<size_t>(L) < part->upgradeBonus.size() &&
                        j < part->upgradeBonus[static_cast<size_t>(L)].size())
                        part->upgradeBonus[static_cast<size_t>(L)][j] = gain * extra / 100;
                }
            }
            driver->activeAuraKind = -1;
        }
        return;
    }
    // The level rises only after the completion frames, in the same step that opens the result
    // screen and frees the group, so it cannot rise twice for one task.
    if (++group->taskStage <= finishFrames) return;
    SubForm* screen;
    if (carType) {
        body->upgradeLevels.at(static_cast<size_t>(param)) += 1;
        screen = new SubForm(kModeCarTypeImproved);
        screen->targetIndex2 = indexIn(appData->carBodies, body);
        screen->targetIndex3 = param;
    } else {
        part->upgradeLevel += 1;
        screen = new SubForm(kModePartImproved);
        screen->targetIndex2 = indexIn(appData->parts, part);
    }
    screen->targetIndex = group->index;
    openScreen(screen);
    group->stopTask();
}
