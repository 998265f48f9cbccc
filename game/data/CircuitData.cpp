/*
 * Holds a circuit's record, the player's progress on it and the lap estimate. The estimate
 * compares the summed rival averages with the car's summed values as a percentage, bends that
 * through lapCurve and multiplies by 700 ms per point. It draws a random factor, so equal inputs
 * can give different laps.
 */
#include "game/data/CircuitData.h"

#include "game/data/AppData.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <string>

namespace {

// The rivals' strength against the car, as a percentage, turned into the
// lap's share of 70 seconds.
long long lapCurve(long long r)
{
    // Ratios far from even are damped: 300 becomes 250, 60 becomes 75 - 15 / 3 = 70, and 0 still
    // gives 50 - 12 = 38.
    if (r > 200) {
        return 200 + (r - 200) / 2;
    }
    if (r >= 100) {
        return r;
    }
    if (r >= 75) {
        return 100 - (100 - r) / 2;
    }
    if (r >= 50) {
        return 75 - (75 - r) / 3;
    }
    return 50 - (50 - r) / 4;
}

} // namespace

CircuitData::CircuitData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    id = c.integer(0);
    name = c.text(1);
    subName = c.text(2);
    sound = c.integer(3);
    icon = c.integer(4);
    mapNumber = c.integer(5);
    surface = c.integer(6);
    tileChip = c.integer(7);
    scene = c.integer(8);
    sceneTrack = c.integer(9);
    sceneFrame = c.integer(10);
    text11 = c.text(11);
    text12 = c.text(12);
    flags = c.integer(13);
}

void CircuitData::setState(int s)
{
    state = s;
    if (s == 1) {
        isNew = true;
    }
}

void CircuitData::reset()
{
    // Cleared before the state is set, because setState(1) raises the marker again for a circuit
    // with flag 1.
    isNew = false;
    bestPlace = -1;
    bestLap = -1;
    setState(0);
    if (hasFlag(1)) {
        setState(1);
    }
}

String CircuitData::getMapName() const
{
    return String("course" + std::string(mapNumber >= 0 && mapNumber < 10 ? "0" : "") + std::to_string(mapNumber));
}

int CircuitData::estimateLapTime(EntryData* entry, int team, int speed, int acceleration, int cornering)
{
    const size_t n = std::min<size_t>(entry->rivals.size(), 3);
    long long speeds = 0;
    long long accelerations = 0;
    long long cornerings = 0;
    for (size_t i = 0; i < n; ++i) {
        speeds += valueAt(entry->rivals[i], 3);
        accelerations += valueAt(entry->rivals[i], 4);
        cornerings += valueAt(entry->rivals[i], 5);
    }
    const long long factor = team == 0 ? 80 + AppData::random(30) : 90 + AppData::random(40);
    // The cast widens the sum before it can overflow, and the floor of 1 keeps the division below
    // valid for a car with no values.
    const long long c = std::max((static_cast<long long>(speed) + acceleration + cornering) * factor / 100, 1LL);
    // The tables refuse entries without rivals; none would count as even.
    if (n == 0) {
        return 70000;
    }
    const long long count = static_cast<long long>(n);
    // Each average is truncated on its own before the sum. Averages totalling 450 against c = 300
    // give r = 150, hence a lap of 105,000 ms.
    const long long r = (speeds / count + accelerations / count + cornerings / count) * 100 / c;
    const long long lap = 700 * lapCurve(r);
    return static_cast<int>(std::clamp(lap, 0LL, static_cast<long long>(LONGEST_LAP)));
}

int CircuitData::estimateLapTime(EntryData* entry, int team, Car* car, bool withParts)
{
    return estimateLapTime(entry, team, car->getParam(0, withParts), car->getParam(1, withParts),
        car->getParam(2, withParts));
}

void CircuitData::save(OutputStream* out)
{
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
    saveblock::writeInt16(out, bestPlace);
    // Written as 32 bits because a lap such as 70,000 ms would not fit in 16.
    writeInt(out, bestLap);
}

void CircuitData::load(InputStream* in)
{
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
    bestPlace = saveblock::readInt16(in);
    bestLap = saveblock::readInt32(in);
}
