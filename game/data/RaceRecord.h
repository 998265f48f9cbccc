#pragma once

#include "core/Object.h"

#include <vector>

class InputStream;
class OutputStream;

// The result of one race of an entry. pointsRows: {team, points, place} per
// team of the standings, by points (equal points keep the standings order);
// the place is the finishing index of the team's best car, -1 when it did
// not finish or did not race. finishRows: {team, driver, time} per car in
// finishing order; 2147483647 is the time of a car that did not finish.
class RaceRecord : public virtual Object {
public:
    static constexpr int DID_NOT_FINISH = 2147483647;

    std::vector<std::vector<int>> pointsRows;
    std::vector<std::vector<int>> finishRows;

    RaceRecord() = default;

    // Index of the team's row in pointsRows; -1 none.
    int indexOfTeam(int team) const;
    std::vector<int>* getTeamRow(int team);
    // Index of the team's first finish row with a time; -1 when it has none.
    int finishingPlace(int team) const;

    // Counts and teams in signed bytes; the places are not stored, and
    // read comes back with them taken from the finish rows.
    void write(OutputStream* out) const;
    void read(InputStream* in);
};
