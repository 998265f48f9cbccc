/*
 * Keeps the race results and the running team table of one participation. addRace() fills the next
 * slot, adds the race's points to the rows and sorts them with ranksBelow(), which counts places
 * over the stored races to split ties. write() and read() share one byte layout, so they must
 * change together.
 */
#include "game/data/EntryRecord.h"

#include "game/data/BaseData.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <utility>

void EntryRecord::clear()
{
    raceSlots = Ary<RaceRecord>();
    teamRows.clear();
    racesRun = 0;
}

RaceRecord* EntryRecord::get(int i)
{
    // Slots from racesRun on exist but hold empty records, hence the count test.
    return i < racesRun ? raceSlots.get(i) : nullptr;
}

void EntryRecord::addRace(RaceRecord* race)
{
    // Comes first, so that a refused race leaves the count and the points untouched.
    raceSlots.set(racesRun, race);
    // Raised before the sort because countPlace() looks only at races below racesRun, and ties
    // must take the new race into account.
    racesRun += 1;
    for (std::vector<int>& row : teamRows) {
        if (const std::vector<int>* result = race->getTeamRow(row[0])) {
            row[1] += BaseData::valueAt(*result, 1);
        }
    }
    const int n = static_cast<int>(teamRows.size());
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = n - 2; j >= i; --j) {
            if (ranksBelow(teamRows[static_cast<size_t>(j)], teamRows[static_cast<size_t>(j + 1)])) {
                std::swap(teamRows[static_cast<size_t>(j)], teamRows[static_cast<size_t>(j + 1)]);
            }
        }
    }
}

bool EntryRecord::ranksBelow(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a[1] != b[1]) {
        return a[1] < b[1];
    }
    if (a[0] == 0 || b[0] == 0) {
        return b[0] == 0 && a[0] != 0;
    }
    const int n = static_cast<int>(teamRows.size());
    // With 13 points each, a team at indices 0 and 9 beats one at 1 and 6, having the only index
    // 0.
    for (int k = 0; k < n; ++k) {
        const int ca = countPlace(a[0], k);
        const int cb = countPlace(b[0], k);
        if (ca != cb) {
            return ca < cb;
        }
    }
    return a[0] < b[0];
}

int EntryRecord::countPlace(int team, int place)
{
    int count = 0;
    for (int i = 0; i < racesRun; ++i) {
        RaceRecord* race = raceSlots.get(i);
        if (race != nullptr && race->indexOfTeam(team) == place) {
            ++count;
        }
    }
    return count;
}

void EntryRecord::write(OutputStream* out)
{
    writeByte(out, raceSlots.length);
    // Written for a null slot, so that the number of records matches the slot count.
    RaceRecord empty;
    for (RaceRecord* race : raceSlots.data) {
        (race != nullptr ? race : &empty)->write(out);
    }
    writeByte(out, static_cast<int>(teamRows.size()));
    for (const std::vector<int>& row : teamRows) {
        writeByte(out, row[0]);
        writeByte(out, row[1]);
    }
    writeByte(out, racesRun);
}

void EntryRecord::read(InputStream* in)
{
    const int n = std::max(saveblock::readInt8(in), 0);
    raceSlots = Ary<RaceRecord>(n);
    for (int i = 0; i < n; ++i) {
        RaceRecord* race = new RaceRecord();
        raceSlots.set(i, race);
        race->read(in);
    }
    teamRows.assign(static_cast<size_t>(std::max(saveblock::readInt8(in), 0)), std::vector<int>(2, 0));
    for (std::vector<int>& row : teamRows) {
        row[0] = saveblock::readInt8(in);
        row[1] = saveblock::readInt8(in);
    }
    // Never more races than slots.
    racesRun = std::clamp(saveblock::readInt8(in), 0, n);
}
