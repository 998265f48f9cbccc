#pragma once

#include "core/Object.h"

// A node of a circuit's course ring: straights and corners alternate, and a
// ring of checkpoints runs beside them, one per node. The racers read a node
// through its own class once isCorner has told them which it is.
class CourseNode : public virtual Object {
  public:
    virtual bool isCorner() const { return false; }
};
