#pragma once

#include <functional>

// What the drawing context and the off-screen images need to know of the application frame:
// the window size (the screen context's logical size), the display scale in percent of the
// 240-pixel design square, and the input host's background colour. The application frame
// fills them in when its window is set up or turns; until then they describe a 320x480
// window.
struct ScreenFacts {
    int windowWidth = 320;
    int windowHeight = 480;
    // min(width, height) * 100 / 240 + 0.00001, in single precision.
    float displayScale = 133.33334f;
};

const ScreenFacts& getScreenFacts();
void setScreenFacts(const ScreenFacts& facts);

// The display scale of a screen of that size: min(w, h) * 100 / 240 + 0.00001, in float.
float displayScaleFor(int width, int height);

// Where Graphics::fillBackground takes its colour from: the input host installs its
// getBackgroundColor here; until then (or after an empty function) the colour is 0.
void setBackgroundColorSource(std::function<int()> source);
int getBackgroundColorFromHost();
