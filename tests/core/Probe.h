#pragma once

#include "core/Object.h"

#include <vector>

// A counting object: records how many are alive and the order of deletion.
struct ProbeLog {
    int alive = 0;
    std::vector<int> deleted;
};

class Probe : public virtual Object {
public:
    Probe(ProbeLog& log, int id)
        : log(log)
        , id(id)
    {
        ++log.alive;
    }
    ~Probe() override
    {
        --log.alive;
        log.deleted.push_back(id);
    }

    ProbeLog& log;
    int id;
};

// A plain holder that takes part in owner lists.
class Holder : public virtual Object {};

inline std::vector<Object*> ownersOf(const Object& o)
{
    return std::vector<Object*>(o.getOwners().begin(), o.getOwners().end());
}
