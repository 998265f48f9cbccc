#pragma once

#include "core/Object.h"

#include <vector>

// One step of a racer's planned route: a pass line (a gate point and the
// direction of travel there), the speed and flags that go with it, the arc
// to follow and the lane to move to. The racer's route owns its nodes.
class RouteNode : public virtual Object {
public:
    // A point (x, z) of the node's pass line.
    float gate[2] = {0, 0};
    // The direction of travel at the gate (x, z), a sector vector.
    float direction[2] = {0, 0};
    // Speed cap or braking target.
    float speed = 0;
    int flags = 0;
    float radius = 0;
    // Empty, or the arc centre (x, z).
    std::vector<float> centre;
    // +1, or -1 for a corner of negative turn.
    int turnSign = 0;
    // Heading in degrees to turn to.
    float heading = 0;
    // Frames until re-planning; 0 for none.
    int countdown = 0;
    // Empty, or another pass point (x, z).
    std::vector<float> earlyGate;
    // Lane percent to move to.
    float lane = 0;

    bool hasFlag(int mask) const { return (flags & mask) != 0; }
};
