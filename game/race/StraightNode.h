#pragma once

#include "core/Vector3D.h"
#include "game/race/CourseNode.h"

#include <array>

// A straight of the course: its pieces of the two edge polylines (ground
// points, start then end), its direction sector, the distance between the
// edges and its length.
class StraightNode : public virtual CourseNode {
  public:
    bool isCorner() const override { return false; }

    // The first edge's direction sector; -1 until built.
    int sector = -1;
    std::array<Vector3D, 2> firstEdge;
    std::array<Vector3D, 2> secondEdge;
    // Measured from the middle of the first edge to the second.
    int width = 0;
    // The shorter of the two edge pieces.
    int length = 0;
    // Unit vector across the straight, from the first edge toward the second
    // (the other way on a mirrored map).
    Vector3D normal;
};
