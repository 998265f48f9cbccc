/*
 * Checks the way from window input to touch records. fitLetterbox places the view in the window,
 * and the box then turns window positions into view positions. TouchTranslator uses that box to
 * make a record from a mouse event at once, while finger events are gathered and need a flush at
 * the end. It keeps state between calls, namely the pressed button and the fingers that are down,
 * so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/TouchTranslator.h"

namespace platform {
namespace {

using Phase = TouchTranslator::FingerPhase;

// The window and view sizes are the input, the next five numbers the expected box, and the last
// four a window position with the view position it must map to.
struct LetterboxCase {
    int windowWidth, windowHeight, viewWidth, viewHeight;
    float scale, x, y, width, height;
    float windowX, windowY, viewX, viewY; // one mapped point
};

TEST(Letterbox, FitsTheViewAndMapsWindowPositionsBack) {
    // The smaller of the two ratios wins. For a 1000 by 700 window and a 320 by 480 view these are
    // 3.125 and about 1.458, so the picture is 466.7 wide and starts at x = 266.7. With the view
    // turned, 1000 / 480 is the smaller one and the bars of 16.7 lie above and below.
    const LetterboxCase cases[] = {
        {320, 480, 320, 480, 1, 0, 0, 320, 480, 10, 20, 10, 20},
        {640, 960, 320, 480, 2, 0, 0, 640, 960, 320, 480, 160, 240}, // exact double size
        {1000, 700, 320, 480, 700.0f / 480, 1000 / 2.0f - 320 * 700.0f / 480 / 2, 0, 320 * 700.0f / 480, 700,
         500, 350, 160, 240}, // bars left and right
        {1000, 700, 480, 320, 1000.0f / 480, 0, (700 - 320 * 1000.0f / 480) / 2, 1000, 320 * 1000.0f / 480,
         500, 350, 240, 160},                                    // turned: bars above and below
        {640, 480, 320, 480, 1, 160, 0, 320, 480, 160, 0, 0, 0}, // the window test's screen
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        Letterbox box = fitLetterbox(c.windowWidth, c.windowHeight, c.viewWidth, c.viewHeight);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_NEAR(box.x, c.x, 1e-3);
        EXPECT_NEAR(box.y, c.y, 1e-3);
        EXPECT_NEAR(box.width, c.width, 1e-3);
        EXPECT_NEAR(box.height, c.height, 1e-3);
        float vx, vy;
        // With false the position is mapped without clamping; the next test passes true.
        box.toView(c.windowX, c.windowY, false, vx, vy);
        EXPECT_NEAR(vx, c.viewX, 1e-3);
        EXPECT_NEAR(vy, c.viewY, 1e-3);
    }
}

TEST(Letterbox, KnowsItsBarsAndClamps) {
    // The picture covers x from about 266.7 to 733.3 and the full height.
    Letterbox box = fitLetterbox(1000, 700, 320, 480);
    EXPECT_FALSE(box.contains(100, 350)); // the left bar
    EXPECT_FALSE(box.contains(900, 350)); // the right bar
    EXPECT_TRUE(box.contains(500, 0));
    // The lower edge lies outside, as with pixel rows: 0 to 699 belong to the box.
    EXPECT_FALSE(box.contains(500, 700)); // one past the bottom
    float vx, vy;
    // Clamping goes up to the full view size: y = 800 gives 480, though the window row that maps
    // to 480 is no longer inside the box.
    box.toView(0, 800, true, vx, vy);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 480);
}

TEST(TouchTranslator, MouseLeftButtonIsOneFinger) {
    TouchTranslator touches;
    // An exact scale of 2 without bars: view positions are half the window's and can be compared
    // exactly.
    Letterbox box = fitLetterbox(640, 960, 320, 480);
    EXPECT_FALSE(touches.mouseMotion(100, 100, false, box)); // hovering is no touch

    auto down = touches.mouseButton(true, 100, 200, false, box);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->count, 1);
    EXPECT_EQ(down->actions[0], kTouchBegan);
    EXPECT_EQ(down->xPositions[0], 50);
    EXPECT_EQ(down->yPositions[0], 100);
    EXPECT_EQ(down->indexes[0], 0);

    // A drag that began inside goes on outside. 2000 / 2 is 1000, which is clamped to the view's
    // width of 320.
    auto drag = touches.mouseMotion(2000, 300, false, box); // dragged out of the window
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->actions[0], kTouchMoved);
    EXPECT_EQ(drag->xPositions[0], 320);
    EXPECT_EQ(drag->yPositions[0], 150);

    // The release is reported outside the window too, or the touch would stay down for good; -5 is
    // clamped to 0.
    auto up = touches.mouseButton(false, 10, -5, false, box);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->actions[0], kTouchEnded);
    EXPECT_EQ(up->xPositions[0], 5);
    EXPECT_EQ(up->yPositions[0], 0);
    EXPECT_FALSE(touches.mouseButton(false, 10, 10, false, box)); // no second up
    EXPECT_FALSE(touches.mouseMotion(20, 20, false, box));
}

TEST(TouchTranslator, PressInTheBarsIsIgnoredUntilReleased) {
    TouchTranslator touches;
    Letterbox box = fitLetterbox(1000, 700, 320, 480);
    EXPECT_FALSE(touches.mouseButton(true, 100, 350, false, box));
    // By now the pointer is over the picture, but the press began in the left bar, so neither the
    // drag nor the release makes a touch.
    EXPECT_FALSE(touches.mouseMotion(500, 350, false, box));
    EXPECT_FALSE(touches.mouseButton(false, 500, 350, false, box));
}

TEST(TouchTranslator, EventsMadeFromTheOtherDeviceAreIgnored) {
    TouchTranslator touches;
    Letterbox box = fitLetterbox(320, 480, 320, 480);
    std::vector<TouchRecord> out;
    touches.finger(Phase::Down, 1, 50, 50, false, box, out);
    // the mouse events the system makes from that finger
    EXPECT_FALSE(touches.mouseButton(true, 50, 50, true, box));
    EXPECT_FALSE(touches.mouseMotion(60, 60, true, box));
    EXPECT_FALSE(touches.mouseButton(false, 60, 60, true, box));
    // and a finger made from a real mouse
    touches.finger(Phase::Down, 99, 70, 70, true, box, out);
    touches.flush(out);
    // Just the real finger is left: one record with one point.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].count, 1);
    EXPECT_FALSE(touches.mousePressed());
}

TEST(TouchTranslator, FingersOfOneKindArrivingTogetherShareARecordOfAtMostFive) {
    TouchTranslator touches;
    Letterbox box = fitLetterbox(640, 960, 320, 480);
    std::vector<TouchRecord> out;
    for (int finger = 1; finger <= 6; ++finger)
        touches.finger(Phase::Down, finger, finger * 20.0f, 40, false, box, out);
    // Hands over the record that is still being gathered; without this call the last one would be
    // missing from out.
    touches.flush(out);
    ASSERT_EQ(out.size(), 1u);
    const TouchRecord& began = out[0];
    // Six fingers went down but a record holds five. The sixth is dropped, not put in a second
    // record, and is not counted as down either.
    EXPECT_EQ(began.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(began.actions[i], kTouchBegan);
        EXPECT_EQ(began.indexes[i], i);
        // Finger 1 at window x = 20 gives 10, finger 5 at 100 gives 50.
        EXPECT_EQ(began.xPositions[i], (i + 1) * 10.0f);
        EXPECT_EQ(began.yPositions[i], 20);
    }
    EXPECT_EQ(touches.fingersDown(), 5u);

    out.clear();
    touches.finger(Phase::Motion, 6, 0, 0, false, box, out); // the dropped sixth finger
    touches.finger(Phase::Motion, 1, 100, 100, false, box, out);
    touches.finger(Phase::Motion, 2, 120, 100, false, box, out);
    touches.finger(Phase::Motion, 1, 102, 100, false, box, out); // finger 1 again: a new record
    touches.finger(Phase::Up, 3, 60, 40, false, box, out);       // another kind: a new record
    touches.flush(out);
    // Fingers 1 and 2 share the first record. Finger 1 moving again needs a second, since one
    // record cannot hold two positions for it, and the lift of finger 3 a third. The sixth
    // finger's motion leaves no trace.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].count, 2);
    EXPECT_EQ(out[0].actions[1], kTouchMoved);
    EXPECT_EQ(out[1].count, 1);
    EXPECT_EQ(out[1].xPositions[0], 51);
    EXPECT_EQ(out[2].actions[0], kTouchEnded);
    EXPECT_EQ(touches.fingersDown(), 4u);
}

TEST(TouchTranslator, LosingTheFocusWhilePressedCancels) {
    TouchTranslator touches;
    Letterbox box = fitLetterbox(320, 480, 320, 480);
    // With nothing pressed there is nothing to cancel.
    EXPECT_FALSE(touches.focusLost());
    touches.mouseButton(true, 10, 10, false, box);
    auto cancel = touches.focusLost();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->count, 1);
    EXPECT_EQ(cancel->actions[0], kTouchCancelled);
    // A cancel carries no position, just one point at 0, 0, the same as the script command cancel
    // gives.
    EXPECT_EQ(cancel->xPositions[0], 0);
    EXPECT_EQ(cancel->yPositions[0], 0);
    EXPECT_FALSE(touches.mouseButton(false, 10, 10, false, box)); // the press is over

    std::vector<TouchRecord> out;
    touches.finger(Phase::Down, 4, 10, 10, false, box, out);
    touches.flush(out);
    ASSERT_TRUE(touches.focusLost());
    // The cancel clears the finger as well; otherwise it would still hold one of the five places
    // after the focus returns.
    EXPECT_EQ(touches.fingersDown(), 0u);
}

} // namespace
} // namespace platform
