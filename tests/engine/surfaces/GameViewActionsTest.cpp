/*
 * Puts buttons on a view, sends them touches or ready-made events and checks the form values, key
 * bits and focus that follow. showButtons() installs a paint callback that registers the buttons
 * again whenever the form is painted, so a changed state shows after the next frame(). An event
 * goes to the form first, and the view's own action follows unless the form consumes it. A button
 * value often packs two things: the upper 16 bits name a form value and the lower 16 bits are the
 * number to store there.
 */
#include <gtest/gtest.h>

#include "engine/gl/GLRender.h"
#include "engine/surfaces/SurfacesFixture.h"

namespace enginetest {
namespace {

constexpr int kTop = 0x10000; // the form's value keys
constexpr int kSelection = 0x20000;
constexpr int kSelect = 1 << 20;

// Screen points of view units (the view is at (0, 20) with 4/3 pixels a unit).
float sx(int x) {
    // The extra pixel moves the point inside: a button's own left edge, such as x = 20, would
    // otherwise fall between pixels at 26.67.
    return static_cast<float>(x) * 4.0f / 3.0f + 1.0f;
}
float sy(int y) {
    return 20.0f + static_cast<float>(y) * 4.0f / 3.0f + 1.0f;
}

class GameViewActionsTest : public SurfacesTest {
  protected:
    // The callback outlives this call and runs in later frames, so whatever it captures by
    // reference must last as long as frames are run.
    void showButtons(const std::function<void(Graphics*)>& buttons) {
        start();
        form = new TestForm();
        form->onPaint = buttons;
        show(form);
    }
    // The registered component of that id (the first).
    TouchComponent* component(int id) { return view()->findComponent(id); }
    // Hands the event to the view directly, without a finger or a frame, so a kind such as 8, 9 or
    // 13 can be tested by itself.
    void send(int kind, TouchComponent* c, int valueY = 0) {
        TouchEvent e(kind, c);
        e.valueY = valueY;
        view()->handleEvent(e);
    }

