#pragma once

#include "core/Object.h"

// A boxed signed 64-bit integer for the owning containers.
class Long : public virtual Object {
public:
    long long value;
    explicit Long(long long v)
        : value(v)
    {
    }
};
