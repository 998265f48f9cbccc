/*
 * Follows touches on a surface from press to lift and checks the kinds, positions and values of
 * the events, then how the component pool and the options behave. A frame collects first and
 * paints afterwards: the recorded touches are matched against the components of the previous
 * paint, and the new paint serves the next frame. That is why the tests paint once before the
 * first touch and why events appear only after a frame. Logs are emptied by reading kinds() or
 * idKinds(), or by clearing events directly.
 */
#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/touch/TouchBench.h"

namespace enginetest {
namespace {

constexpr int kBegan = 0, kEnded = 1, kCancelled = 2, kMoved = 3;

class SurfaceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface = bench.addSurface();
    }
    // C: id 1 at (10, 10, 50, 50), registered every frame.
    void paintC(TouchOption* option = nullptr) {
        bench.paint([&] { surface->addComponent(1, 10, 10, 50, 50, 0, option); });
    }
    // Collecting has to come before painting, so that touches meet the component as it was last
    // painted. The option must be a new one on each call, because painting C again deletes the
    // option its entry held.
    void frameC(TouchOption* option = nullptr) {
        bench.manager->collectComponents();
        paintC(option);
    }

    TouchBench bench;
    RecordingSurface* surface = nullptr;
};

TEST_F(SurfaceTest, TapsGiveTheirEventSequences) {
    paintC();
    bench.touch(kBegan, 20, 20);
    frameC();
    EXPECT_EQ(surface->kinds(), "2 13 0") << "the hold comes right after the first active event";
    frameC();
    EXPECT_EQ(surface->kinds(), "13");
    bench.touch(kEnded, 20, 20);
    frameC();
    EXPECT_EQ(surface->kinds(), "5 1 3 6");
    frameC();
    EXPECT_EQ(surface->kinds(), "");

    // Both records arrive before one collect. The press and the release are both reported, but
    // without a 13, as the finger is no longer down when the frame ends.
    bench.touch(kBegan, 30, 30);
    bench.touch(kEnded, 30, 30);
    frameC();
    EXPECT_EQ(surface->kinds(), "2 0 5 1 3 6") << "down and up in one frame: entered first";

    bench.touch(kBegan, 30, 30);
    frameC();
    surface->kinds();
    // Two cancels are recorded, the first of them outside C, and together they give a single
    // release.
    bench.touch(kCancelled, 0, 0);
    bench.touch(kCancelled, 30, 30);
    frameC();
    EXPECT_EQ(surface->kinds(), "5 1 3 6") << "a cancelled press is released like a lift";
}

TEST_F(SurfaceTest, MovesDragLeaveAndSlide) {
    paintC();
    bench.touch(kBegan, 20, 20);
    bench.touch(kMoved, 25, 22);
    frameC();
    EXPECT_EQ(surface->kinds(), "2 13 0 7") << "down and move in one frame";
    // The press was at x 20, but the frame that reported it ended with the finger at 25. The drag
    // therefore counts from 25: 31 - 25 = 6, not 11.
    bench.touch(kMoved, 31, 20);
    frameC();
    ASSERT_EQ(surface->events.size(), 2u);
    EXPECT_EQ(surface->events[0].kind, 7);
    EXPECT_EQ(surface->events[0].valueX, 6) << "from the press point recorded at the latest position";
    EXPECT_EQ(surface->kinds(), "7 13");
    bench.touch(kMoved, 100, 20);
    frameC();
    EXPECT_EQ(surface->kinds(), "3 6") << "off the component";
    bench.touch(kMoved, 30, 30);
    frameC();
    EXPECT_EQ(surface->kinds(), "2 13") << "sliding back on enters, never presses";
    // The finger came back without a new press, so its move is a 4 and not the 7 of a drag. The
    // lift below likewise lacks the 5 and 6 that end a real press.
    bench.touch(kMoved, 32, 30);
    frameC();
    EXPECT_EQ(surface->kinds(), "4 13");
    bench.touch(kEnded, 32, 30);
    frameC();
    EXPECT_EQ(surface->kinds(), "1 3");
}

TEST_F(SurfaceTest, FramesWithoutARecordHoldAtZeroAndVanishedComponentsAreDropped) {
    paintC();
    bench.touch(kBegan, 20, 20);
    frameC();
    surface->events.clear();
    frameC();
    ASSERT_EQ(surface->events.size(), 1u);
    EXPECT_EQ(surface->events[0].kind, 13);
    EXPECT_EQ(surface->events[0].x, 0);
    EXPECT_EQ(surface->events[0].y, 0);
    surface->events.clear();
    // C is still registered from the last paint, so this collect gives one more 13. Only the
    // collect after the empty paint finds C gone and sends the two 10s.
    bench.manager->collectComponents();
    bench.paint({}); // C is not registered any more
    bench.manager->collectComponents();
    ASSERT_EQ(surface->idKinds(), "1:13 1:10 1:10") << "one for the pressed point, one for the held one";
    EXPECT_FALSE(surface->isTouched(1));
}

