#pragma once

#include <array>
#include <memory>

#include "engine/graphics/Font.h"
#include "engine/touch/SurfaceBase.h"

class Canvas;
class GLRender;
class Graphics;
class IApplication;
class JarInflater;
class SurfaceImages;
class TouchEffectManager;

// The touch surface that supplies the phone's keys: in the free space around
// the game view it paints a full keypad (mode 0: the arrows, select and the
// soft keys), a compact strip with the soft keys (mode 1) or two soft keys in
// the bottom corners (mode 2), and
// turns taps on its keys into key bits of the input host. It is the last
// surface, so touches are offered to it first. Its pictures are three images
// of the system pack cut into regions by a fixed table; its unit is the
// pictures' design width of 320.
class GamePad : public virtual SurfaceBase {
  public:
    // Region record: image, x offset, y offset, source x, source y, width,
    // height (design pixels).
    using Region = std::array<int, 7>;
    // Key record: left, right, top, bottom margin, normal, pressed and
    // disabled region (-1 none).
    using Key = std::array<int, 7>;

    static GamePad* getInstance();
    // "keypad01.png", "keypad02.png", "battery.png" from the system pack.
    static void loadImages(JarInflater* pack);

    GamePad();
    ~GamePad() override;

    int getMode() const { return mode; }
    void setMode(int value) { mode = value; }
    bool resetsOnFormChange() override { return false; }
    void beginPaint(Graphics* g) override;
    void paint(Graphics* g) override;
    // Paints the pad into a recording of its own. When nothing of it meets the rectangle
    // (x, y, w, h) of the frame, the recording is drawn into the current framebuffer at once
    // and the pad's paint later in this paint phase draws nothing (true); otherwise it is
    // dropped with the touch areas it registered, and the pad paints as usual (false).
    bool paintAhead(float x, float y, float w, float h);
    bool isDrawnAhead() const { return drawnAhead; }
    void handleEvent(TouchEvent& event) override;

    void drawKey(Graphics* g, float x, float y, int key, int mask, bool enabled);
    void drawKey(Graphics* g, float x, float y, int key, int mask) { drawKey(g, x, y, key, mask, true); }
    void drawKey(Graphics* g, float x, float y, int key) { drawKey(g, x, y, key, 0, true); }
    void drawRegion(Graphics* g, float x, float y, float w, float h, int region);
    void drawRegion(Graphics* g, float x, float y, int region);
    void drawBattery(Graphics* g, float x, float y);
    void drawClock(Graphics* g, float x, float y);

    // The region of the battery icon for a level of 0 to 100.
    static int batteryRegion(int percent) { return percent == 100 ? 50 : 36 + percent * 14 / 100; }
    static const Region& region(int index);
    static const Key& key(int index);
    static constexpr int kRegions = 51;
    static constexpr int kKeys = 14;

  private:
    static GamePad* instance;
    static SurfaceImages* pictures;

    void softKeys(Graphics* g, bool link, float lx, float ly, float rx, float ry, float bx, float by);

    IApplication* application = nullptr;
    Canvas* canvas = nullptr;
    TouchEffectManager* effects = nullptr;
    Font font;
    int mode = 0;
    std::unique_ptr<GLRender> aheadRender;
    std::unique_ptr<Graphics> aheadGraphics;
    bool drawnAhead = false;
};
