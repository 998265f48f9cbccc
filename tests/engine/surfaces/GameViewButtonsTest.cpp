/*
 * Checks which touch rectangles a view ends up with when a form adds buttons in its paint. A test
 * hands registered() a script of addButton calls; it starts the game, shows a form that runs the
 * script and reads the view's components back through boxes(). Tests that change a value
 * afterwards run another frame and read again, because the rectangles come from the latest paint.
 * Tests that start the game more than once clear the instance pool and two hook pointers in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/surfaces/SurfacesFixture.h"

namespace enginetest {
namespace {

struct Box {
    int id, x, y, w, h;
    bool operator==(const Box&) const = default;
};

// gtest prints a failed comparison through this operator, found because it sits in Box's
// namespace; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "id " << b.id << " (" << b.x << "," << b.y << "," << b.w << "," << b.h << ")";
}

class GameViewButtonsTest : public SurfacesTest {
  protected:
    // Shows a form that registers buttons in its paint, then returns the
    // registered components of the view.
    std::vector<Box> registered(const std::function<void(Graphics*)>& buttons) {
        start();
        form = new TestForm();
        // The script must be in place before show(), which runs frames only until the first paint
        // is counted; set later, it would miss that paint.
        form->onPaint = buttons;
        show(form);
        return boxes();
    }
    // Keeps the view's own order, so the expected lists also pin which button comes first in it.
    std::vector<Box> boxes() {
        std::vector<Box> out;
        for (int i = 0; i < view()->getComponentCount(); ++i) {
            TouchComponent* c = view()->getComponent(i);
            out.push_back({c->id, c->x, c->y, c->width, c->height});
        }
        return out;
    }

    // Points at the last form shown by registered(), so a test can alter its values and run a
    // frame to see the buttons follow.
    TestForm* form = nullptr;
};

TEST_F(GameViewButtonsTest, MarginsAndClampingMakeTheHitRectangle) {
    auto got = registered([](Graphics* g) {
        // Margins of 10 turn x 0..30, y 100..120 into -10..40 and 90..130; cutting the left at 0
        // leaves (0, 90, 40, 40). Option 0x20 in the next call keeps the -10 and so the width of
        // 50.
        GameView::addButton(g, 0, 0, 100, 30, 20);                               // left margin clamped
        GameView::addButton(g, 0, 0, 150, 30, 20, 0, TouchOption::create(0x20)); // not clamped
        // The margins go left, right, top, bottom: x 100 - 1 = 99, y 200 - 3 = 197, width 30 + 1 +
        // 2 = 33, height 20 + 3 + 4 = 27.
        GameView::addButton(g, 3, 100, 200, 30, 20, 0, TouchOption::create()->setHitMargin(1, 2, 3, 4));
        g->setOrigin(40, 20);
        GameView::addButton(g, 5, 10, 10, 30, 20); // relative to the origin
        EXPECT_EQ(g->getOriginX(), 40) << "the origin is given back";
        // Option 0x40 yields no component, which is why the list below has four entries for five
        // calls.
        EXPECT_EQ(GameView::addButton(g, 3, 0, 0, 5, 5, 0, TouchOption::create(0x40)), nullptr);
    });
    EXPECT_EQ(got,
              (std::vector<Box>{
                  {0, 0, 90, 40, 40}, {0, -10, 140, 50, 40}, {3, 99, 197, 33, 27}, {5, 50, 30, 30, 20}}));
    EXPECT_EQ(view()->getComponent(3)->extra1, 50) << "the button's absolute place, for its effect";
    EXPECT_EQ(view()->getComponent(3)->extra2, 30);
}

TEST_F(GameViewButtonsTest, OverlapsOfExclusiveButtonsAreSharedOut) {
    auto got = registered([](Graphics* g) {
        // Id 8 gets 40 at the sides, so the two reach 0..90 (cut at 0) and 20..150. The 70 they
        // share is halved: 90 - 35 = 55 ends the first and 20 + 35 = 55 starts the second.
        GameView::addButton(g, 8, 0, 100, 50, 20);
        GameView::addButton(g, 8, 60, 100, 50, 20);
    });
    EXPECT_EQ(got, (std::vector<Box>{{8, 0, 90, 55, 40}, {8, 55, 90, 95, 40}})) << "side by side";

    // registered() starts the game again, so what the first start left behind is cleared before
    // it.
    instancePool.removeAllElements();
    hooks.boot = nullptr;
    hooks.forms = nullptr;
    got = registered([](Graphics* g) {
        // The rows share 110..170, 60 units, so both buttons give up 30 and meet at 140.
        GameView::addButton(g, 2, 50, 100, 10, 60);
        GameView::addButton(g, 2, 50, 120, 10, 60);
    });
    // (35..75) x (90..170) and (35..75) x (110..190): the width overlap (40)
    // is the smaller, yet the same column splits them one above the other.
    EXPECT_EQ(got, (std::vector<Box>{{2, 35, 90, 40, 50}, {2, 35, 140, 40, 50}}));
}

TEST_F(GameViewButtonsTest, AButtonReachingPastAnotherSharesOnlyWhatTheyHaveInCommon) {
    // Exclusive buttons without margins, the second one registered within
    // the first one's span or reaching past it: the overlap is what the two
    // share (20), so neither is cut by more than it has.
    struct Case {
        const char* what;
        Box first, second;
        std::vector<Box> expected;
    };
    // In the first case the rows 100..200 and 110..130 share 20: the button that starts higher
    // loses 10 at its bottom, the other 10 at its top, giving 100..190 and 120..130. The second
    // case swaps the registration order and the cuts stay with the same rectangles. The third does
    // the same along x.
    const std::vector<Case> cases = {
        {"a short one inside a tall one's column",
         {3, 0, 100, 100, 100},
         {3, 0, 110, 100, 20},
         {{3, 0, 100, 100, 90}, {3, 0, 120, 100, 10}}},
        {"a tall one over a short one's column",
         {3, 0, 110, 100, 20},
         {3, 0, 100, 100, 100},
         {{3, 0, 120, 100, 10}, {3, 0, 100, 100, 90}}},
        {"a narrow one inside a wide one's row",
         {3, 0, 100, 100, 20},
         {3, 10, 100, 20, 20},
         {{3, 0, 100, 90, 20}, {3, 20, 100, 10, 20}}},
    };
    for (const Case& c : cases) {
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        auto got = registered([&c](Graphics* g) {
            for (const Box& b : {c.first, c.second})
                GameView::addButton(g, b.id, b.x, b.y, b.w, b.h);
        });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(GameViewButtonsTest, OnlyMasksNamingTheOtherIdShareANonExclusiveOverlap) {
    for (bool masked : {false, true}) {
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        auto got = registered([masked](Graphics* g) {
            GameView::addButton(g, 3, 0, 100, 40, 20);
            TouchOption* option = TouchOption::create();
            // Bit 3 names id 3. With it the shared 20..40 is halved and the buttons meet at 30;
            // without it both keep their full width.
            if (masked) option->mask = 1 << 3;
            GameView::addButton(g, 4, 20, 100, 40, 20, 0, option);
        });
        if (masked)
            EXPECT_EQ(got, (std::vector<Box>{{3, 0, 100, 30, 20}, {4, 30, 100, 30, 20}}));
        else
            EXPECT_EQ(got, (std::vector<Box>{{3, 0, 100, 40, 20}, {4, 20, 100, 40, 20}}));
    }
}

TEST_F(GameViewButtonsTest, AScrollBarRegistersAStripAroundItsKnob) {
    auto got = registered([](Graphics* g) {
        GameView::addButton(g, 12, 200, 50, 5, 80, 0x10000, TouchOption::create(std::vector<int>{10, 4}));
    });
    // The first paint read 0 for this unset key; the strip moves only when the next frame paints
    // the form and registers the button again.
    form->values[0x10000] = 6;
    frame();
    got = boxes();
    // Knob at 50 + 6 * 80 / 10 = 98, 4 * 80 / 10 = 32 high; 5 wide, margins
    // 20 at the sides and 20 more at each end.
    EXPECT_EQ(got, (std::vector<Box>{{12, 180, 78, 45, 72}}));

    // With 2 entries and room for 4, the knob sum above would give 4 * 80 / 2 = 160, twice the
    // bar; the length is held to 80.
    const std::array<int, 2>* knob =
        view()->drawScrollBar(canvas()->getScreenGraphics(), 0, 0, 5, 80, 0, 2, 4, true, 0);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ((*knob)[0], 0);
    EXPECT_EQ((*knob)[1], 80) << "a list that fits fills the bar";
}

TEST_F(GameViewButtonsTest, ScreenButtonsCoverTheLogicalScreen) {
    // The view's 320 x 394 pixels at 4/3 pixels a unit make 240 x 295.5, and the half is dropped.
    auto got = registered([](Graphics*) { GameView::addScreenButton(16); });
    EXPECT_EQ(got, (std::vector<Box>{{16, 0, 0, 240, 295}}));
}

TEST_F(GameViewButtonsTest, FormsBelowTheTopDrawButDoNotRegister) {
    start();
    auto* lower = new TestForm(5);
    auto* top = new TestForm(5);
    std::vector<TouchComponent*> lowerGot;
    // Collects the result of each paint of the lower form, so the last entry tells how it fared
    // once the other form was on top.
    lower->onPaint = [&](Graphics* g) { lowerGot.push_back(GameView::addButton(g, 3, 0, 0, 50, 50)); };
    top->onPaint = [](Graphics* g) { GameView::addButton(g, 3, 100, 100, 50, 50); };
    show(lower);
    show(top);
    ASSERT_FALSE(lowerGot.empty());
    EXPECT_EQ(lowerGot.back(), nullptr);
    EXPECT_EQ(boxes(), (std::vector<Box>{{3, 100, 100, 50, 50}}));
    hooks.markedForms = {lower, top};
    // Has both forms painted again, so the lower one adds a new entry under the changed marks.
    hooks.formManager()->repaintAll();
    frame();
    EXPECT_NE(lowerGot.back(), nullptr) << "two marked sub-screens both register";
}

TEST_F(GameViewButtonsTest, ASliderWithOneColumnRegistersNothing) {
    TouchComponent* one = nullptr;
    TouchComponent* five = nullptr;
    auto got = registered([&](Graphics* g) {
        // The knob's step divides by the columns less one, which is 0 here, so a single column
        // gives no component.
        one = GameView::addButton(g, 19, 0, 100, 100, 20, 0x20000, TouchOption::create(0, 0, 100, 20, 1, 1));
        five = GameView::addButton(g, 19, 0, 150, 98, 20, 0x20000, TouchOption::create(0, 0, 98, 20, 5, 1));
        EXPECT_EQ(GameView::addButton(g, 19, 0, 0, 10, 10, 0x20000), nullptr) << "no option";
    });
    EXPECT_EQ(one, nullptr);
    ASSERT_NE(five, nullptr);
    // The knob is 2 wide and gets 15 at both sides: 48 - 15 = 33 and 2 + 30 = 32.
    form->values[0x20000] = 2;
    frame();
    // Step (98 - 2) / 4 = 24: the knob at 48, its strip 32 wide from 33.
    EXPECT_EQ(boxes(), (std::vector<Box>{{19, 33, 150, 32, 20}}));
}

} // namespace
} // namespace enginetest
