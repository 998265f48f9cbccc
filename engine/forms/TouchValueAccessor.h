#pragma once

#include "core/Object.h"

// The values of a form that touch buttons show and change, by integer key.
class TouchValueAccessor : public virtual Object {
  public:
    virtual int getValue(int /*key*/) { return 0; }
    virtual void setValue(int /*key*/, int /*value*/) {}
    ~TouchValueAccessor() override = default;
};
