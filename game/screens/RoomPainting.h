#pragma once

#include "core/Ary.h"

class AppData;
class Graphics;
class ResourceManager;

// Small drawing services that the room's painters share: the sprite tracks
// they measure and stretch, and look-ups that answer null rather than raise.
namespace roompaint {

// The room view's insets: the status bar's band above it.
constexpr int kInsetX = 0;
constexpr int kInsetY = 23;

// One track of a sprite frame: the picture's index in the pack and its source
// rectangle, and the track's offset. valid is false for a missing pack, bank,
// frame or track.
struct SpritePart {
    bool valid = false;
    int image = 0;
    int sx = 0;
    int sy = 0;
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
};
SpritePart spritePart(ResourceManager* pack, int bank, int frame, int track = 0);

// The bank at its current frame.
void drawCurrentFrame(Graphics* g, ResourceManager* pack, int bank, int x, int y);
// Track 0 of the frame stretched to width w at its own height, its offset
// ignored.
void drawStretched(Graphics* g, ResourceManager* pack, int bank, int frame, int x, int y, int w);
// Frames and tracks of the bank; 0 when it is missing.
int bankFrames(ResourceManager* pack, int bank);
int trackCount(ResourceManager* pack, int bank);

// A black veil of alpha a (blend mode 1, destination 255 - a) over
// (0, 0, w, h), then plain drawing again.
void veil(Graphics* g, int a, int w, int h);

// The game view's logical size.
int logicalWidth();
int logicalHeight();

// Game-record int slot; fallback without a game in hand.
int gameValue(const AppData* data, int slot, int fallback = 0);

// Element i of the table; null outside it.
template <class T> T* recordAt(const Ary<T>& table, int i) {
    return i >= 0 && i < table.length ? table.get(i) : nullptr;
}

} // namespace roompaint
