#pragma once

#include "game/data/BaseData.h"

class Car;
class EntryData;
class InputStream;
class OutputStream;

// One record of "circuits.txt": a race track; its id is column 0 and the
// table is in id order. Its surface (0 on-road, 1 off-road, 2 icy road)
// selects which of a car's road parameters counts here.
class CircuitData : public virtual BaseData {
public:
    // The longest estimate: one below the time of a car that did not finish.
    static constexpr int LONGEST_LAP = 2147483646;

    String name;
    String subName;
    // -1 none.
    int sound = 0;
    int icon = 0;
    int mapNumber = 0;
    int surface = 0;
    int tileChip = 0;
    int scene = 0;
    int sceneTrack = 0;
    int sceneFrame = 0;
    String text11;
    String text12;

    int state = 0;
    bool isNew = false;
    // The player's best finishing place here, 0-based; -1 none.
    int bestPlace = -1;
    // The player's best lap here in milliseconds; -1 none.
    int bestLap = -1;

    CircuitData(int lineIndex, String* line);

    // Sets the new marker on every step to 1.
    void setState(int s);
    void reset();
    // "course" and the map number, two digits at least.
    String getMapName() const;
    // A lap in milliseconds for a car of team (0 the player's) with these
    // values against the first three rival rows of entry: 70,000 when it
    // matches their average, longer the stronger they are.
    int estimateLapTime(EntryData* entry, int team, int speed, int acceleration, int cornering);
    int estimateLapTime(EntryData* entry, int team, Car* car, bool withParts);

    void save(OutputStream* out);
    void load(InputStream* in);
};