// The drop events must carry id 1 although the entry already holds id 7 when they are sent.
TEST_F(SurfaceTest, ADroppedComponentIsNamedEvenWhenItsPoolEntryWentToAnother) {
    paintC();
    bench.touch(kBegan, 20, 20);
    frameC();
    surface->events.clear();
    bench.manager->collectComponents();
    // The entry that held C now holds another component.
    bench.paint([&] { surface->addComponent(7, 200, 200, 5, 5, 3, nullptr); });
    bench.manager->collectComponents();
    EXPECT_EQ(surface->idKinds(), "1:13 1:10 1:10");
}

TEST_F(SurfaceTest, SteppedDragsAndGridsCountInSurfaceUnits) {
    paintC(TouchOption::create(10, 0));
    bench.touch(kBegan, 15, 15);
    frameC(TouchOption::create(10, 0));
    surface->events.clear();
    // From 15 to 40 is 25 units, which makes two whole steps. The anchor moves on by those 20 to
    // 35, not to the finger, so the remaining 5 still count: the next move to 20 gives 20 - 35 =
    // -15.
    bench.touch(kMoved, 40, 15);
    frameC(TouchOption::create(10, 0));
    EXPECT_EQ(surface->events.at(0).kind, 8);
    EXPECT_EQ(surface->events.at(0).valueX, 2) << "25 units, steps of 10";
    surface->events.clear();
    bench.touch(kMoved, 20, 15);
    frameC(TouchOption::create(10, 0));
    EXPECT_EQ(surface->events.at(0).kind, 8);
    EXPECT_EQ(surface->events.at(0).valueX, -1) << "the anchor moved by 20: -15 truncates to -1";
    surface->events.clear();

    bench.touch(kEnded, 20, 15);
    frameC();
    surface->events.clear();
    // The grid is 30 units wide with 3 columns, so a column is 10 wide and the indices run from 0
    // to 2. A touch at 55 is still on C but right of the grid, and is held to column 2.
    auto grid = [] { return TouchOption::create(10, 10, 30, 50, 3, 1); };
    paintC(grid());
    bench.touch(kBegan, 15, 15);
    frameC(grid());
    bench.touch(kMoved, 55, 15);
    frameC(grid());
    EXPECT_EQ(surface->events.back().kind, 13);
    // The hold is the last event of the frame, so the cell event is the one before it.
    const auto cell = surface->events[surface->events.size() - 2];
    EXPECT_EQ(cell.kind, 9);
    EXPECT_EQ(cell.valueX, 2) << "beyond the grid's right edge: the last column";
    EXPECT_EQ(cell.valueY, 0);
}

TEST_F(SurfaceTest, ScaledSurfacesConvertFromTheirViewOrigin) {
    surface->setPosition(100, 50);
    surface->setScale(200);
    paintC();
    // The view origin is taken off first and the rest is halved: (219 - 100) / 2 is 59.5, cut to
    // 59, and (70 - 50) / 2 is 10.
    bench.touch(kBegan, 100 + 2 * 59 + 1, 50 + 20);
    frameC();
    EXPECT_EQ(surface->events.at(0).x, 59);
    EXPECT_EQ(surface->events.at(0).y, 10);
    surface->events.clear();
    bench.touch(kEnded, 0, 0);
    frameC();
    surface->events.clear();
    // With scaling off the origin is still subtracted but nothing is halved, so 159 and 60 give
    // the same point, 59 and 10.
    surface->setScaleEnabled(false);
    bench.touch(kBegan, 100 + 59, 50 + 10);
    frameC();
    EXPECT_EQ(surface->kinds(), "2 13 0");
}

