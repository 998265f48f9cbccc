#pragma once

#include "tools/bundle/Source.h"

#include <string>
#include <vector>

// A sprite bank as the bundle tool writes it: frames, tracks and keyframes.
struct BankKey {
    int frame = 0;
    // >= 0 an image of the bank's group; -2 filled rectangle, -3 outline,
    // -4 line; -1, -5, -6, -9 markers.
    int kind = 0;
    int sx = 0, sy = 0, w = 0, h = 0;
    int offX = 0, offY = 0;
    bool flipH = false, flipV = false;
    int blend = 0;
    // 0xAARRGGBB.
    unsigned int colour = 0;
};

struct BankTrack {
    std::vector<BankKey> keys;
};

struct SpriteBank {
    int frameCount = 1;
    std::vector<BankTrack> tracks;
};

// The bank file, version 1: the byte 0xFF, the track count and the frame
// count (int16), then per track its key count (int16) and its keys, each
// frame, kind, offX, offY (int16), blend (byte), the colour A, R, G, B when
// the kind draws with it, sx and sy (int16) for images, w and h (int16) and
// for images a flip byte (bit 0 horizontal, bit 1 vertical). Big-endian.
std::vector<char> encodeSpriteBank(const SpriteBank& bank);

// Reads the lines of a bank block of a pack description (see
// assets/README.md): "track" followed by "key" lines, or the one-track forms
// "still" and "strip". Raises a SourceError naming the line for anything it
// cannot read, a frame outside the bank, keys out of frame order or a value
// that does not fit its field.
SpriteBank parseSpriteBank(const std::string& file, int frameCount, const std::vector<SourceLine>& lines);
