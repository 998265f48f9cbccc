#pragma once

#include "core/Object.h"

// A cooperative background step: run() does one step per call and returns
// non-zero once all the work is done. A step that wants the scheduler's turn
// to end although time is left sets yieldRequested and returns 0.
class Runnable : public virtual Object {
public:
    bool yieldRequested = false;

    virtual int run() = 0;
    // Takes the Runnable out of the Thread list when the scheduler exists;
    // never creates it.
    ~Runnable() override;
};
