/*
 * Keeps the people of a work group, rates their combined skill and runs one task at a time for
 * them. People are held as ids and looked up in AppData through person, so skills and fees are
 * read fresh on each query. Speed, duration and forecast all start from getSkill, with or without
 * the driver's aura. startTask records the work and may use the aura, and stopTask goes idle and
 * drops the schedule. save and load must mirror each other field by field; cars travel as indexes,
 * which resolveCars turns back into pointers once the cars exist.
 */
#include "game/data/Group.h"

#include "core/DegreeMath.h"
#include "game/data/AppData.h"
#include "core/Easing.h"
#include "game/data/EngineHooks.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <functional>

StringArray Group::ordinals(2, "1st", "2nd");
// Needs one entry per row of outcomeTable, because getForecastText uses the row number as the
// index. The two lowest rows show the same text.
StringArray Group::forecastMessages(6, "性能がとても悪化しそうです…", "性能がとても悪化しそうです…",
    "すこし性能が悪くなるかも", "設計通りの性能で作れそうです", "もっと性能を良く出来そうです",
    "限界まで性能を引き出せそうです");
// Ascending skill steps, each worth 100 points of margin in forecast. The leading 0 gives any
// skill from 0 up its first 100 points, which cancel the -100 that rank 0 starts with.
NumArray<int> Group::skillThresholds(9, 0, 50, 100, 160, 240, 310, 380, 450, 520);
// Each row has to begin where the previous one ends, since forecast tests only the upper margin of
// a row.
std::vector<std::vector<int>> Group::outcomeTable = {
    {-300, -200, 20, 22, 20, 22},
    {-200, -100, 20, 40, 30, 50},
    {-100, 0, 70, 100, 90, 105},
    {0, 50, 95, 105, 99, 105},
    {50, 100, 100, 110, 110, 120},
    {100, 200, 110, 130, 140, 150},
};

namespace {

const int WEEK_TICKS = 86400;
const int MONTHS_OF_A_CONTRACT = 12;
const int WEEKS_OFF_THE_MARKET = 24;
const int MARK_AURA_USED = 21;
// Aura table columns of the Tech bonus for task kinds 1 and 3.
const int AURA_DEVELOP_COLUMN = 3;
const int AURA_RESEARCH_COLUMN = 5;

// A skill below 20 counts as half of it plus 10; then between a twelfth of
// the rank value and the rank value.
int speedFromSkill(int s, int base)
{
    if (s < 20) {
        // Joins the normal range without a jump: 0 gives 10, 10 gives 15, 19 gives 19, and 20
        // stays 20.
        s = s / 2 + 10;
    }
    return clampInt(s, base / 12, base);
}

int weeksOfWork(int work, int speed)
{
    if (speed == 0) {
        return 0;
    }
    // Rounds up to whole weeks. A week gets 200 units of work done per point of speed, so 20,000
    // units at speed 100 take exactly one week and 20,001 take two. The product is formed in long
    // long because work * 432 could overflow an int.
    return static_cast<int>((static_cast<long long>(work) * 432 / speed + WEEK_TICKS - 1) / WEEK_TICKS);
}

} // namespace

// Runs reset first and then overwrites what differs for an empty group: reset leaves driverId and
// the part, body and item indexes at 0, which would read as real entries, where -1 means none.
Group::Group(int index)
{
    reset();
    this->index = index;
    driverId = -1;
    car = nullptr;
    task = IDLE;
    taskStage = 0;
    partIndex = -1;
    bodyIndex = -1;
    driveType = -1;
    itemIndex = -1;
    work = 0;
    progress = 0;
    phaseFlags.assign(7, 0);
    showPercent = 100;
    bonusPoints = 0;
    repairCar = nullptr;
}

// Leaves members, schedule and phaseFlags untouched; they have to be cleared separately where that
// matters.
void Group::reset()
{
    index = 0;
    driverId = 0;
    car = nullptr;
    task = 0;
    taskStage = 0;
    partIndex = 0;
    bodyIndex = 0;
    driveType = 0;
    work = 0;
    progress = 0;
    stepCounter = 0;
    itemIndex = 0;
    idleCounter = 0;
    showPercent = 0;
    bonusPoints = 0;
    repairCar = nullptr;
    carSlot = -1;
    repairCarSlot = -1;
    forecastResult.assign(3, 0);
}

// Gives null for an id outside the people list; the callers here skip such a person instead of
// failing.
Character* Group::person(int personId)
{
    Ary<Character>& people = AppData::getInstance()->characters;
    if (personId < 0 || personId >= people.length) {
        return nullptr;
    }
    return people.get(personId);
}

