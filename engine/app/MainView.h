#pragma once

#include <functional>
#include <vector>

#include "engine/app/TouchRecord.h"

class ViewTarget;

// An orientation the title screen asks for, applied after the next frame;
// -1 when none.
extern int forcedOrientation;
// An orientation the management screens wait for: when the device reaches it
// the view turns to it; -1 when none.
extern int pendingAutoOrientation;

// The one full-screen view the game draws into: it runs a frame of the
// application on every timer tick, carries the text-entry handshake, turns
// the platform's touches into touch records for the input host, and turns
// itself as the game and the device ask.
class MainView {
  public:
    struct Point {
        float x = 0;
        float y = 0;
    };

    // Turns the view to the current orientation, sets the GL state up and
    // lays the frame target out.
    explicit MainView(ViewTarget& target);

    // One frame: nothing while the application is suspended.
    void mainLoop();
    // The frame target has a new size: the screen size follows it. The frame
    // that follows comes with the timer's next tick.
    void layoutSubviews();
    // False when the frame target is incomplete; the screen size then stays.
    bool createFramebuffer();

    // The touches of one platform callback; at most five points are kept.
    void touchesBegan(const std::vector<Point>& touches) { dispatchPoints(0, touches); }
    void touchesEnded(const std::vector<Point>& touches) { dispatchPoints(1, touches); }
    void touchesMoved(const std::vector<Point>& touches) { dispatchPoints(3, touches); }
    // One point, action 2 at (0, 0), whatever was touched.
    void touchesCancelled();
    // A record of the platform, taken by its first point's action.
    void touch(const TouchRecord& record);

    // Turns the view to 0, 90, 180 or 270 degrees: the frame becomes
    // 480 x 320 for 90 and 270, else 320 x 480.
    void rotate(int degrees);
    // rotate with the degrees of the current orientation.
    void rotateAuto();
    // After every frame: applies a forced orientation.
    void portraitLockChanging();

    // The device turned to orientation index o (0..3).
    bool shouldAutorotate(int o);
    void willRotate();
    void didRotate();
    bool isRotating() const { return rotating_; }

    // The text-entry view's opening and closing.
    void setKeyboardHandlers(std::function<void()> open, std::function<void()> close);
    // Turns the text-entry view with the view (degrees), after a device rotation.
    void setKeyboardRotator(std::function<void(int)> rotate) { rotateKeyboard_ = std::move(rotate); }
    // Draws what lies over the game (the text-entry view) at the end of every frame.
    void setOverlayPainter(std::function<void()> paint) { paintOverlay_ = std::move(paint); }

    // The end of the run: every singleton is deleted while the GL context is
    // still current, then the frame's objects.
    void dealloc();

  private:
    void dispatchPoints(int action, const std::vector<Point>& touches);
    void textEntryStep();

    ViewTarget& target_;
    bool rotating_ = false;
    std::function<void()> openKeyboard_;
    std::function<void()> closeKeyboard_;
    std::function<void(int)> rotateKeyboard_;
    std::function<void()> paintOverlay_;
};

// The degrees of an orientation index: 0, 90, 180, 270; 0 outside 0..3.
int degreesOf(int orientation);
// The status-bar mode for orientation o and the pad mode m: shown (1) in
// portrait with the compact pad, hidden (2) in portrait otherwise and in
// landscape, shown for any other o.
int statusBarModeFor(int o, int padMode);
