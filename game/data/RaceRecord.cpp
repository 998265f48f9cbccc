/*
 * Finds teams in a race result and writes that result to a save and back. A team's place is not
 * saved; read works it out again from the finish rows through finishingPlace. The lookups return
 * the first match, or -1 or null when there is none.
 */
#include "game/data/RaceRecord.h"

#include "game/data/BaseData.h"
#include "game/data/SaveBlock.h"

#include <algorithm>

int RaceRecord::indexOfTeam(int team) const
{
    for (size_t i = 0; i < pointsRows.size(); ++i) {
        if (BaseData::valueAt(pointsRows[i], 0) == team) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<int>* RaceRecord::getTeamRow(int team)
{
    const int i = indexOfTeam(team);
    // Points into pointsRows, so a later read makes it invalid.
    return i < 0 ? nullptr : &pointsRows[static_cast<size_t>(i)];
}

int RaceRecord::finishingPlace(int team) const
{
    for (size_t i = 0; i < finishRows.size(); ++i) {
        const std::vector<int>& row = finishRows[i];
        if (BaseData::valueAt(row, 0) == team && BaseData::valueAt(row, 2) != DID_NOT_FINISH) {
            // The index counts cars, not teams: with finishers of teams 4, 4 and 2, team 2 gets
            // place 2.
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RaceRecord::write(OutputStream* out) const
{
    writeByte(out, static_cast<int>(pointsRows.size()));
    for (const std::vector<int>& row : pointsRows) {
        writeByte(out, BaseData::valueAt(row, 0));
        writeByte(out, BaseData::valueAt(row, 1));
    }
    writeByte(out, static_cast<int>(finishRows.size()));
    for (const std::vector<int>& row : finishRows) {
        writeByte(out, BaseData::valueAt(row, 0));
        writeByte(out, BaseData::valueAt(row, 1));
        writeInt(out, BaseData::valueAt(row, 2));
    }
}

void RaceRecord::read(InputStream* in)
{
    // A negative count becomes 0, since the cast would make it huge. The third value is filled in
    // last.
    pointsRows.assign(static_cast<size_t>(std::max(saveblock::readInt8(in), 0)), std::vector<int>(3, 0));
    for (std::vector<int>& row : pointsRows) {
        row[0] = saveblock::readInt8(in);
        row[1] = saveblock::readInt8(in);
    }
    finishRows.assign(static_cast<size_t>(std::max(saveblock::readInt8(in), 0)), std::vector<int>(3, 0));
    for (std::vector<int>& row : finishRows) {
        row[0] = saveblock::readInt8(in);
        row[1] = saveblock::readInt8(in);
        row[2] = saveblock::readInt32(in);
    }
    // The places are not stored: each team's comes back from its cars.
    for (std::vector<int>& row : pointsRows) {
        // Must run after the finish rows are loaded, as finishingPlace searches them.
        row[2] = finishingPlace(row[0]);
    }
}
