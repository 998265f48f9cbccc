/*
 * Sends touches through the bench's manager to recording surfaces and checks which components hear
 * of them, in what order, and what the manager keeps between frames. A test first paints its
 * registrations so that a touch has something to hit, then records the touch, and bench.frame
 * delivers it before painting again. Reading kinds() or idKinds() also empties that surface's log,
 * so each check sees only what came since the last read.
 */
#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/app/Main.h"
#include "engine/touch/TouchBench.h"

namespace enginetest {
namespace {

class SurfaceListTest : public EngineTest {
  protected:
    TouchBench bench;
};

TEST_F(SurfaceListTest, PrecedenceDecidesWhichComponentGetsTheTouch) {
    RecordingSurface* first = bench.addSurface();
    RecordingSurface* last = bench.addSurface();
    struct Case {
        int firstFlags; // -1: no option
        int lastFlags;
        const char* firstSees;
        const char* lastSees;
    };
    const Case cases[] = {
        {-1, -1, "", "2 13 0"},         // same mode: the later surface first
        {0x08, -1, "2 13 0", ""},       // mode 3 on the first surface beats mode 1 on the last
        {-1, 0x02, "2 13 0", ""},       // a background is tried last
        {-1, 0x01, "2 13 0", "2 13 0"}, // pass-through lets the touch on
    };
    for (const Case& c : cases) {
        // Makes a new option at each registration, because registering a pool entry again deletes
        // the option it held; one shared object would be used after its deletion.
        auto option = [](int flags) { return flags < 0 ? nullptr : TouchOption::create(flags); };
        auto registrations = [&] {
            first->addComponent(1, 0, 0, 100, 100, 0, option(c.firstFlags));
            last->addComponent(2, 0, 0, 100, 100, 0, option(c.lastFlags));
        };
        bench.paint(registrations);
        bench.touch(0, 50, 50);
        bench.frame(registrations);
        EXPECT_EQ(first->kinds(), c.firstSees) << c.firstFlags << "/" << c.lastFlags;
        EXPECT_EQ(last->kinds(), c.lastSees) << c.firstFlags << "/" << c.lastFlags;
        // Lifts the finger and reads both logs without checking them, so that neither the press
        // nor its release events reach the next case.
        bench.touch(1, 50, 50);
        bench.frame(registrations);
        first->kinds();
        last->kinds();
    }
}

// Component 3 is registered last but is a background, so it is tried after the others; of 1 and 2
// the later one wins.
TEST_F(SurfaceListTest, WithinASurfaceTheLaterRegistrationComesFirst) {
    RecordingSurface* s = bench.addSurface();
    auto registrations = [&] {
        s->addComponent(1, 0, 0, 100, 100, 0, nullptr);
        s->addComponent(2, 0, 0, 100, 100, 0, nullptr);
        s->addComponent(3, 0, 0, 100, 100, 0, TouchOption::create(0x02));
    };
    bench.paint(registrations);
    bench.touch(0, 50, 50);
    bench.frame(registrations);
    EXPECT_EQ(s->idKinds(), "2:2 2:13 2:0");
}

TEST_F(SurfaceListTest, AHeldComponentKeepsItsHoldWhenTheSortMovesItsPoolEntry) {
    RecordingSurface* s = bench.addSurface();
    // A mode-3 component registered before the pressed one: the sort moves
    // it behind, so the next paint registers each in the other's pool entry.
    auto registrations = [&] {
        s->addComponent(2, 60, 0, 50, 50, 0, TouchOption::create(0x08));
        s->addComponent(1, 0, 0, 50, 50, 0, nullptr);
    };
    bench.paint(registrations);
    // At x 20 the touch is on component 1 (0 to 50) and clear of component 2, which starts at 60.
    bench.touch(0, 20, 20);
    bench.frame(registrations);
    EXPECT_EQ(s->idKinds(), "1:2 1:13 1:0");
    bench.frame(registrations);
    EXPECT_EQ(s->idKinds(), "1:13") << "no new record: the hold stays on the held component";
}

TEST_F(SurfaceListTest, ProcessingWithoutComponentsStillDropsAndDelivers) {
    RecordingSurface* a = bench.addSurface();
    RecordingSurface* b = bench.addSurface();
    std::vector<std::string> order;
    a->onEvent = [&](TouchEvent&) { order.push_back("a"); };
    b->onEvent = [&](TouchEvent&) { order.push_back("b"); };
    auto registrations = [&] {
        a->addComponent(1, 0, 0, 100, 100, 0, TouchOption::create(0x01));
        b->addComponent(2, 0, 0, 100, 100, 0, TouchOption::create(0x01));
    };
    bench.paint(registrations);
    bench.touch(0, 50, 50);
    // The empty braces register nothing, but the touch is still matched against the components
    // painted before. The drops follow one frame later.
    bench.frame({});
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b", "b", "a", "a", "a"}))
        << "finished last surface first";
    // Empties only the order list. The surfaces' own logs go on, so the checks below cover both
    // frames.
    order.clear();
    bench.frame({});
    EXPECT_EQ(a->idKinds(), "1:2 1:13 1:0 1:10 1:10");
    EXPECT_EQ(b->idKinds(), "2:2 2:13 2:0 2:10 2:10");
}

TEST_F(SurfaceListTest, TheGatheringArrayOnlyGrows) {
    RecordingSurface* s = bench.addSurface();
    auto some = [&](int n) {
        // The count is captured by value, since the parameter is gone by the time the returned
        // lambda runs.
        return [&, n] {
            for (int i = 0; i < n; ++i)
                s->addComponent(i, 0, 0, 1, 1, 0, nullptr);
        };
    };
    bench.paint(some(12));
    bench.frame(some(3));
    EXPECT_EQ(bench.manager->getCollectedLength(), 12);
    // This frame gathers the 3 components painted above, yet the length stays at the 12 reached
    // earlier.
    bench.frame({});
    EXPECT_EQ(bench.manager->getCollectedLength(), 12);
}

TEST_F(SurfaceListTest, TheOrientationIsFollowedOnlyWhileRotatingAutomatically) {
    Main::getInstance();
    facts->setOrientation(3);
    bench.manager->trackOrientation();
    EXPECT_EQ(bench.manager->getLastOrientation(), 1);
    IApplication::setFixedOrientation(-1);
    bench.manager->trackOrientation(true);
    EXPECT_EQ(bench.manager->getLastOrientation(), 3);
}

} // namespace
} // namespace enginetest