Character* Group::driver()
{
    return driverId == -1 ? nullptr : person(driverId);
}

int Group::getMemberCount() const
{
    return members.size() + (driverId != -1 ? 1 : 0);
}

// Looks at the mechanics only, so the driver's id is not found here.
bool Group::hasMember(int personId)
{
    for (int i = 0; i < members.size(); ++i) {
        if (members.elementAt(i)->value == personId) {
            return true;
        }
    }
    return false;
}

void Group::setCar(Car* newCar)
{
    // Setting the same car again must not restart the display ramp.
    if (newCar == car) {
        return;
    }
    car = newCar;
    if (newCar != nullptr) {
        showPercent = 0;
    }
}

void Group::addMember(Character* p)
{
    // Someone already on team 0 only gets the contract renewed; without this early return a
    // mechanic would be listed twice.
    if (p->team == 0) {
        p->contractMonths = MONTHS_OF_A_CONTRACT;
        return;
    }
    if (p->hasFlag(Character::FLAG_DRIVER)) {
        p->contractMonths = MONTHS_OF_A_CONTRACT;
        p->team = 0;
        driverId = p->id;
        p->aura = -1;
        p->auraCharge = 0;
        p->activeAuraKind = -1;
    } else if (p->hasFlag(Character::FLAG_MECHANIC)) {
        p->team = 0;
        members.addElement(new Integer(p->id));
    }
    p->stamina = p->getSkill(Character::STAMINA);
}

bool Group::removeMember(Character* p)
{
    bool removed = false;
    if (p->hasFlag(Character::FLAG_DRIVER)) {
        // A driver who is not this group's stays unchanged.
        if (p->id != driverId) {
            return false;
        }
        p->contractMonths = 0;
        p->team = -1;
        driverId = -1;
        p->aura = -1;
        p->auraCharge = 0;
        p->activeAuraKind = -1;
        p->raceCounters[0] = 0;
        p->raceCounters[1] = 0;
        removed = true;
    } else if (p->hasFlag(Character::FLAG_MECHANIC)) {
        p->team = -1;
        // Runs backwards so that a removal does not shift entries still to be visited.
        for (int i = members.size() - 1; i >= 0; --i) {
            if (members.elementAt(i)->value == p->id) {
                members.removeElementAt(i);
                removed = true;
            }
        }
    }
    if (removed) {
        p->marketWeeks = -1;
        p->hireCooldown = WEEKS_OFF_THE_MARKET;
    }
    return removed;
}

int Group::getLeaderId()
{
    if (driverId != -1) {
        return driverId;
    }
    int leader = -1;
    // Starting at 0 with a strict comparison means a mechanic without a fee is never chosen, and
    // among equal fees the earliest to join leads.
    int best = 0;
    for (int i = 0; i < members.size(); ++i) {
        Character* p = person(members.elementAt(i)->value);
        if (p != nullptr && p->fee > best) {
            best = p->fee;
            leader = p->id;
        }
    }
    return leader;
}

int Group::getTotalFee()
{
    int total = 0;
    for (int i = 0; i < members.size(); ++i) {
        if (Character* p = person(members.elementAt(i)->value)) {
            total += p->fee;
        }
    }
    return total;
}

// Collects one value per person, sorts them from best to worst and sums them with falling weights.
// Values 90, 60 and 40 give 90 + 40 + 20 = 150. The taskKind here is an aura kind as passed to
// useAura, not one of the task constants: research uses 1 and the forecast 3.
int Group::getSkill(int attr, int taskKind)
{
    std::vector<int> values;
    if (Character* d = driver()) {
        int value = d->getSkill(attr);
        int level = -1;
        // The level in aura counts whatever the kind; only without one does the active aura
        // matter, and then just for its own kind.
        if (d->aura != -1) {
            level = d->aura;
        } else if (d->activeAuraKind == taskKind) {
            level = d->activeAuraLevel;
        }
        const int column = taskKind == 1 ? AURA_DEVELOP_COLUMN : taskKind == 3 ? AURA_RESEARCH_COLUMN : -1;
        if (attr == Character::TECH && taskKind != -1 && level >= 0 && level <= 3 && column != -1) {
            const int q = Character::auraTable[level][column];
            int bonus = value * (q - 100) / 100 + 20;
            // Only half of the bonus above 100 counts. A value of 200 with a table entry of 150
            // gives 200 * 50 / 100 + 20 = 120, cut to 110, so 310 in total.
            if (bonus > 100) {
                bonus = 100 + (bonus - 100) / 2;
            }
            value += bonus;
        }
        values.push_back(value);
    }
    for (int i = 0; i < members.size(); ++i) {
        if (Character* p = person(members.elementAt(i)->value)) {
            values.push_back(p->getSkill(attr));
        }
    }
    // The weights below go by position, so the order must be descending; the driver has no fixed
    // place in it.
    std::sort(values.begin(), values.end(), std::greater<int>());
    int result = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        result += values[i] * 100 / (100 + 50 * static_cast<int>(i));
    }
    return result;
}

