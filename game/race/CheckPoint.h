#pragma once

#include "core/Vector3D.h"
#include "game/race/CourseNode.h"

// The end of one stretch of the course, one per course node: a straight's
// checkpoint ends at the inner point of the corner after it, a corner's sits
// on that point. Lengths and distances measure a racer's progress.
class CheckPoint : public virtual CourseNode {
  public:
    bool isInCorner() const { return cornerPoint != nullptr; }

    // A corner's checkpoint: the corner's inner point (owned by the corner,
    // which the same map holds); null for a straight's.
    const Vector3D* cornerPoint = nullptr;
    // Corner checkpoints: the normals of the straights before and after,
    // pointing away from the corner's inside, and as the straights hold them.
    Vector3D outNormalBefore;
    Vector3D outNormalAfter;
    // Degrees from outNormalBefore to outNormalAfter, above -180 and up to 180.
    float turnAngle = 0;
    Vector3D normalBefore;
    Vector3D normalAfter;
    // The stretch the checkpoint closes and the course distance at its start.
    float length = 0;
    float distance = 0;
    // Where the stretch ends.
    Vector3D point;
    // A sum of sector vectors for the direction at the checkpoint.
    Vector3D passDirection;
    // A straight's sector; 0 for a corner's.
    int sector = 0;
};
