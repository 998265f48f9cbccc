#pragma once

#include "core/Object.h"

#include <vector>

class Runnable;

// The scheduler of Runnable steps. Nothing runs concurrently: once per frame
// the form manager calls run() on the singleton, which steps the last queued
// Runnable again and again while each single step takes less than the budget.
// The list holds no owner links: a Runnable stays alive while it is listed.
class Thread : public virtual Object {
public:
    // Creates the singleton on first use and registers it in instancePool.
    static Thread* getInstance();
    // Milliseconds one step may take before the turn ends; 50 once a Thread
    // has been constructed.
    static long long stepBudget;

    Thread();
    ~Thread() override;

    // Appends r unless it is null or already listed.
    void add(Runnable* r);
    bool contains(Runnable* r) const;
    // One turn with stepBudget.
    bool run();
    // One turn: false when the list was empty or the Runnable finished, true
    // when it stays queued.
    bool run(long long budget);
    // Does nothing.
    static void yield() {}

private:
    friend class Runnable;
    static Thread* instance;
    void remove(Runnable* r);

    std::vector<Runnable*> runnables;
};
