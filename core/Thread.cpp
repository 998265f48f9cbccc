/*
 * Steps queued Runnables cooperatively, one per turn, the most recently added first. The queue
 * holds plain pointers, so a Runnable's destructor takes it out of the list.
 */
#include "core/Thread.h"

#include "core/GlobalObjects.h"
#include "core/Runnable.h"
#include "core/SystemTime.h"

#include <algorithm>

Thread* Thread::instance = nullptr;
long long Thread::stepBudget = 0;

Runnable::~Runnable()
{
    if (Thread::instance != nullptr) {
        Thread::instance->remove(this);
    }
}

Thread* Thread::getInstance()
{
    if (instance == nullptr) {
        instance = new Thread();
        instancePool.addElement(instance);
    }
    return instance;
}

Thread::Thread()
{
    stepBudget = 50;
}

Thread::~Thread()
{
    // Cleared so that Runnables destroyed later do not reach into a dead list.
    if (instance == this) {
        instance = nullptr;
    }
}

void Thread::add(Runnable* r)
{
    if (r == nullptr || contains(r)) {
        return;
    }
    runnables.push_back(r);
}

bool Thread::contains(Runnable* r) const
{
    return std::find(runnables.begin(), runnables.end(), r) != runnables.end();
}

void Thread::remove(Runnable* r)
{
    runnables.erase(std::remove(runnables.begin(), runnables.end(), r), runnables.end());
}

bool Thread::run()
{
    return run(stepBudget);
}

bool Thread::run(long long budget)
{
    if (runnables.empty()) {
        return false;
    }
    // Fixed for the whole turn: a Runnable added during a step waits for a later turn.
    Runnable* r = runnables.back();
    for (;;) {
        const long long start = currentTimeMillis();
        const int finished = r->run();
        // Must come before r is used again, since the step may have deleted it; contains compares
        // the pointer without following it.
        if (!contains(r)) {
            return false; // destroyed or taken out during its own step
        }
        if (finished != 0) {
            remove(r);
            return false;
        }
        if (r->yieldRequested) {
            r->yieldRequested = false;
            return true;
        }
        if (currentTimeMillis() - start >= budget) {
            return true;
        }
    }
}
