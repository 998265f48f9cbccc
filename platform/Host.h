#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/HostListener.h"
#include "platform/Image.h"
#include "platform/UrlOpener.h"

namespace platform {

class ScreenshotWriter;

struct HostConfig {
    std::string title = "Pitwall";
    // The logical frame the game draws, whatever the window size.
    int width = 320;
    int height = 480;
    // Window host: the window's first size; 0 fits a whole multiple of the frame into the
    // display.
    int windowWidth = 0;
    int windowHeight = 0;
    // Null: the backend's own (xdg-open for the window, a recording one headless).
    std::shared_ptr<UrlOpener> urlOpener;
};

// The operating-system side of the game: a GL ES 1.1 context with a frame target of the
// logical size, its presentation, input events and a few system services. Backends:
// the SDL window (Host.SDL.cpp) and EGL without any display (Host.Headless.cpp).
class Host {
  public:
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    virtual const char* backendName() const = 0;
    virtual bool isHeadless() const = 0;

    // The logical frame.
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes the frame target of a new size (the game's rotation); tells onResize.
    bool setSize(int width, int height);
    // Makes the game's GL context current.
    virtual void makeCurrent() = 0;
    // The framebuffer the game draws its frame into (0 when it is the surface's own).
    virtual unsigned frameFramebuffer() const = 0;
    // The logical frame as it is now, rows from the top.
    RgbaImage readFrame();
    // The same into `image`, whose pixel memory is kept when it has the frame's size.
    void readFrame(RgbaImage& image);
    // Shows the frame: hands it to the screenshot writer, then swaps. A host whose frame
    // stays as it is after the swap (headless) reads a run's last frame only once the run
    // is over (readUnreadFrame): not every frame, the one kept at the end.
    void present();
    // Hands the screenshot writer the last presented frame when present left it unread;
    // called when the frame loop ends, and before the frame target is made anew.
    void readUnreadFrame();

    // The frame being run, for the screenshot names; the frame loop sets it.
    void setFrameNumber(int64_t frame) { frame_ = frame; }
    int64_t frameNumber() const { return frame_; }
    void setScreenshotWriter(ScreenshotWriter* writer) { screenshots_ = writer; }
    // Whether a screenshot is taken of the frame.
    bool screenshotWanted(int64_t frame) const;
    // Whether the frame being run is drawn (the frame loop sets it): a window's always;
    // a headless host's only when a screenshot is taken of it or when the next frame
    // brings a touch (the drawing places the touch areas that the touch meets). An
    // undrawn frame runs everything else.
    void setFrameDrawn(bool drawn) { frameDrawn_ = drawn; }
    bool frameDrawn() const { return frameDrawn_; }

    // Events go to the listener (null: they are dropped).
    void setListener(HostListener* listener);
    // Delivers what is pending now.
    virtual void pollEvents() = 0;
    // Waits at most `microseconds` for events and delivers them.
    virtual void waitEvents(int64_t microseconds) = 0;
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Active state: only a change reaches the listener.
    void setActive(bool active);
    bool active() const { return active_; }

    // The device turned (debug key, input script, tests): asks shouldAutorotate, then
    // willRotate, resize, didRotate.
    void rotateDevice(int orientation);
    int deviceOrientation() const { return deviceOrientation_; }

    // Screen saver: disabled at launch, enabled again at terminate (and when the host ends).
    void setScreenSaverEnabled(bool enabled);
    bool screenSaverEnabled() const { return screenSaverEnabled_; }

    // Text input for the text-entry overlay: while on, typed text arrives as onText and
    // the input method's composition as onTextEditing.
    virtual void startTextInput() {}
    virtual void stopTextInput() {}
    // Where the text is typed, in frame points: the input method shows its candidates
    // beside it.
    virtual void setTextInputArea(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

    UrlOpenResult openUrl(const std::string& url) { return urlOpener_->open(url); }
    UrlOpener& urlOpener() { return *urlOpener_; }

    // The GL entry point of the context's library, or null.
    virtual void* procAddress(const char* name) = 0;

  protected:
    Host(const HostConfig& config, std::shared_ptr<UrlOpener> defaultOpener);

    virtual bool resizeFrame(int width, int height) = 0;
    virtual void swapBuffers() = 0;
    // Whether the frame's pixels stay as they are after swapBuffers until the next frame
    // draws (a pbuffer's do; a window's back buffer may be anything).
    virtual bool keepsFrameAfterSwap() const { return false; }
    virtual void applyScreenSaver(bool enabled) = 0;

    HostListener& listener() { return *listener_; }

  private:
    int width_;
    int height_;
    int64_t frame_ = 0;
    bool frameDrawn_ = true;
    bool quit_ = false;
    bool active_ = false;
    bool screenSaverEnabled_ = true;
    int deviceOrientation_ = 0;
    HostListener idle_;
    HostListener* listener_ = &idle_;
    ScreenshotWriter* screenshots_ = nullptr;
    bool frameUnread_ = false; // the last presented frame is still to be read
    std::shared_ptr<UrlOpener> urlOpener_;
};

// The SDL window with an OpenGL ES 1.1 context. Null and a reason when no window can be
// opened (no display, or SDL fell back to a driver that shows nothing).
std::unique_ptr<Host> createWindowHost(const HostConfig& config, std::string& error);

// EGL on Mesa's surfaceless platform: an RGBA8 pbuffer of the frame size, no X server.
std::unique_ptr<Host> createHeadlessHost(const HostConfig& config, std::string& error);

// The window unless `headless`; where no window can be opened, headless, with the
// reason in `note`. Null (and `error`) only when neither works.
std::unique_ptr<Host> createHost(bool headless, const HostConfig& config, std::string& note,
                                 std::string& error);

} // namespace platform