// With activeOnly the aura kind is passed on only when that aura is already active; otherwise an
// aura the driver still holds counts too, as a preview of what starting the task would bring.
int Group::auraSkill(int auraKind, bool activeOnly)
{
    int s = 0;
    Character* d = driver();
    if (!activeOnly || (d != nullptr && d->activeAuraKind == auraKind)) {
        s = getSkill(Character::TECH, auraKind);
    } else {
        s = getSkill(Character::TECH);
    }
    return s == 0 ? getSkill(Character::TECH) : s;
}

// Turns skill and rank into a margin and reads the result band from outcomeTable. Rank 0 with
// skill 75 starts at -100, gains 100 for each of the thresholds 0 and 50, then 25 * 100 / 50 = 50
// on the way to 100: margin 150, row 5. The returned reference is to forecastResult, which the
// next call overwrites, so copy it to keep it.
std::vector<int>& Group::forecast(int rank, bool activeOnly)
{
    const int s = auraSkill(3, activeOnly);
    int m = -(rank + 1) * 100;
    for (int k = 0; k < skillThresholds.length; ++k) {
        const int hi = skillThresholds.values[static_cast<size_t>(k)];
        const int lo = k == 0 ? 0 : skillThresholds.values[static_cast<size_t>(k - 1)];
        if (s < hi) {
            // Below the first threshold there is nothing to climb.
            if (hi > lo) {
                m += (s - lo) * 100 / (hi - lo);
            }
            break;
        }
        m += 100;
    }
    for (size_t r = 0; r < outcomeTable.size(); ++r) {
        const std::vector<int>& row = outcomeTable[r];
        // A margin below the table also lands in row 0, whose low and high ends hold the same
        // percentages.
        if (row[1] > m) {
            const int d = m - row[0];
            const int n = row[1] - row[0];
            forecastResult = {ease(row[2], row[4], n, d), ease(row[3], row[5], n, d), static_cast<int>(r)};
            return forecastResult;
        }
    }
    // Margins of 200 and more get the upper end of the last row.
    const std::vector<int>& last = outcomeTable.back();
    forecastResult = {last[4], last[5], static_cast<int>(outcomeTable.size()) - 1};
    return forecastResult;
}

String Group::getForecastText(int rank, bool activeOnly)
{
    return *forecastMessages.slots.at(static_cast<size_t>(getForecastLevel(rank, activeOnly)));
}

// Counts plain Tech without any aura, unlike getResearchSpeed.
int Group::getDevelopSpeed(CarData* body)
{
    return speedFromSkill(getSkill(Character::TECH), body->getRankValue());
}

int Group::getDevelopSpeed(PartsData* part)
{
    return speedFromSkill(getSkill(Character::TECH), part->getRankValue());
}

int Group::getResearchSpeed(ItemData* item, bool activeOnly)
{
    return speedFromSkill(auraSkill(1, activeOnly), item->getResearchBase());
}

int Group::getDevelopDays(CarData* body)
{
    return weeksOfWork(body->getDevelopWork(), getDevelopSpeed(body));
}

int Group::getDevelopDays(PartsData* part)
{
    return weeksOfWork(part->getDevelopWork(), getDevelopSpeed(part));
}

int Group::getResearchDays(ItemData* item)
{
    // Passes false so that an aura still held shortens the estimate.
    return weeksOfWork(item->getResearchWork(), getResearchSpeed(item, false));
}

// Sets work, progress and taskStage, which planDevelopment and planPartSetup read, so planning has
// to come after this call. The schedule itself is not filled or cleared here.
void Group::startTask(int newTask, int newWork)
{
    work = newWork;
    task = newTask;
    progress = 0;
    stepCounter = 0;
    if (newTask >= DEVELOP_CAR && newTask <= DEVELOP_PART) {
        taskStage = -1;
    }
    if (newTask == DEVELOP_CAR) {
        phaseFlags.assign(7, 0);
        phaseFlags[0] = 1;
    }
    // Maps the task to the kind of aura it uses up; repair and idle use none.
    int auraKind = -1;
    if (newTask == DEVELOP_CAR || newTask == SET_UP_PARTS) {
        auraKind = 3;
    } else if (newTask == DESIGN_BODY || newTask == DEVELOP_PART) {
        auraKind = 2;
    } else if (newTask == RESEARCH) {
        auraKind = 1;
    }
    Character* d = driver();
    AppData* app = AppData::getInstance();
    if (auraKind != -1 && d != nullptr && d->aura != -1) {
        d->useAura(auraKind);
        if (Human* figure = app->findPersonFigure(driverId)) {
            figure->showMark(MARK_AURA_USED, 20);
            figure->markValue = 5;
        }
    }
    app->layoutGroupMembers(index);
}

