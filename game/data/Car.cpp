/*
 * Works out a car's effective parameters and its price, repairs it, and writes and reads its part
 * of the save. Most figures come from getParam, which adds the bonus and the output of
 * sumPartsParams to the stored base value; repair and getSellPrice build on it. Parts and bodies
 * are held as indexes and looked up in AppData on use, so those tables must be loaded first. The
 * order of fields in save and load is the save format, and the two must change together.
 */
#include "game/data/Car.h"

#include "game/data/AppData.h"
#include "game/data/SaveBlock.h"

#include <algorithm>

// Work buffers shared by all cars: sumPartsParams overwrites them on each call, so its result must
// be used or copied before the next call, even one for another car.
std::vector<int> Car::partsSum(PartsData::PARAM_COUNT, 0);
std::vector<int> Car::partsAtFitting(PartsData::PARAM_COUNT, 0);
std::vector<int> Car::partsNow(PartsData::PARAM_COUNT, 0);

namespace {

// Integers saved per part slot; another number here changes the save layout.
const int SLOT_VALUES = 5;
const int DURABILITY = 3;
const int REPAIR_EFFICIENCY = 6;
const int DEVELOPMENT_COST = 14;
const int REPAIRED_PARTICLE = 9;

// The part of a slot, or null for an empty one.
PartsData* slotPart(const std::vector<int>& slot)
{
    const int index = BaseData::valueAt(slot, 0);
    // The test for an empty slot is needed beside the one for -1, because valueAt answers 0 for an
    // empty list and 0 would be taken as a part index.
    if (slot.empty() || index == -1) {
        return nullptr;
    }
    return AppData::getInstance()->parts.get(index);
}

// A skill above 150 counts half, and above 300 half again.
int repairSkill(int t)
{
    if (t > 150) {
        t = 150 + (t - 150) / 2;
        // The second halving looks at the value already halved, so it starts at a raw skill of
        // 452. A skill of 200 gives 175; 500 gives first 325, then 312.
        if (t > 300) {
            t = 300 + (t - 300) / 2;
        }
    }
    return t;
}

int sellPercent(long long v)
{
    // The share falls by 5 for each step reached: 60 percent below 4000, 50 for 5500, and 30 from
    // 9000 up.
    const long long steps[] = {4000, 5000, 6000, 7000, 8000, 9000};
    int percent = 60;
    for (long long step : steps) {
        if (v < step) {
            return percent;
        }
        percent -= 5;
    }
    return percent;
}

} // namespace

Car::Car()
    : name("car")
{
}

Car::Car(int serial, int bodyIndex, int driveType)
{
    init(serial, bodyIndex, driveType);
}

Car::Car(int serial, int bodyIndex)
    : Car(serial, bodyIndex, 0)
{
}

void Car::init(int newSerial, int newBodyIndex, int newDriveType)
{
    work = 0;
    paint = 0;
    noPartBonus = 0;
    state = READY;
    serial = newSerial;
    // The index must name an existing body, since its record is read at once. Only name and id are
    // taken from it: the parameters start at 0, not at the body's values.
    CarData* body = AppData::getInstance()->carBodies.get(newBodyIndex);
    name = body->name;
    bodyIndex = body->id;
    driveType = newDriveType;
    parts.clear();
    params.assign(PARAM_COUNT, 0);
    results.assign(PARAM_COUNT, 0);
    bonus.assign(PARAM_COUNT, 0);
    researchMilli = 0;
    repairMilli = 0;
    durability = 0;
    imageOverride = -1;
}

CarData* Car::getCarData()
{
    return AppData::getInstance()->carBodies.get(bodyIndex);
}

int Car::getResearchData()
{
    // The cap applies only on reading; researchMilli itself keeps the full amount.
    return getCarData()->capResearchData(researchMilli);
}

int Car::getParam(int index, bool withParts, bool withBonus)
{
    // Summed in 64 bits so that large parts cannot overflow before the clamp at the end. An index
    // outside the lists counts as 0.
    long long v = BaseData::valueAt(params, index);
    if (withBonus) {
        v += BaseData::valueAt(bonus, index);
    }
    if (withParts) {
        const std::vector<int>& s = sumPartsParams();
        for (int u = 0; u < PartsData::PARAM_COUNT; ++u) {
            // Several part parameters may feed the same car parameter, so the loop adds every
            // match and does not stop at the first.
            if (PartsData::CAR_PARAM_MAP[u][0] == index) {
                v += s[static_cast<size_t>(u)];
            }
        }
        // Road parameters never fall below 1 on a car with its parts.
        if (index >= 11 && index <= 13 && v < 1) {
            v = 1;
        }
    }
    return static_cast<int>(std::clamp<long long>(v, 0, 2147483647));
}

std::vector<int>& Car::sumPartsParams()
{
    std::fill(partsSum.begin(), partsSum.end(), 0);
    const bool withBonus = noPartBonus == 0;
    for (const std::vector<int>& slot : parts) {
        PartsData* p = slotPart(slot);
        if (p == nullptr) {
            continue;
        }
        // Slot value 2 goes before slot value 1 here, the reverse of their order in the slot. The
        // second call fills partsNow without the slot's levels, for comparison.
        p->getParams(withBonus, BaseData::valueAt(slot, 2), BaseData::valueAt(slot, 1), partsAtFitting);
        p->getParams(withBonus, partsNow);
        const int pct = BaseData::valueAt(slot, 3);
        for (size_t u = 0; u < partsSum.size(); ++u) {
            const int a = partsAtFitting[u];
            // The set-up percentage scales only the value the part had at fitting; what it gained
            // since counts in full. With 40 at fitting, 50 now and 80 percent, the part gives 50 -
            // 40 + 32 = 42.
            int d = partsNow[u] - a + a * pct / 100;
            // A part's value never rounds away to nothing.
            if (d == 0 && a != 0) {
                d = a > 0 ? 1 : -1;
            }
            partsSum[u] += d;
        }
    }
    return partsSum;
}

