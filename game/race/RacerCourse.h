#pragma once

#include "core/NumArray.h"
#include "core/Vector3D.h"
#include "game/data/AppData.h"
#include "game/race/Map.h"

// What the racers read of the race in hand: the map, its course nodes, the
// sector vectors and the race's entry and circuit. Everything here looks up
// the game state; nothing is cached, so a test may change any of it between
// two calls.
namespace racer {

inline AppData* app() {
    return AppData::getInstance();
}

// The course map of the race in hand, null outside a race.
inline Map* raceMap() {
    return app()->map;
}

inline int nodeCount(const Map* map) {
    return map->courseNodes.length;
}

// Course node i, the index taken modulo the node count.
inline CourseNode* nodeAt(const Map* map, int i) {
    const int n = nodeCount(map);
    return map->courseNodes.get(((i % n) + n) % n);
}

// The node as a straight or a corner (null when it is not one); the course
// alternates them, so the callers know which one a place holds. The racers
// ask for nodes many times a frame: the class of each node is looked up once
// and kept while the same node stands at that place.
StraightNode* straightAt(const Map* map, int i);
CornerNode* cornerAt(const Map* map, int i);

// The unit ground vector (x, z) of sector s (0..7).
inline float dirX(int s) {
    return AppData::directions[static_cast<size_t>(((s % 8) + 8) % 8)].values[0];
}

inline float dirZ(int s) {
    return AppData::directions[static_cast<size_t>(((s % 8) + 8) % 8)].values[1];
}

// The entry whose race is run (game int 25); null without a game or entry.
inline EntryData* raceEntry() {
    AppData* a = app();
    if (a->gameRecord == nullptr) {
        return nullptr;
    }
    const int index = a->gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX);
    return index >= 0 && index < a->entries.length ? a->entries.get(index) : nullptr;
}

// The road class of the race's circuit: 0 on-road, 1 off-road, 2 icy; 0
// without an entry.
inline int raceSurface() {
    EntryData* e = raceEntry();
    CircuitData* c = e != nullptr ? e->getCurrentCircuit() : nullptr;
    return c != nullptr ? c->surface : 0;
}

// The car-figure list: in a race, the field of racers.
inline Vector<Human>* raceField() {
    AppData* a = app();
    return a->teamHumans.length > Human::CAR_FIGURE ? a->teamHumans.get(Human::CAR_FIGURE) : nullptr;
}

// The side of the line of the chip's shape row (the table's row for the
// chip's type, modulo the rows: two points relative to the chip's isometric
// point) on which the truncated point (x, y) lies, as orientation gives it;
// false for a row without its two points.
bool shapeSide(const MapChip* chip, const std::vector<NumArray<int>>& table, float x, float y, int& side);

// The inner point of corner c: its second point when its inside lies on the
// second edges, else its first.
inline const Vector3D& innerPoint(const CornerNode* c) {
    return c->isInnerSecond() ? c->secondPoint : c->firstPoint;
}

} // namespace racer
