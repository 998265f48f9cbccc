#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "game/data/RaceRecord.h"

#include <vector>

class InputStream;
class OutputStream;

// One participation of the player's team in an entry: a race slot per race
// row (an empty record until its race is added) and the standings of every
// team of the entry, rows {team, points} in standings order.
class EntryRecord : public virtual Object {
public:
    Ary<RaceRecord> raceSlots;
    std::vector<std::vector<int>> teamRows;
    int racesRun = 0;

    EntryRecord() { clear(); }

    void clear();
    // The race i once it has been run, else null.
    RaceRecord* get(int i);
    // Stores the race in the next slot, adds its points and sorts the
    // standings: more points first, then the player's team, then more
    // races at each points-table index in turn, then the higher team index.
    void addRace(RaceRecord* race);
    // Races run in which the team stood at index place of the points table.
    int countPlace(int team, int place);

    void write(OutputStream* out);
    void read(InputStream* in);

private:
    bool ranksBelow(const std::vector<int>& a, const std::vector<int>& b);
};
