#pragma once

#include "core/Object.h"

// A boxed int32 for the owning containers.
class Integer : public virtual Object {
public:
    int value;
    explicit Integer(int v)
        : value(v)
    {
    }
};
