#pragma once

#include "core/Object.h"
#include "engine/app/TouchRecord.h"

// The first touch of one platform record: its action (-1: no record) and
// position in screen pixels.
class MotionEventRecord : public virtual Object {
  public:
    void set(const TouchRecord& record) {
        action = record.actions[0];
        x = record.xPositions[0];
        y = record.yPositions[0];
    }

    int action = -1;
    float x = 0;
    float y = 0;
};