void Car::repair(Group* group, int percent)
{
    const int t = repairSkill(group->getSkill(Character::TECH));
    // In thousandths of a durability point. A skill of 200 (175 after repairSkill) with efficiency
    // 100 and percent 100 gives 235, so the fifth call reaches 1175, adds one point and carries
    // 175 over.
    const long long amount = static_cast<long long>(t + 60) * getParam(REPAIR_EFFICIENCY) / 100 * percent / 100;
    repairMilli = static_cast<int>(std::clamp<long long>(repairMilli + amount, -2147483647, 2147483647));
    if (repairMilli < 1000) {
        return;
    }
    const int before = durability;
    const int maximum = getParam(DURABILITY);
    // The maximum includes parts and bonus, so it can move between calls; a durability above it is
    // brought down here.
    durability = std::min(durability + repairMilli / 1000, maximum);
    repairMilli %= 1000;
    // The particle appears only on the call that brings durability to its maximum, not while
    // repair goes on at a full car.
    if (durability == before || durability != maximum) {
        return;
    }
    AppData* app = AppData::getInstance();
    if (app->teamHumans.length < 2 || app->teamHumans.get(1) == nullptr) {
        return;
    }
    Vector<Human>* carFigures = app->teamHumans.get(1);
    for (int i = 0; i < carFigures->size(); ++i) {
        Human* figure = carFigures->elementAt(i);
        if (figure != nullptr && figure->car == this) {
            app->addParticle4(static_cast<int>(figure->x), static_cast<int>(figure->y), 0, REPAIRED_PARTICLE);
            return;
        }
    }
}

int Car::getSellPrice()
{
    if (state == UNDER_DEVELOPMENT) {
        return 0;
    }
    long long v = getParam(DEVELOPMENT_COST);
    for (const std::vector<int>& slot : parts) {
        if (PartsData* p = slotPart(slot)) {
            v += p->price;
        }
    }
    // The percentage is taken of the whole sum, then the price is cut to tens: 4550 at 55 percent
    // is 2502, sold for 2500.
    const long long price = v * sellPercent(v) / 100 / 10 * 10;
    return static_cast<int>(std::clamp<long long>(price, -2147483647, 2147483647));
}

int Car::getBodyImage()
{
    if (imageOverride != -1) {
        return imageOverride;
    }
    for (const std::vector<int>& slot : parts) {
        // The first fitted part of type 0 with a picture wins over the body, and imageOverride
        // wins over both.
        PartsData* p = slotPart(slot);
        // A part without a picture row imposes nothing.
        if (p != nullptr && p->typeId == 0 && p->getImage() != -1) {
            return p->getImage();
        }
    }
    return getCarData()->image;
}

void Car::save(OutputStream* out)
{
    writeInt(out, serial);
    writeString(out, name);
    writeInt(out, bodyIndex);
    writeInt(out, driveType);
    writeInt(out, work);
    writeByte(out, static_cast<int>(parts.size()));
    for (const std::vector<int>& slot : parts) {
        for (int k = 0; k < SLOT_VALUES; ++k) {
            // valueAt fills a short slot with zeros, so each slot takes exactly SLOT_VALUES
            // integers, as load expects.
            writeInt(out, BaseData::valueAt(slot, k));
        }
    }
    writeByte(out, static_cast<int>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) {
        writeInt(out, params[i]);
        writeInt(out, BaseData::valueAt(results, static_cast<int>(i)));
    }
    for (int v : {state, researchMilli, repairMilli, durability, paint}) {
        writeInt(out, v);
    }
}

void Car::load(InputStream* in)
{
    serial = saveblock::readInt32(in);
    name = readString(in);
    bodyIndex = saveblock::readInt32(in);
    driveType = saveblock::readInt32(in);
    work = saveblock::readInt32(in);
    // A negative count becomes 0; converted to size_t it would ask for an enormous list.
    const int n = std::max(saveblock::readInt8(in), 0);
    parts.assign(static_cast<size_t>(n), std::vector<int>(SLOT_VALUES, 0));
    for (std::vector<int>& slot : parts) {
        for (int& v : slot) {
            v = saveblock::readInt32(in);
        }
    }
    const int m = std::max(saveblock::readInt8(in), 0);
    params.assign(static_cast<size_t>(m), 0);
    results.assign(static_cast<size_t>(m), 0);
    for (int i = 0; i < m; ++i) {
        params[static_cast<size_t>(i)] = saveblock::readInt32(in);
        results[static_cast<size_t>(i)] = saveblock::readInt32(in);
    }
    for (int* v : {&state, &researchMilli, &repairMilli, &durability, &paint}) {
        *v = saveblock::readInt32(in);
    }
    // These three are not in the save, so a loaded car must not keep them from its earlier use.
    noPartBonus = 0;
    bonus.assign(PARAM_COUNT, 0);
    imageOverride = -1;
}
