#pragma once

#include "core/Vector3D.h"
#include "game/race/CourseNode.h"

class Map;

// A corner of the course between two straights: the sectors in and out, the
// turn in 45-degree steps (positive clockwise on the screen), its two points
// on the edge polylines, the racing line's lanes (percent of the width from
// the corner's inner edge) and the arc the racers follow.
class CornerNode : public virtual CourseNode {
  public:
    bool isCorner() const override { return true; }

    // The corner's inside lies on the second edge: the turn is negative on a
    // map that is not mirrored, or positive on one that is. The first form
    // reads the game state's current map (none: not mirrored).
    bool isInnerSecond() const;
    bool isInnerSecond(const Map& map) const;

    int entrySector = 0;
    int exitSector = 0;
    // Unit vector along the sum of the entry and exit sector vectors.
    Vector3D bisector;
    // exitSector - entrySector brought into -3..4.
    int turn = 0;
    Vector3D firstPoint;
    Vector3D secondPoint;
    int entryLane = 85;
    int apexLane = 10;
    int exitLane = 85;
    float arcCentreX = 0;
    float arcCentreZ = 0;
    float arcRadius = 0;
};
