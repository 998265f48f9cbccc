/*
 * Checks the touch value types on their own, with no surface or frame running: mode choice from
 * option flags, the packing of two ints into one key, and what copies and list resets keep.
 * Options made by the factories collect in staticObjects, so the tests that create them end with
 * clearStatics.
 */
#include <gtest/gtest.h>

#include "core/GlobalObjects.h"
#include "core/Probe.h"
#include "engine/EngineFakes.h"
#include "engine/touch/TouchBench.h"

namespace enginetest {
namespace {

class TouchModelTest : public EngineTest {};

TEST_F(TouchModelTest, TheTouchModeComesFromThePrecedenceFlags) {
    struct Case {
        int flags;
        int mode;
    };
    // Bit 8 wins over 4, and 4 over 2: 0x0E holds all three and expects 3, 0x06 expects 2, 0x02
    // alone 0. Flags with none of them, such as 0x30, expect 1.
    const Case cases[] = {{0x0E, 3}, {0x06, 2}, {0x01, 1}, {0x02, 0}, {0x00, 1}, {0x18, 3}, {0x30, 1}};
    for (const Case& c : cases) {
        TouchComponent component;
        component.takeOption(TouchOption::create(c.flags));
        EXPECT_EQ(component.getTouchMode(), c.mode) << std::hex << c.flags;
        EXPECT_EQ(component.hasOption(c.flags), c.flags != 0);
    }
    TouchComponent bare;
    EXPECT_EQ(bare.getTouchMode(), 1) << "no option";
    EXPECT_FALSE(bare.hasOption(-1));
    clearStatics();
}

TEST_F(TouchModelTest, TheKeyTakesTheSubUnsigned) {
    // The id fills the high 32 bits. A sign-extended -1 would set those bits too and lose the 3.
    EXPECT_EQ(TouchComponent::makeKey(3, -1), 0x3FFFFFFFFLL);
    EXPECT_EQ(TouchComponent::makeKey(-1, 5), static_cast<int64_t>(0xFFFFFFFF00000005ULL));
    TouchPoint p(TouchComponent::makeKey(-2, -1), 1.5f, 2.5f, nullptr);
    EXPECT_EQ(p.id, -2);
    EXPECT_EQ(p.sub, -1);
    EXPECT_EQ(p.anchorX, 1.5f);
    TouchComponent c;
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.extra1, 0x7fffffff);
    EXPECT_EQ(c.extra2, 0x7fffffff);
    EXPECT_EQ(c.extra3, 0);
}

TEST_F(TouchModelTest, FactoriesFillTheirFieldsAndLiveUntilTheEndOfTheFrame) {
    TouchOption* grid = TouchOption::create(1, 2, 30, 40, 3, 4, 8);
    EXPECT_EQ(grid->grid, (std::vector<int>{1, 2, 30, 40, 3, 4}));
    EXPECT_EQ(grid->flags, 8);
    TouchOption* steps = TouchOption::create(10, 0)->setParam(7)->setHitMargin(1, 2, 3, 4);
    EXPECT_EQ(steps->stepX, 10);
    EXPECT_EQ(steps->param, (std::vector<int>{7}));
    EXPECT_EQ(steps->hitMargin, (std::vector<int>{1, 2, 3, 4}));
    steps->clearLists();
    EXPECT_TRUE(steps->hitMargin.empty());
    EXPECT_EQ(steps->param, (std::vector<int>{7})) << "param survives clearLists";
    EXPECT_EQ(TouchOption::create(std::vector<int>{9, 4, 2})->values, (std::vector<int>{9, 4, 2}));
    // Three create calls leave three objects; the chained setters return the same option and add
    // none.
    EXPECT_EQ(staticObjects.size(), 3);
    clearStatics();
    EXPECT_EQ(staticObjects.size(), 0);
}

TEST_F(TouchModelTest, AnEventCopyKeepsItsFieldsButNotTheOwnersOfTheOriginal) {
    TouchComponent c;
    Vector<TouchEvent> list;
    auto* e = new TouchEvent(TouchEvent::kPinch, &c);
    e->amount = -4;
    e->startPositions = {{1, 2}, {3, 4}};
    list.addElement(e);
    TouchEvent copy(*e);
    EXPECT_EQ(copy.amount, -4);
    EXPECT_EQ(copy.startPositions, e->startPositions);
    EXPECT_EQ(copy.component, &c);
    // The copy never entered the list, so it must not claim the original's owner.
    EXPECT_EQ(copy.getOwner(), nullptr);
    for (int kind = 0; kind <= 13; ++kind)
        EXPECT_EQ(TouchEvent(kind, nullptr).isActive(),
                  kind == 0 || kind == 2 || kind == 4 || (kind >= 7 && kind <= 9))
            << kind;
}

} // namespace
} // namespace enginetest
