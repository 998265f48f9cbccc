#pragma once

#include "core/NumArray.h"

// The key half of the input host: the bit sets of keys held, tapped, down in
// the latest latched frame and pressed but not yet consumed, and a 60-frame
// history for the repeat test. Every operation takes a mask (key code c has
// the mask 1 << c): 16 left, 17 up, 18 right, 19 down, 20 select, 21 and 22
// the two soft keys.
class KeyState {
  public:
    static constexpr int kLeft = 1 << 16;
    static constexpr int kUp = 1 << 17;
    static constexpr int kRight = 1 << 18;
    static constexpr int kDown = 1 << 19;
    static constexpr int kSelect = 1 << 20;
    static constexpr int kSoftKey1 = 1 << 21;
    static constexpr int kSoftKey2 = 1 << 22;
    static constexpr int kHistory = 60;

    KeyState();
    virtual ~KeyState() = default;

    // Key producers (the pad, the game view's buttons). A mask of -1 is
    // ignored; any other clears the game view's button focus.
    // Down for the next latch only.
    void tapKey(int mask);
    // Down from the next latch until released.
    void pressKey(int mask);
    void releaseKey(int mask);

    // The once-per-frame latch.
    void updateKeys();
    bool isKeyDown(int mask) const { return (currentKeys & mask) != 0; }
    // True once per press: the bits of mask are consumed.
    bool isKeyPressed(int mask);
    // True on the first frame of a press, then from the delay-th frame on
    // while the key stays down alone.
    bool isKeyRepeat(int mask, int delay) const;
    bool isKeyRepeat(int mask) const { return isKeyRepeat(mask, repeatDelay); }
    void setKeyRepeatDelay(int frames) { repeatDelay = frames; }
    int getKeyRepeatDelay() const { return repeatDelay; }
    // Everything back to 0: history, its index and the four bit sets.
    void clearKeys();

    int getHeldKeys() const { return heldKeys; }
    int getTappedKeys() const { return tappedKeys; }
    int getCurrentKeys() const { return currentKeys; }
    int getPressedKeys() const { return pressedKeys; }

  private:
    // The history entry `back` latches before the latest one.
    int history(int back) const;

    int heldKeys = 0;
    int tappedKeys = 0;
    int currentKeys = 0;
    int pressedKeys = 0;
    NumArray<int> keyHistory;
    int historyIndex = 0;
    int repeatDelay = 10;
};
