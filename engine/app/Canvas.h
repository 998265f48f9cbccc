#pragma once

#include <functional>

#include "core/Object.h"
#include "core/String.h"
#include "engine/app/TouchRecord.h"

class Graphics;
class SurfaceManagerBase;

// The input host singleton: touch dispatch to the surfaces, the soft-key
// captions and, to come, the key state, the screen's renderer and drawing
// context, the screen size and the status bar.
//
// Still to be completed with the key state, the renderer and the surfaces:
// the key bit sets and their latch (updateKeys, clearKeys, tapKey, pressKey,
// releaseKey, isKeyDown, isKeyPressed, isKeyRepeat), the screen renderer and
// drawing context (beginGraphics, flushGraphics), the hand-out of touch
// records to the surfaces, the background colour, getWidth, getHeight,
// the full-screen switch and openUrl. Until then those members do nothing.
class Canvas : public virtual Object {
  public:
    static Canvas* getInstance() { return getInstance(true); }
    // Creates the singleton (registered in instancePool) when create is set.
    static Canvas* getInstance(bool create);

    Canvas();
    ~Canvas() override;

    // Every touch record of the platform. With a surface manager each
    // surface, last first, gets a copy; without one the record is dropped.
    void dispatchTouch(const TouchRecord& record);
    void setSurfaceManager(SurfaceManagerBase* m) { surfaceManager = m; }
    SurfaceManagerBase* getSurfaceManager() { return surfaceManager; }
    // Sees every record that reaches dispatchTouch (the demo forms and tests).
    void setTouchTap(std::function<void(const TouchRecord&)> tap) { touchTap = std::move(tap); }

    // The captions a form announces; they are shown from the next latch on.
    void setSoftLabels(const String& label1, const String& label2);
    void applySoftLabels();
    String getSoftLabel1() { return shownLabel1; }
    String getSoftLabel2() { return shownLabel2; }

    // The per-frame key latch and the reset after a resume.
    void updateKeys() {}
    void clearKeys() {}

    // The screen's drawing context prepared for a new frame (none yet), and
    // its flush.
    Graphics* beginGraphics() { return nullptr; }
    void flushGraphics() {}

  private:
    static Canvas* instance;

    SurfaceManagerBase* surfaceManager = nullptr;
    std::function<void(const TouchRecord&)> touchTap;
    String pendingLabel1;
    String pendingLabel2;
    String shownLabel1;
    String shownLabel2;
};
