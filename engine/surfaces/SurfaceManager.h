#pragma once

#include "engine/touch/SurfaceManagerBase.h"

class GamePad;
class GameView;
class Graphics;

// The game's surface manager: the game view, then the pad. Made once in the
// first frame, it loads both surfaces' pictures from "system.dat"; every
// painted frame it lays the screen out (the view's rectangle, the pad's mode,
// whether the status bar shows) and paints the surfaces and the touch
// effects.
class SurfaceManager : public virtual SurfaceManagerBase {
  public:
    // Made on the first call. A missing system pack raises a String naming
    // it; a pack that cannot be read raises what its reader raised. Either
    // way the manager stays made and registered, without surfaces.
    static SurfaceManager* getInstance();
    static SurfaceManager* existingInstance() { return instance; }
    // The input host's manager when it is this type, else null.
    static SurfaceManager* ofCanvas();

    ~SurfaceManager() override;

    void update() override;
    void paint(Graphics* g) override;
    // The game keeps the hit-area overlay off.
    void drawHitAreas(Graphics* /*g*/) override {}

    GameView* getView() { return view; }
    GamePad* getPad() { return pad; }
    bool isSizeSwapped() const { return sizeSwapped; }

  private:
    SurfaceManager() = default;
    void create();

    static SurfaceManager* instance;

    bool sizeSwapped = false;
    GameView* view = nullptr;
    GamePad* pad = nullptr;
};