TEST_F(SurfaceTest, TheSixthRegistrationGrowsThePoolByFiveKeepingTheFirstFive) {
    // Keeps the pointers handed out before the pool grows; the same objects must be found at the
    // same indices afterwards.
    std::vector<TouchComponent*> first;
    bench.paint([&] {
        for (int i = 0; i < 5; ++i)
            first.push_back(surface->addComponent(i, 0, 0, 1, 1, 0, nullptr));
        EXPECT_EQ(surface->getPoolLength(), 5);
        surface->addComponent(5, 0, 0, 1, 1, 0, nullptr);
    });
    EXPECT_EQ(surface->getPoolLength(), 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(surface->getComponent(i), first[static_cast<size_t>(i)]);
    EXPECT_EQ(surface->getComponentCount(), 6);
    EXPECT_EQ(surface->addComponent(9, 0, 0, 1, 1, 0, nullptr), nullptr) << "outside painting";
    EXPECT_THROW(surface->getComponent(10), std::out_of_range);
}

// An option that counts its deletion.
struct ProbeOption : TouchOption {
    // Enters itself in the list that clearStatics empties, so an option that no component takes
    // over is still deleted.
    explicit ProbeOption(int& deleted) : deleted(deleted) { addStatic(this); }
    ~ProbeOption() override { ++deleted; }
    // Refers to the test's own counter, which must outlive the option. Both probes are gone before
    // the test returns, because the last paint replaces the registered one with a plain option.
    int& deleted;
};

TEST_F(SurfaceTest, ARegisteredOptionLivesUntilItsEntryIsRegisteredAgain) {
    int deleted = 0;
    auto* first = new ProbeOption(deleted);
    first->values = {1, 2};
    bench.paint([&] { surface->addComponent(1, 0, 0, 5, 5, 0, first); });
    ASSERT_EQ(surface->getComponent(0)->option, first) << "kept by the component after the frame";
    EXPECT_EQ(deleted, 0);
    new ProbeOption(deleted);
    clearStatics();
    EXPECT_EQ(deleted, 1) << "an option never registered goes at the end of its frame";
    TouchOption* second = TouchOption::create(8);
    bench.paint([&] { surface->addComponent(1, 0, 0, 5, 5, 0, second); });
    EXPECT_EQ(deleted, 2) << "registering the entry again deleted the first option";
    EXPECT_EQ(surface->getComponent(0)->option, second);
}

// A cell size is a whole number: 2 / 3 and 4 / 5 are both 0, and such a grid is refused with null.
// Refused registrations are not counted, so only the third one shows in the component count.
TEST_F(SurfaceTest, AGridWhoseCellsWouldBeEmptyIsNotRegistered) {
    bench.paint([&] {
        EXPECT_EQ(surface->addComponent(1, 0, 0, 10, 10, 0, TouchOption::create(0, 0, 2, 50, 3, 1)), nullptr)
            << "2 units over 3 columns";
        EXPECT_EQ(surface->addComponent(1, 0, 0, 10, 10, 0, TouchOption::create(0, 0, 50, 4, 1, 5)), nullptr)
            << "4 units over 5 rows";
        EXPECT_NE(surface->addComponent(1, 0, 0, 10, 10, 0, TouchOption::create(0, 0, 2, 4, 1, 1)), nullptr)
            << "one column and one row divide nothing";
    });
    EXPECT_EQ(surface->getComponentCount(), 1);
}

TEST_F(SurfaceTest, PinchesNeedMultiTouchAndBothFingersInside) {
    auto twoFingers = [&](int action, int x0, int x1) {
        TouchRecord r;
        r.add(action, static_cast<float>(x0), 30);
        r.add(action, static_cast<float>(x1), 30);
        bench.record(r);
    };
    for (bool enabled : {false, true}) {
        surface->setMultiTouchEnabled(enabled);
        paintC();
        twoFingers(kBegan, 20, 40);
        // The fingers go from 20 apart to 26 and then to 30, which gives the amounts 6 and 4. The
        // leading 0 belongs to the 11 that opens the pinch.
        twoFingers(kMoved, 18, 44);
        frameC();
        twoFingers(kMoved, 15, 45);
        frameC();
        std::vector<int> amounts;
        std::string kinds;
        for (const auto& e : surface->events) {
            kinds += std::to_string(e.kind) + " ";
            if (e.kind == 11 || e.kind == 12) amounts.push_back(e.amount);
        }
        surface->events.clear();
        if (!enabled) {
            EXPECT_TRUE(amounts.empty()) << kinds;
        } else {
            EXPECT_EQ(kinds, "2 13 0 7 11 12 7 13 12 ") << "after the active events of the frame";
            EXPECT_EQ(amounts, (std::vector<int>{0, 6, 4}));
        }
        // Lifts both fingers and throws the events away, so the pass with multi-touch enabled
        // starts with no press left over.
        twoFingers(kEnded, 15, 45);
        frameC();
        surface->events.clear();
    }
}

} // namespace
} // namespace enginetest