// Leaves work and progress as they are until the next startTask.
void Group::stopTask()
{
    idleCounter = 0;
    task = IDLE;
    AppData::getInstance()->layoutGroupMembers(index);
    schedule.removeAllElements();
}

String Group::getName(bool withOrdinal)
{
    EngineHooks& hooks = engineHooks();
    const String word = hooks.getLocalizedText(String("ｸﾞﾙｰﾌﾟ"));
    if (!withOrdinal) {
        return word;
    }
    const std::string separator = hooks.isJapaneseLanguage() ? "" : " ";
    // The index must be 0 or 1, as ordinals has two entries and at throws beyond them.
    return String(ordinals.slots.at(static_cast<size_t>(index))->text + separator + word.text);
}

String Group::getName()
{
    int count = 0;
    Ary<Group>& groups = AppData::getInstance()->groups;
    for (Group* g : groups.data) {
        count += g != nullptr ? 1 : 0;
    }
    // The ordinal is shown only when there is a second group to tell apart.
    return getName(count >= 2);
}

void Group::save(OutputStream* out)
{
    AppData* app = AppData::getInstance();
    writeInt(out, driverId);
    // The count goes into a single byte, which limits how many mechanics can be stored.
    writeByte(out, members.size());
    for (int i = 0; i < members.size(); ++i) {
        writeInt(out, members.elementAt(i)->value);
    }
    writeInt(out, app->indexOfCar(car));
    writeInt(out, app->indexOfCar(repairCar));
    // load reads these fields in the same order; a field added to or moved in one list must change
    // in the other.
    for (int v : {task, taskStage, partIndex, bodyIndex, driveType, work, progress, stepCounter, itemIndex,
             idleCounter, bonusPoints}) {
        writeInt(out, v);
    }
    writeInt(out, schedule.size());
    for (int i = 0; i < schedule.size(); ++i) {
        const std::vector<int>& entry = schedule.elementAt(i)->values;
        // The point takes two bytes and the other three values one byte each, which is why
        // keepPlan splits larger amounts.
        saveblock::writeInt16(out, BaseData::valueAt(entry, 0));
        for (int k = 1; k < 4; ++k) {
            writeByte(out, BaseData::valueAt(entry, k));
        }
    }
    for (int flag : phaseFlags) {
        writeInt(out, flag);
    }
}

void Group::load(InputStream* in)
{
    // Empties both lists first, so loading into a used group does not append to old entries.
    members.removeAllElements();
    schedule.removeAllElements();
    driverId = saveblock::readInt32(in);
    const int n = saveblock::readInt8(in);
    for (int i = 0; i < n; ++i) {
        members.addElement(new Integer(saveblock::readInt32(in)));
    }
    carSlot = saveblock::readInt32(in);
    repairCarSlot = saveblock::readInt32(in);
    for (int* v : {&task, &taskStage, &partIndex, &bodyIndex, &driveType, &work, &progress, &stepCounter,
             &itemIndex, &idleCounter, &bonusPoints}) {
        *v = saveblock::readInt32(in);
    }
    const int m = saveblock::readInt32(in);
    // Five is the stored size of one schedule entry: two bytes for the point plus three single
    // bytes.
    checkAvailable(in, m, 5);
    for (int i = 0; i < m; ++i) {
        const int point = saveblock::readInt16(in);
        const int target = saveblock::readInt8(in);
        const int amount = saveblock::readInt8(in);
        const int mark = saveblock::readInt8(in);
        schedule.addElement(new NumArray<int>(4, point, target, amount, mark));
    }
    phaseFlags.assign(7, 0);
    for (int& flag : phaseFlags) {
        flag = saveblock::readInt32(in);
    }
}

// Until this runs, car and repairCar keep the pointers they had before load. A slot of -1 means no
// car.
void Group::resolveCars()
{
    Ary<Car>& cars = AppData::getInstance()->cars;
    car = carSlot == -1 ? nullptr : cars.get(carSlot);
    repairCar = repairCarSlot == -1 ? nullptr : cars.get(repairCarSlot);
}
