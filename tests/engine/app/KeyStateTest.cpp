/*
 * Checks a key state that gathers taps, presses and releases and makes them visible only when
 * updateKeys() latches them, once per simulated frame. Queries take a bit mask and read the
 * latched state: down lasts as long as the key is latched, a press is used up by asking for it,
 * and repeat depends on how many latches the key has been held.
 */
#include <gtest/gtest.h>

#include "engine/app/KeyState.h"

namespace {

constexpr int kUp = KeyState::kUp;
constexpr int kLeft = KeyState::kLeft;

TEST(KeyState, ATapIsDownAndPressedForOneLatch) {
    KeyState keys;
    keys.tapKey(kUp);
    EXPECT_FALSE(keys.isKeyDown(kUp)) << "nothing before the latch";
    keys.updateKeys();
    EXPECT_TRUE(keys.isKeyDown(kUp));
    EXPECT_TRUE(keys.isKeyPressed(kUp));
    EXPECT_FALSE(keys.isKeyPressed(kUp)) << "a press is reported once";
    keys.updateKeys();
    EXPECT_FALSE(keys.isKeyDown(kUp));
    EXPECT_FALSE(keys.isKeyPressed(kUp));
}

TEST(KeyState, AHeldKeyStaysDownUntilReleasedButSoftKeysLastOneLatch) {
    KeyState keys;
    keys.pressKey(kUp | KeyState::kSoftKey1);
    keys.updateKeys();
    EXPECT_TRUE(keys.isKeyDown(kUp));
    EXPECT_TRUE(keys.isKeyDown(KeyState::kSoftKey1));
    // Asking with a two-bit mask uses up the press of both keys, which is why the query for the
    // soft key alone then fails.
    EXPECT_TRUE(keys.isKeyPressed(kUp | KeyState::kSoftKey1));
    EXPECT_FALSE(keys.isKeyPressed(KeyState::kSoftKey1)) << "both bits were consumed";
    keys.updateKeys();
    EXPECT_TRUE(keys.isKeyDown(kUp));
    EXPECT_FALSE(keys.isKeyPressed(kUp));
    EXPECT_FALSE(keys.isKeyDown(KeyState::kSoftKey1)) << "a soft key is never held";
    keys.releaseKey(kUp);
    keys.updateKeys();
    EXPECT_FALSE(keys.isKeyDown(kUp));
}

TEST(KeyState, AMaskOfAllBitsChangesNothing) {
    KeyState keys;
    // As a mask, -1 has every bit set and would name all the keys at once; tap, press and release
    // each ignore it.
    keys.tapKey(-1);
    keys.pressKey(-1);
    keys.updateKeys();
    EXPECT_FALSE(keys.isKeyDown(-1));
    keys.pressKey(kUp);
    keys.releaseKey(-1);
    keys.updateKeys();
    EXPECT_TRUE(keys.isKeyDown(kUp));
}

// Each digit of an expected string is one latch. With a delay of 10, frame 0 reports true, frames
// 1 to 9 false and frames 10 to 12 true again; a delay of 1 leaves no gap.
TEST(KeyState, RepeatIsTrueOnTheFirstFrameThenFromTheDelayOn) {
    struct Case {
        int delay;
        int otherFrom; // frame (from 0) from which left is held too; -1 never
        std::string expected;
    };
    // In the last case Left joins at frame 5, yet frames 5 and 6 still repeat and frame 7 is the
    // first to stop.
    const Case cases[] = {
        {10, -1, "1000000000111"}, {3, -1, "1001111111111"}, {1, -1, "1111111111111"},
        {10, 2, "1000000000000"}, // another key held during the wait ends the repeat
        {3, 5, "1001111000000"},  // the latest two frames are not checked for other keys
    };
    for (const Case& c : cases) {
        KeyState keys;
        keys.setKeyRepeatDelay(c.delay);
        keys.pressKey(kUp);
        std::string seen;
        for (int frame = 0; frame < 13; ++frame) {
            // Left is pressed before the latch, so it already counts as held in this frame.
            if (frame == c.otherFrom) keys.pressKey(kLeft);
            keys.updateKeys();
            seen += keys.isKeyRepeat(kUp) ? "1" : "0";
        }
        EXPECT_EQ(seen, c.expected) << "delay " << c.delay << ", left from " << c.otherFrom;
    }
    KeyState both;
    both.pressKey(kUp | kLeft);
    // Eleven latches, frames 0 to 10, just reach the default delay of 10.
    for (int frame = 0; frame <= 10; ++frame)
        both.updateKeys();
    EXPECT_TRUE(both.isKeyRepeat(kUp | kLeft)) << "keys held together repeat as one mask";
}

TEST(KeyState, ClearingForgetsEverything) {
    KeyState keys;
    keys.pressKey(kUp);
    keys.updateKeys();
    // Left is still waiting for its latch when the state is cleared, so the later updateKeys()
    // shows whether pending input was dropped too.
    keys.tapKey(kLeft);
    keys.clearKeys();
    EXPECT_FALSE(keys.isKeyDown(kUp));
    EXPECT_FALSE(keys.isKeyPressed(kUp));
    EXPECT_FALSE(keys.isKeyRepeat(kUp));
    keys.updateKeys();
    EXPECT_FALSE(keys.isKeyDown(kUp | kLeft)) << "held and tapped keys are gone too";
    EXPECT_EQ(keys.getKeyRepeatDelay(), 10);
}

} // namespace