    TestForm* form = nullptr;
};

TEST_F(GameViewActionsTest, ScrollEventsMoveTheTopAndTheSelectionWithIt) {
    struct Case {
        int id, total, visible, top, selection, kind, valueY;
        int newTop, newSelection;
    };
    // The top is kept within 0 and total - visible, and the selection moves by what the top really
    // moved, not by what was asked. In the first row 5 + 3 = 8 becomes 6, a move of 1, so 6 turns
    // into 7. Kind 8 adds to the top and kind 9 sets it. In the fourth row the top goes from 2 to
    // 4, and two rows of two items take the selection from 5 to 9.
    const Case cases[] = {
        {12, 10, 4, 5, 6, 8, 3, 6, 7},   // step: 8 is clamped to 6, the selection follows by 1
        {12, 10, 4, 5, 6, 9, 7, 6, 7},   // grid row 7, clamped
        {15, 10, 4, 5, 9, 8, -10, 0, 4}, // up to the first item
        {14, 20, 4, 2, 5, 9, 4, 4, 9},   // two columns: two items per row
        {12, 3, 4, 0, 1, 8, 2, 0, 1},    // a list that fits stays at 0
        {12, 10, 4, 6, 9, 8, 1, 6, 9},   // at the end already: nothing is written
    };
    showButtons([](Graphics* g) {
        for (int id : {12, 14, 15})
            GameView::addButton(nullptr, id, 200, 50, 5, 80, kTop,
                                TouchOption::create(std::vector<int>{0, 0}));
        (void)g;
    });
    for (const Case& c : cases) {
        TouchComponent* bar = component(c.id);
        ASSERT_NE(bar, nullptr);
        // The registered option is rewritten in place, which holds only because no frame runs in
        // this loop: a repaint would bring back the buttons with their 0, 0.
        bar->option->values = {c.total, c.visible, kSelection};
        form->values = {{kTop, c.top}, {kSelection, c.selection}};
        send(c.kind, bar, c.valueY);
        EXPECT_EQ(form->values[kTop], c.newTop) << c.id << " " << c.kind << " " << c.valueY;
        EXPECT_EQ(form->values[kSelection], c.newSelection) << c.id << " " << c.kind << " " << c.valueY;
    }
}

TEST_F(GameViewActionsTest, HoldingAListEdgeMovesTheSelectionOneItemAFrame) {
    showButtons([](Graphics*) {
        // The three numbers are the total, the visible items and the key of the selection. The
        // lowest bit of the value tells the areas apart: 0 moves up and 1 moves down.
        GameView::addButton(nullptr, 13, 0, 0, 10, 10, kTop,
                            TouchOption::create(std::vector<int>{10, 4, kSelection}));
        GameView::addButton(nullptr, 13, 0, 20, 10, 10, kTop | 1,
                            TouchOption::create(std::vector<int>{10, 4, kSelection}));
    });
    TouchComponent* above = view()->findComponent(13, kTop);
    TouchComponent* below = view()->findComponent(13, kTop | 1);
    // The selection is at the first item and cannot move up, but the top is at 2 and hides it, so
    // the hold still brings the top to 0.
    form->values = {{kTop, 2}, {kSelection, 0}};
    send(13, above);
    EXPECT_EQ(form->values[kSelection], 0);
    EXPECT_EQ(form->values[kTop], 0) << "the selection is kept in sight";
    // Four items are visible from top 0, so 3 is the last one in sight. Moving to 4 needs top 1,
    // and moving to 5 needs top 2.
    form->values = {{kTop, 0}, {kSelection, 3}};
    send(13, below);
    EXPECT_EQ(form->values[kSelection], 4);
    EXPECT_EQ(form->values[kTop], 1);
    send(13, below);
    EXPECT_EQ(form->values[kSelection], 5);
    EXPECT_EQ(form->values[kTop], 2);
    send(5, below);
    EXPECT_EQ(form->values[kSelection], 5) << "only holds move it";
}

TEST_F(GameViewActionsTest, ListEdgeAreasFollowAHeldItemEachWithItsOwnOption) {
    showButtons([](Graphics* g) {
        for (int i = 0; i < 3; ++i)
            GameView::addButton(g, 11, 20, 40 + 30 * i, 100, 20, kSelection | i);
        GameView::addButton(g, 12, 200, 40, 5, 90, kTop,
                            TouchOption::create(std::vector<int>{10, 3, kSelection}));
    });
    EXPECT_EQ(view()->findComponent(13), nullptr) << "no edge area before an item is held";
    touch(0, sx(60), sy(50));
    frame();
    TouchComponent* above = view()->findComponent(13, kTop);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->y, 0);
    // The items lie at 40, 70 and 100. The sums come out with 3 units of margin around an item
    // besides the 10: 40 - 3 - 10 = 27 here, and 100 + 20 + 3 + 10 = 133 for the area below.
    EXPECT_EQ(above->height, 27) << "down to the first item, which reaches 10 units higher";
    EXPECT_EQ(view()->findComponent(13, kTop | 1), nullptr) << "the last item is not held";
    EXPECT_EQ(form->values[kSelection], 0) << "entering the first item selects it";
    // Set by hand to 2 so that there is room for two moves up and a third frame can show the stop
    // at 0.
    form->values[kSelection] = 2;
    touch(3, sx(60), sy(10));
    frame();
    EXPECT_EQ(form->values[kSelection], 1) << "sliding onto the area above moves the selection up";
    frame();
    EXPECT_EQ(form->values[kSelection], 0) << "and again in every frame it is held";
    frame();
    EXPECT_EQ(form->values[kSelection], 0);
    // One frame takes the release, and the second paints the list with nothing held, so the area
    // is not registered again.
    touch(1, sx(60), sy(10));
    frame();
    frame();
    EXPECT_EQ(view()->findComponent(13), nullptr);

