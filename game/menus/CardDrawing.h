#pragma once

#include "core/String.h"

class AppData;
class Graphics;
class ResourceManager;

// Small drawing steps that the car, group and result screens share: texts
// in the screens' colours, sprite frames by a counter, and the frame timing
// of the figures' pose banks.
class CardDrawing {
  public:
    // The screens' colours.
    static constexpr int kCaption = 0x3c64c8;
    static constexpr int kValue = 0x1e1e1e;
    static constexpr int kGrey = 0x808080;
    static constexpr int kRule = 0x999999;
    static constexpr int kRed = 0xff0000;
    static constexpr int kBlue = 0x0000ff;
    // Anchors of Graphics::drawString: the top at y, and x the left edge,
    // the centre or the right edge.
    static constexpr int kLeft = 0x11;
    static constexpr int kCentre = 0x12;
    static constexpr int kRight = 0x14;

    // text in colour at (x, y) by anchor.
    static void text(Graphics* g, const String& text, int x, int y, int colour, int anchor = kLeft);
    // A line of the colour from (x1, y1) to (x2, y2).
    static void line(Graphics* g, int x1, int y1, int x2, int y2, int colour);
    // The frame counter stands at (counter modulo the frames) of the bank.
    static void drawAt(Graphics* g, ResourceManager* pack, int bank, long long counter, int x, int y,
                       int track = -1);
    // The bank at its current frame.
    static void drawCurrent(Graphics* g, ResourceManager* pack, int bank, int x, int y);
    // Frame frame of the bank cropped to perMille thousandths of its width.
    static void drawCropped(Graphics* g, AppData* app, ResourceManager* pack, int bank, int frame, int x,
                            int y, int perMille);
    // Updates a frame of the body-pack pose bank lasts (at least 1).
    static int ticksPerFrame(int pose);
};
