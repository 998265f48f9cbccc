#pragma once

#include "core/Object.h"
#include "core/Vector.h"
#include "engine/surfaces/TouchEffect.h"

class Graphics;
class SurfaceBase;

// The one list of running touch effects, in creation order: drawn over all
// surfaces every frame, then aged.
class TouchEffectManager : public virtual Object {
  public:
    // Made on the first call and kept in instancePool.
    static TouchEffectManager* getInstance();

    TouchEffectManager() = default;
    TouchEffectManager(const TouchEffectManager&) = delete;
    TouchEffectManager& operator=(const TouchEffectManager&) = delete;
    ~TouchEffectManager() override;

    void add(TouchEffect* effect) { effects.addElement(effect); }
    // Every effect, oldest first, so that newer ones lie on top.
    void paint(Graphics* g);
    // Steps every effect, newest first; finished ones are removed.
    void update();
    void removeEffectsOf(SurfaceBase* owner);
    void removeAt(int index) { effects.removeElementAt(index); }
    int size() const { return effects.size(); }
    TouchEffect* effectAt(int index) const { return effects.elementAt(index); }

  private:
    static TouchEffectManager* instance;

    Vector<TouchEffect> effects;
};
