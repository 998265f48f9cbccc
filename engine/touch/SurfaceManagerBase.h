#pragma once

#include <vector>

#include "core/Object.h"
#include "core/Vector.h"
#include "engine/touch/SurfaceBase.h"

class Graphics;

// The ordered list of touch surfaces and the one place where touches are
// matched across them: every surface is prepared, the components of all
// surfaces are tried in precedence order (touch mode 3 first, within a mode
// the later surface and the later registration first) until one consumes the
// touch, then every surface finishes and delivers its events.
class SurfaceManagerBase : public virtual Object {
  public:
    SurfaceManagerBase() = default;
    SurfaceManagerBase(const SurfaceManagerBase&) = delete;
    SurfaceManagerBase& operator=(const SurfaceManagerBase&) = delete;
    ~SurfaceManagerBase() override;

    virtual Vector<SurfaceBase>* getSurfaces() { return &surfaces; }
    virtual void update() {}
    virtual void resetComponents();
    virtual void collectComponents();
    virtual void beginPaint(Graphics* g);
    virtual void endPaint(Graphics* g);
    virtual void paint(Graphics* g);
    // Every registered hit rectangle: a faint cyan fill with a red outline.
    virtual void drawHitAreas(Graphics* g);

    // Follows the application's orientation while it rotates automatically.
    void trackOrientation(bool force);
    void trackOrientation() { trackOrientation(false); }
    int getLastOrientation() const { return lastOrientation; }
    // The length of the gathering array, which only grows.
    int getCollectedLength() const { return static_cast<int>(collected.size()); }

  protected:
    Vector<SurfaceBase> surfaces;

  private:
    // Borrowed entries; only the first total of a processing count.
    std::vector<TouchComponent*> collected;
    int lastOrientation = 1;
};
