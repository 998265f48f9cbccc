/*
 * Stores the window's size and derives the frame interval from the frame rate.
 */
#include "engine/app/GLWindow.h"

bool GLWindow::setSize(const String& /*caption*/, int w, int h) {
    width = w;
    height = h;
    return true;
}

int GLWindow::setFrameRate(int fps) {
    frameRate = fps;
    // Integer division drops the remainder: 60 fps gives 16 ms, 30 gives 33.
    frameInterval = 1000 / fps;
    return frameInterval;
}
