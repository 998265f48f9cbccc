#pragma once

#include "core/Object.h"
#include "core/String.h"

// The window of the application: its size and frame rate.
class GLWindow : public virtual Object {
  public:
    ~GLWindow() override = default;

    // Keeps the size (the caption is not kept); true.
    bool setSize(const String& caption, int width, int height);
    // fps must be at least 1. Returns the interval in milliseconds.
    virtual int setFrameRate(int fps);
    virtual int getFrameInterval() { return frameInterval; }

    int width = 0;
    int height = 0;
    int frameRate = 0;
    int frameInterval = 0;
};