    // With both ends held each area has an option of its own, so that each
    // entry can let go of its option when it is registered again.
    TouchComponent* item = view()->findComponent(11);
    // One finger cannot hold the first and the last item together, so both points are entered by
    // hand. The keys name the items with values 0 and 2; the component is the same for both.
    view()->heldPoints().addElement(new TouchPoint(TouchComponent::makeKey(11, kSelection), 0, 0, item));
    view()->heldPoints().addElement(new TouchPoint(TouchComponent::makeKey(11, kSelection | 2), 0, 0, item));
    frame();
    above = view()->findComponent(13, kTop);
    TouchComponent* below = view()->findComponent(13, kTop | 1);
    ASSERT_NE(above, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->y, 100 + 23 + 10) << "below the last item, which reaches 10 units lower";
    EXPECT_NE(above->option, below->option);
    EXPECT_EQ(above->option->values, below->option->values);
    // Two more rounds of registering: if the areas shared one option, the first to let go of it
    // would leave the other with a dead pointer.
    frame();
    frame();
    EXPECT_NE(view()->findComponent(13, kTop | 1), nullptr);
}

TEST_F(GameViewActionsTest, AConfirmButtonFocusesOnTheFirstReleaseAndSelectsOnTheSecond) {
    // Form value 0x50000 gets the number 3. The option 0x10 is what makes the button ask for a
    // second tap.
    const int value = 0x50000 | 3;
    showButtons([&](Graphics* g) {
        GameView::addButton(g, 11, 20, 40, 100, 20, value, TouchOption::create(0x10));
        GameView::addButton(g, 3, 20, 200, 100, 20, 0x60000 | 1);
        GameView::addButton(g, 12, 200, 100, 5, 80, kTop, TouchOption::create(std::vector<int>{10, 4}));
    });
    EXPECT_NE(view()->findComponent(16), nullptr) << "the focus area while a confirm button is shown";
    tap(sx(60), sy(50));
    EXPECT_TRUE(GameView::isButtonFocused(11, value));
    EXPECT_EQ(form->values[0x50000], 3);
    EXPECT_FALSE(canvas()->isKeyPressed(kSelect)) << "the first release only focuses";
    // After the first release the focus must outlast what is not a choice: here a key mask of -1,
    // and next a touch on the scroll bar.
    canvas()->tapKey(-1);
    EXPECT_TRUE(GameView::isButtonFocused(11, value)) << "a mask of all bits produces no key";
    touch(0, sx(201), sy(110));
    touch(1, sx(201), sy(110));
    frame();
    EXPECT_TRUE(GameView::isButtonFocused(11, value)) << "a press and release on a scroll bar keep the focus";
    // Only the writes of the second tap are to be counted. The log prints the key in hexadecimal,
    // without 0x.
    form->writes.clear();
    tap(sx(60), sy(50));
    EXPECT_EQ(form->writes, (std::vector<std::string>{"50000=3", "50000=3"})) << "on enter and on release";
    EXPECT_FALSE(GameView::isButtonFocused(11, value)) << "the select tap clears the focus";
    EXPECT_TRUE(canvas()->isKeyPressed(kSelect)) << "the second release selects";

    // The select has cleared the focus, so this tap is a first one again and sets up the case of a
    // press elsewhere.
    tap(sx(60), sy(50));
    ASSERT_TRUE(GameView::isButtonFocused(11, value));
    touch(0, sx(60), sy(205));
    frame();
    EXPECT_FALSE(GameView::isButtonFocused(11, value)) << "a press elsewhere clears the focus";
    touch(1, sx(60), sy(205));
    frame();
}

TEST_F(GameViewActionsTest, AConfirmRowTakesTwoTapsWhateverTheirSpeed) {
    const int value = 0x50000 | 3;
    showButtons([&](Graphics* g) { GameView::addButton(g, 11, 20, 40, 100, 20, value, TouchOption::create(0x10)); });
    // A finger down for a frame and more, and a click whose press and
    // release come within one frame.
    for (int framesDown : {1, 3, 0}) {
        SCOPED_TRACE(framesDown);
        auto tapRow = [&] {
            touch(0, sx(60), sy(50));
            for (int i = 0; i < framesDown; ++i)
                frame();
            touch(1, sx(60), sy(50));
            frame();
        };
        tapRow();
        EXPECT_TRUE(GameView::isButtonFocused(11, value)) << "the first release focuses";
        EXPECT_FALSE(canvas()->isKeyPressed(kSelect));
        tapRow();
        EXPECT_FALSE(GameView::isButtonFocused(11, value));
        EXPECT_TRUE(canvas()->isKeyPressed(kSelect)) << "the second release selects";
        // A tapped key lasts for one frame. Without this one the select of this round would still
        // be seen at the start of the next, where it must be absent.
        frame();
    }
}

TEST_F(GameViewActionsTest, TheFocusedButtonBlinksEverySecondOrThirdFrame) {
    for (auto [w, h, expected] : {std::tuple{40, 20, "8 16 16 16 16 16"}, {60, 40, "8 8 16 16 16 16"}}) {
        // Each size starts with new instances, so that neither the focus nor the blink's progress
        // carries over from the size before.
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        // The copies w = w and h = h are needed because C++17 does not let a lambda capture
        // structured bindings by name.
        showButtons([w = w, h = h](Graphics* g) {
            GameView::addButton(g, 11, 20, 40, w, h, 0x50000, TouchOption::create(0x10));
        });
        tap(sx(21), sy(41));
        ASSERT_TRUE(GameView::isButtonFocused(11, 0x50000));
        const int orange = Graphics::getColorOfRGB(255, 153, 0);
        std::string counts;
        // Each number is the count of orange commands in one frame. The small button goes from 8
        // to 16 in the second frame and the large one in the third, so the pace depends on the
        // size.
        for (int i = 0; i < 6; ++i) {
            frame();
            GLRender* screen = canvas()->getScreenRender();
            int n = 0;
            for (int layer = 0; layer < GLRender::kLayers; ++layer)
                for (int c = 0; c < screen->getCommandCount(layer); ++c)
                    n += screen->getCommand(layer, c)->colour == orange ? 1 : 0;
            counts += (counts.empty() ? "" : " ") + std::to_string(n);
        }
        EXPECT_EQ(counts, expected) << w << "x" << h;
    }
}

TEST_F(GameViewActionsTest, KeyButtonsTapPressAndReleaseKeys) {
    showButtons([](Graphics* g) {
        // The value is a bit number: 19 stands for the mask 1 << 19. Button 5 holds its key from
        // press to release, while button 4 acts on a click.
        GameView::addButton(g, 5, 20, 40, 60, 30, 19);                 // down, held while pressed
        GameView::addButton(g, 4, 120, 40, 60, 30, 0);                 // select on a click
        GameView::addButton(g, 4, 120, 140, 60, 30, 0x70000 | 0xFFFF); // a packed value: -1
    });
    touch(0, sx(50), sy(50));
    frame();
    EXPECT_EQ(canvas()->getHeldKeys() & (1 << 19), 1 << 19);
    frame();
    EXPECT_TRUE(canvas()->isKeyDown(1 << 19));
    touch(1, sx(50), sy(50));
    frame();
    EXPECT_EQ(canvas()->getHeldKeys() & (1 << 19), 0);
    tap(sx(150), sy(50));
    EXPECT_TRUE(canvas()->isKeyPressed(kSelect));
    tap(sx(150), sy(150));
    // The lower 16 bits are read as a signed number, so 0xFFFF arrives as -1 and not as 65535.
    EXPECT_EQ(form->values[0x70000], -1);
}

TEST_F(GameViewActionsTest, AClickOnASpriteKeyTapsAndDriftsItsEffect) {
    showButtons([](Graphics* g) {
        GameView::addButton(g, 1, 20, 40, 30, 30, 16);
        GameView::addButton(g, 18, 120, 40, 30, 30, 18);
    });
    TouchEffectManager* effects = TouchEffectManager::getInstance();
    // The manager is shared and may hold effects already, so the new ones are found by counting on
    // from here.
    const int before = effects->size();
    send(5, view()->findComponent(1));
    send(5, view()->findComponent(18));
    ASSERT_EQ(effects->size(), before + 2);
    EXPECT_EQ(effects->effectAt(before)->vx, -10.0f) << "the left key drifts left";
    EXPECT_EQ(effects->effectAt(before + 1)->vx, 10.0f);
    EXPECT_EQ(effects->effectAt(before)->x, 20 - 6 * 0.75f) << "frame 3's offset from the button";
    // The tapped bits add up until the next frame, and none has run, so both clicks are still
    // there.
    EXPECT_EQ(canvas()->getTappedKeys(), (1 << 16) | (1 << 18));
}

// A finger down and up between two frames on the second of two menu lines
// chooses that line before it selects, as a slower tap does.
TEST_F(GameViewActionsTest, ATapBetweenTwoFramesActsOnTheLineItTouched) {
    // The lines touch at y = 70, and the tap at 80 is on the second. The single write shows that
    // the first line was never chosen on the way.
    showButtons([](Graphics* g) {
        GameView::addButton(g, 0, 20, 40, 60, 30, 0);
        GameView::addButton(g, 0, 20, 70, 60, 30, 1);
    });
    touch(0, sx(30), sy(80));
    touch(1, sx(30), sy(80));
    frame();
    // These buttons carry a bare number without a key; for id 0 it is stored under 0x30000.
    EXPECT_EQ(form->writes, (std::vector<std::string>{"30000=1"}));
    EXPECT_TRUE(canvas()->isKeyPressed(kSelect));
}

TEST_F(GameViewActionsTest, AFormThatConsumesAnEventStopsTheDefaultAction) {
    showButtons([](Graphics* g) { GameView::addButton(g, 0, 20, 40, 60, 30, 7); });
    std::vector<int> seen;
    hooks.formEvents = [&](FormBase* f, TouchEvent& e) {
        EXPECT_EQ(f, form);
        seen.push_back(e.kind);
        // Returning false consumes the event. All seven kinds of a tap still reach the form, but
        // the view then writes no value.
        return false;
    };
    tap(sx(30), sy(50));
    EXPECT_EQ(seen, (std::vector<int>{2, 13, 0, 5, 1, 3, 6}));
    EXPECT_TRUE(form->writes.empty());
    // Without the hook the same tap takes the default path, which shows that the button works and
    // only the form's answer stopped it before.
    hooks.formEvents = nullptr;
    tap(sx(30), sy(50));
    EXPECT_EQ(form->writes, (std::vector<std::string>{"30000=7"}));
    EXPECT_TRUE(canvas()->isKeyPressed(kSelect));
}

} // namespace
} // namespace enginetest
