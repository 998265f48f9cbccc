// A racer's performance values: its parameter list from its car, the road
// under it, the catch-up bonus of a rival, and the speeds, gears and rates
// that the frame step drives with.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "game/data/PartsData.h"
#include "game/race/MapChip.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <algorithm>

using racer::app;
using racer::raceMap;

// Lowest speed of each gear. Both tables need one entry per gear, because getGearFactor uses
// getGear() - 1 as the index into gearFactors.
const std::array<float, 7> Human::gearSpeeds = {0, 2, 4, 7, 10, 13, 16};
const std::array<float, 7> Human::gearFactors = {0.3f, 0.15f, 0.08f, 0.016f, 0.013f, 0.01f, 0.008f};

namespace {

// Serves both as the scale and as the upper limit of turnRate. cornerSpeed uses the same value, so
// the two stay consistent.
const float TURN_CONSTANT = 16.0f;
const int SPLIT_CHIP = 1;

// The bonus of the race's class: the entry's grade 0, 1, 2 or more give the
// first, second or third value; a negative grade or no entry gives 0.
float classBonus(int first, int second, int third) {
    EntryData* e = racer::raceEntry();
    if (e == nullptr || e->grade < 0) {
        return 0;
    }
    return static_cast<float>(e->grade == 0 ? first : e->grade == 1 ? second : third);
}

} // namespace

// newCar must not be null. The parameters are rebuilt from zero, so setting a car again does not
// add its parts twice.
void Human::setCar(Car* newCar) {
    params.assign(Car::PARAM_COUNT, 0);
    std::copy_n(newCar->params.begin(), std::min<size_t>(newCar->params.size(), Car::PARAM_COUNT),
                params.begin());
    partsParams = newCar->sumPartsParams();
    for (int i = 0; i < PartsData::PARAM_COUNT && i < static_cast<int>(partsParams.size()); ++i) {
        // Column 0 is the parameter a part value adds to, with -1 for none. Column 2 tells whether
        // the value also counts for racers outside team 0.
        const int target = PartsData::CAR_PARAM_MAP[i][0];
        const bool forRivals = PartsData::CAR_PARAM_MAP[i][2] != 0;
        if ((team == 0 || forRivals) && target != -1) {
            params[static_cast<size_t>(target)] += partsParams[static_cast<size_t>(i)];
        }
    }
    // Done after the parts are added, so a negative part value cannot leave these three below 1.
    for (int p = 11; p <= 13; ++p) {
        params[static_cast<size_t>(p)] = std::max(params[static_cast<size_t>(p)], 1);
    }
    attachCar(newCar);
    // Must follow the filling of params, which raceValue reads.
    topSpeed = getTopSpeed(false);
    condition = newCar->durability;
}

int Human::auraDuration() const {
    const Character* c = driver != -1 ? app()->characters.get(driver) : nullptr;
    const int level = c != nullptr ? std::clamp(c->activeAuraLevel, 0, 3) : 0;
    return Character::auraTable[level][7];
}

// The first chip in the cell that has a surface decides. On false, surface is left untouched and
// the caller's own default applies.
bool Human::surfaceUnder(int& surface) const {
    Map* map = raceMap();
    Ary<MapChip>* cell = map != nullptr ? map->getCell(x, y) : nullptr;
    if (cell == nullptr) {
        return false;
    }
    for (MapChip* chip : cell->data) {
        const ChipModel* model = chip != nullptr ? chip->getChipModel() : nullptr;
        if (model == nullptr || model->surface == -1) {
            continue;
        }
        if (model->id != SPLIT_CHIP) {
            surface = model->surface;
            return true;
        }
        // A split chip gives the race's surface when the point is outside its shape or on the
        // negative side. Otherwise the search goes on to the cell's later chips.
        int side = 0;
        if (!racer::shapeSide(chip, AppData::chipSegments, x, y, side) || side < 0) {
            surface = racer::raceSurface();
            return true;
        }
    }
    return false;
}

int Human::getSurface() const {
    int s = 1;
    return surfaceUnder(s) ? s : 1;
}

float Human::getGrip() const {
    int s = 0;
    if (!surfaceUnder(s) || car == nullptr) {
        return 100;
    }
    int v = car->getParam(11 + s, true);
    if (v < 50) {
        v = 50;
    } else if (v > 100) {
        // Only half of what exceeds 100 counts: 140 gives a grip of 120.
        v = 100 + (v - 100) / 2;
    }
    return static_cast<float>(std::max(v, 1));
}

// d is the gap from getPositionGap, positive when behind the best racer of team 0. With c = 40 and
// budget left, gaps 1, 2 and 3 give 40, 40, 40 in assist class 0, then 40, 20, 20 in class 1, and
// 40, 20, 0 in other classes. One place ahead costs 20 whatever the budget; other gaps give 0.
float Human::catchUpBonus(float c, int d) const {
    if (d >= 1) {
        if (assistBudget <= 0) {
            return 0;
        }
        float b = d == 1 ? c : d == 2 ? c * 0.5f : 0;
        if (assistClass == 0) {
            b = std::max(b, c);
        } else if (assistClass == 1) {
            b = std::max(b, c * 0.5f);
        }
        return b;
    }
    return d == -1 ? -0.5f * c : 0;
}

float Human::getTopSpeed(bool withGrip) const {
    return topSpeedWith(withGrip ? getGrip() : 100, getPositionGap());
}

