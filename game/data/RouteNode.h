#pragma once

#include "core/Object.h"

#include <vector>

// One step of a racer's planned route: a pass line (a gate point and the
// direction of travel there), the speed and flags that go with it, the arc
// to follow and the lane to move to. The racer's route owns its nodes.
class RouteNode : public virtual Object {
public:
    // Flags: the steering node (its countdown runs, re-planning at 0), a
    // speed cap, advance the target when passed, follow the arc, turn to a
    // fixed heading, re-plan at a hit, move to the node's lane, a braking
    // point.
    static constexpr int ROUTE_STEER = 1;
    static constexpr int ROUTE_SPEED_CAP = 2;
    static constexpr int ROUTE_ADVANCE = 4;
    static constexpr int ROUTE_ARC = 8;
    static constexpr int ROUTE_HEADING = 16;
    static constexpr int ROUTE_REPLAN_ON_HIT = 32;
    static constexpr int ROUTE_LANE = 64;
    static constexpr int ROUTE_BRAKE = 128;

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
