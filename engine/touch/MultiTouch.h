#pragma once

#include "core/Object.h"
#include "engine/app/TouchRecord.h"

// A copy of the latest platform record that reached a surface.
class MultiTouch : public virtual Object {
  public:
    void setRecord(const TouchRecord& value) { record = value; }

    TouchRecord record;
};