float Human::topSpeedWith(float grip, int gap) const {
    return calcTopSpeed(raceValue(0, classBonus(20, 40, 60), gap, 100), grip);
}

// The aura is added after the catch-up bonus and is not scaled by it. Base 200 with a bonus of 40
// at gap 1 gives 240, or 340 with an aura of 100.
int Human::raceValue(int index, float bonus, int gap, int aura) const {
    const int base = params.at(static_cast<size_t>(index)) +
                     (car != nullptr ? car->bonus.at(static_cast<size_t>(index)) : 0);
    const int v = static_cast<int>(static_cast<float>(base) + catchUpBonus(bonus, gap));
    return isAuraActive() ? v + aura : v;
}

float Human::getAcceleration() const {
    return accelerationWith(getGrip(), getPositionGap());
}

float Human::accelerationWith(float grip, int gap) const {
    return calcAcceleration(raceValue(1, classBonus(10, 20, 30), gap, 2000), grip);
}

float Human::getCornering() const {
    return corneringWith(getGrip());
}

// Unlike top speed and acceleration, cornering gets no catch-up bonus.
float Human::corneringWith(float grip) const {
    int v = (car != nullptr ? car->bonus.at(2) : 0) + params.at(2);
    if (isAuraActive()) {
        v += 100;
    }
    return calcCornering(v, grip);
}

float Human::getTurnRate() const {
    return turnRate(getCornering(), std::max(speed, 1.0f));
}

// Grip scales all but the last 6: value 300 gives 18 at grip 100 and 12 at grip 50.
float Human::calcTopSpeed(int value, float grip) {
    return std::max(grip, 1.0f) * (static_cast<float>(2 * value) / 60 + 2) / 100 + 6;
}

float Human::calcAcceleration(int value, float grip) {
    return std::max(grip, 1.0f) * (static_cast<float>(2 * value) / 100) / 100 + 0.5f;
}

float Human::calcCornering(int value, float grip) {
    return std::max(grip, 1.0f) * (static_cast<float>(2 * value) / 10 + 0.5f) / 100 + 0.5f;
}

float Human::turnRate(float cornering, float atSpeed) {
    const float t = atSpeed * atSpeed;
    if (t <= 0) {
        return TURN_CONSTANT;
    }
    return minFloat(cornering * TURN_CONSTANT / t, TURN_CONSTANT);
}

// Solves turnRate(v) = 57 * v / radius for v, leaving out the cap, hence the cube root. Cornering
// 21 and radius 100 give about 8.4. An infinite or NaN radius gives 100.
float Human::cornerSpeed(float radius, float cornering) {
    const float t = 57 / radius;
    if (t == 0 || isNaN(t)) {
        return 100;
    }
    return cubeRoot(cornering * TURN_CONSTANT / t);
}

// Counts the thresholds reached: speed 8 passes 0, 2, 4 and 7, so gear 4. The clamp keeps a
// negative speed in gear 1.
int Human::getGear() const {
    int i = 0;
    while (i < static_cast<int>(gearSpeeds.size()) && !(speed < gearSpeeds[static_cast<size_t>(i)])) {
        ++i;
    }
    return std::clamp(i, 1, 7);
}

float Human::getGearFactor() const {
    return gearFactors[static_cast<size_t>(getGear() - 1)];
}

float Human::getBrakeFactor() const {
    return static_cast<float>(params.at(10)) / 100;
}

float Human::getCornerSpeed(int node) const {
    // The aura speeds stop applying once auraFrames comes within five of the duration, even if the
    // aura is still active.
    const bool aura = isAuraActive() && auraFrames < auraDuration() - 5;
    return (aura ? auraCornerSpeeds : cornerSpeeds).at(static_cast<size_t>(node));
}

int Human::getPositionGap() const {
    if (team == 0) {
        return 0;
    }
    int best = -1;
    if (Vector<Human>* field = racer::raceField()) {
        for (int i = 0; i < field->size(); ++i) {
            const Human* h = field->elementAt(i);
            // The lowest position number in team 0 is the reference for the rivals.
            if (h != nullptr && h->team == 0 && (best == -1 || h->position < best)) {
                best = h->position;
            }
        }
    }
    return position - best;
}

// Takes the shorter way round the course, positive when other is ahead. On a length of 1000, from
// 950 to 50 is -900, which becomes 100.
float Human::getGapTo(const Human* other) const {
    float d = other->courseDistance - courseDistance;
    const float length = raceMap()->courseLength;
    if (d > length * 0.5f) {
        d -= length;
    }
    if (d < -length * 0.5f) {
        d += length;
    }
    return d;
}

int Human::getPreviousNodeIndex() const {
    const int n = racer::nodeCount(raceMap());
    // Adding n first keeps the dividend from going negative: target 0 gives n - 1.
    return (n + courseNode - 1) % n;
}

bool Human::isInnerSecond() const {
    const Map* map = raceMap();
    const int current = getPreviousNodeIndex();
    CornerNode* corner = racer::cornerAt(map, current);
    // When there is no corner at the node behind the racer, the one before it is used.
    return (corner != nullptr ? corner : racer::cornerAt(map, current - 1))->isInnerSecond();
}

float Human::getCollisionRadius() const {
    // The node before the target is node 0 exactly when the target is node
    // 1 (targets are node indexes of a course of four nodes or more).
    return courseNode == 1 ? 10.0f : 12.4f;
}
