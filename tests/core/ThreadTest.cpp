#include "core/GlobalObjects.h"
#include "core/Runnable.h"
#include "core/SystemTime.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A test clock that only moves when a step says so.
long long fakeNow = 1000000;

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setClock([] { return fakeNow; });
    }
    void TearDown() override { setClock({}); }
};

// Finishes on its n-th call.
class Counter : public Runnable {
public:
    Counter(std::vector<int>& log, int id, int finishOn, long long stepMillis = 10)
        : log(log)
        , id(id)
        , finishOn(finishOn)
        , stepMillis(stepMillis)
    {
    }
    int run() override
    {
        log.push_back(id);
        fakeNow += stepMillis;
        if (onStep) {
            onStep(*this);
        }
        return ++calls >= finishOn ? 1 : 0;
    }

    std::vector<int>& log;
    int id;
    int finishOn;
    long long stepMillis;
    int calls = 0;
    std::function<void(Counter&)> onStep;
};

} // namespace

TEST_F(ThreadTest, EmptyListAndAdding)
{
    Thread thread;
    EXPECT_EQ(Thread::stepBudget, 50);
    EXPECT_FALSE(thread.run());
    std::vector<int> log;
    Counter a(log, 1, 100);
    thread.add(&a);
    thread.add(&a);
    thread.add(nullptr);
    EXPECT_TRUE(thread.contains(&a));
    a.onStep = [](Counter& c) { c.yieldRequested = true; };
    EXPECT_TRUE(thread.run());
    EXPECT_EQ(log, std::vector<int>({1})); // listed once, stepped once
}

TEST_F(ThreadTest, NewestRunsFirstAndAloneUntilItFinishes)
{
    Thread thread;
    std::vector<int> log;
    Counter a(log, 1, 1);
    Counter b(log, 2, 3, 20);
    thread.add(&a);
    thread.add(&b);
    EXPECT_FALSE(thread.run(50)); // b: 20, 20, then finishes on its third step
    EXPECT_EQ(log, std::vector<int>({2, 2, 2}));
    EXPECT_FALSE(thread.contains(&b));
    EXPECT_TRUE(thread.contains(&a));
    EXPECT_FALSE(thread.run(50));
    EXPECT_EQ(log, std::vector<int>({2, 2, 2, 1}));
    EXPECT_FALSE(thread.run(50));
}

TEST_F(ThreadTest, TheBudgetBoundsEachStep)
{
    Thread thread;
    std::vector<int> log;
    Counter slow(log, 1, 100, 50);
    thread.add(&slow);
    EXPECT_TRUE(thread.run(50));
    EXPECT_EQ(log.size(), 1u); // a 50 ms step ends the turn
    Counter quick(log, 2, 4, 49);
    thread.add(&quick);
    EXPECT_FALSE(thread.run(50));
    EXPECT_EQ(log, std::vector<int>({1, 2, 2, 2, 2})); // 49 ms steps keep going
}

TEST_F(ThreadTest, YieldEndsTheTurnAndFinishingKeepsTheFlag)
{
    Thread thread;
    std::vector<int> log;
    Counter r(log, 1, 2);
    r.onStep = [](Counter& c) { c.yieldRequested = true; };
    thread.add(&r);
    EXPECT_TRUE(thread.run(50));
    EXPECT_FALSE(r.yieldRequested);
    EXPECT_FALSE(thread.run(50));
    EXPECT_TRUE(r.yieldRequested); // the finishing step's flag is left as it was
    EXPECT_FALSE(thread.contains(&r));
}

TEST_F(ThreadTest, SingletonAndDestroyedRunnables)
{
    std::vector<int> log;
    Thread* thread = Thread::getInstance();
    EXPECT_EQ(Thread::getInstance(), thread);
    EXPECT_EQ(thread->getOwner(), &instancePool);
    {
        Counter gone(log, 1, 100);
        thread->add(&gone);
        EXPECT_TRUE(thread->contains(&gone));
    }
    EXPECT_FALSE(thread->run()); // the destroyed Runnable left the list
    EXPECT_TRUE(log.empty());

    // A step that destroys its own Runnable ends the turn without touching it.
    struct SelfDeleting : Runnable {
        int run() override
        {
            delete this;
            return 0;
        }
    };
    thread->add(new SelfDeleting());
    EXPECT_FALSE(thread->run());

    instancePool.removeAllElements(); // the end of the run
    Counter late(log, 3, 1);
    // Destroying a Runnable now neither touches nor creates the scheduler.
}
