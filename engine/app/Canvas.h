#pragma once

#include <functional>
#include <string>

#include "core/Object.h"
#include "core/String.h"
#include "engine/app/KeyState.h"
#include "engine/app/TouchRecord.h"

class GLRender;
class Graphics;
class SurfaceManagerBase;

namespace platform {
class UrlOpener;
}

// The input host singleton, where the portable code meets the device: the
// key state, the hand-out of touch records to the surfaces, the screen's
// renderer and drawing context, the soft-key captions, the usable screen size
// and the status bar. The form stack drives it once a frame.
class Canvas : public virtual Object, public KeyState {
  public:
    static Canvas* getInstance() { return getInstance(true); }
    // Creates the singleton (registered in instancePool) when create is set.
    static Canvas* getInstance(bool create);

    Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    // The screen context: made on the first call and then prepared for each
    // frame (reset, recorded commands dropped).
    Graphics* beginGraphics() { return beginGraphics(screenGraphics); }
    // With a null g: makes the screen context the first time, afterwards
    // returns null and changes nothing. Any context is reset and its commands
    // dropped; the result is that context.
    Graphics* beginGraphics(Graphics* g);
    // Draws what g recorded (keepTarget: an off-screen target keeps what it
    // showed before).
    void flushGraphics(Graphics* g, bool keepTarget);
    void flushGraphics(Graphics* g) { flushGraphics(g, true); }
    // Ends the paint phase: the screen context is drawn.
    void flushGraphics() { flushGraphics(screenGraphics, true); }
    Graphics* getScreenGraphics() { return screenGraphics; }
    GLRender* getScreenRender() { return screenRender; }

    // Set while the display setting asks for speed before drawing; the
    // presentation may leave effects out.
    void setSpeedPriority(bool on) { speedPriority = on; }
    bool isSpeedPriority() const { return speedPriority; }

    // The colour of Graphics::fillBackground.
    void setBackgroundColor(int rgb) { backgroundColor = rgb; }
    int getBackgroundColor() const { return backgroundColor; }

    // Every touch record of the platform. With a surface manager each
    // surface, last first, gets a copy; without one the record is dropped.
    void dispatchTouch(const TouchRecord& record);
    void setSurfaceManager(SurfaceManagerBase* m) { surfaceManager = m; }
    SurfaceManagerBase* getSurfaceManager() { return surfaceManager; }
    // Sees every record that reaches dispatchTouch (the demo forms and tests).
    void setTouchTap(std::function<void(const TouchRecord&)> tap) { touchTap = std::move(tap); }

    // The captions a form announces; they are shown from the next paint
    // phase on.
    void setSoftLabels(const String& label1, const String& label2);
    void applySoftLabels();
    String getSoftLabel1() { return shownLabel1; }
    String getSoftLabel2() { return shownLabel2; }

    // The screen width; the height less the status bar while it is shown and
    // the host is not full screen.
    int getWidth();
    int getHeight();
    // 20 while the status bar is shown, else 0.
    int getStatusBarHeight();
    bool isFullScreen() const { return fullScreen; }
    // Full screen hides the status bar (mode 2), else it is shown (mode 1);
    // the system bar follows when the frame applies the mode.
    void setFullScreen(bool on);

  private:
    static Canvas* instance;

    GLRender* screenRender = nullptr;
    Graphics* screenGraphics = nullptr;
    int backgroundColor = 0;
    SurfaceManagerBase* surfaceManager = nullptr;
    std::function<void(const TouchRecord&)> touchTap;
    String pendingLabel1;
    String pendingLabel2;
    String shownLabel1;
    String shownLabel2;
    bool fullScreen = false;
    bool speedPriority = false;
};

// Asks the system to open the URL (http and https only, through the installed
// opener); nothing without one.
void openUrl(const String& url);
// The opener of openUrl (null: none); the caller keeps ownership.
void setUrlOpener(platform::UrlOpener* opener);
