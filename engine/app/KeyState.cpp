/*
 * Collects key events between frames and turns them into a stable picture once a frame. Producers
 * set bits in the tapped and held sets; updateKeys merges these into the current set, derives the
 * new presses and adds the result to a ring of past latches. The query methods read only what was
 * latched.
 */
#include "engine/app/KeyState.h"

#include "engine/surfaces/GameView.h"

KeyState::KeyState() {
    keyHistory.allocate(kHistory);
}

void KeyState::tapKey(int mask) {
    // -1 has every bit set, so letting it through would mark all keys.
    if (mask == -1) return;
    tappedKeys |= mask;
    GameView::clearButtonFocus();
}

void KeyState::pressKey(int mask) {
    if (mask == -1) return;
    tappedKeys |= mask;
    heldKeys |= mask;
    GameView::clearButtonFocus();
}

void KeyState::releaseKey(int mask) {
    if (mask == -1) return;
    heldKeys &= ~mask;
    GameView::clearButtonFocus();
}

void KeyState::updateKeys() {
    const int now = tappedKeys | heldKeys;
    tappedKeys = 0;
    // Only keys that were up in the previous latch count as pressed. The set is overwritten, so a
    // press nobody consumed is lost at the next latch.
    pressedKeys = now & ~currentKeys;
    currentKeys = now;
    // The soft keys never stay held: a press is down for one latch, like a tap.
    heldKeys &= ~(kSoftKey1 | kSoftKey2);
    keyHistory.values[static_cast<size_t>(historyIndex)] = now;
    historyIndex = (historyIndex + 1) % kHistory;
}

bool KeyState::isKeyPressed(int mask) {
    const bool pressed = (pressedKeys & mask) != 0;
    // With several keys in mask, one pressed key is enough for true, and the presses of all of
    // them are consumed.
    pressedKeys &= ~mask;
    return pressed;
}

int KeyState::history(int back) const {
    // In C++ the remainder of a negative number is negative: with historyIndex 0 and back 0, -1 %
    // 60 is -1, which becomes slot 59. A back of 60 would reach the latest entry again.
    int slot = (historyIndex - 1 - back) % kHistory;
    if (slot < 0) slot += kHistory;
    return keyHistory.values[static_cast<size_t>(slot)];
}

bool KeyState::isKeyRepeat(int mask, int delay) const {
    if ((history(0) & mask) == 0) return false;
    if ((history(1) & mask) == 0) return true;
    // Older latches must hold keys of mask and nothing else. With delay 3, a key held alone gives
    // true at latch 1, false at 2 and 3, and true from 4 on.
    for (int k = 2; k <= delay; ++k) {
        const int h = history(k);
        if (h == 0 || (h & ~mask) != 0) return false;
    }
    return true;
}

void KeyState::clearKeys() {
    keyHistory.allocate(kHistory);
    historyIndex = 0;
    heldKeys = tappedKeys = currentKeys = pressedKeys = 0;
}
