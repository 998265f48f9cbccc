/*
 * Holds the running touch effects and passes drawing and ageing on to each; one whose step returns
 * true leaves the list.
 */
#include "engine/surfaces/TouchEffectManager.h"

#include "core/GlobalObjects.h"

TouchEffectManager* TouchEffectManager::instance = nullptr;

TouchEffectManager* TouchEffectManager::getInstance() {
    if (instance == nullptr) {
        instance = new TouchEffectManager();
        instancePool.addElement(instance);
    }
    return instance;
}

TouchEffectManager::~TouchEffectManager() {
    if (instance == this) instance = nullptr;
    effects.removeAllElements();
}

void TouchEffectManager::paint(Graphics* g) {
    for (int i = 0; i < effects.size(); ++i)
        effects.elementAt(i)->draw(g);
}

void TouchEffectManager::update() {
    // Going backwards, a removal shifts only entries already visited. The index is checked again
    // in case the list has shrunk by more than one.
    for (int i = effects.size() - 1; i >= 0; --i) {
        if (i >= effects.size()) continue;
        if (effects.elementAt(i)->step()) removeAt(i);
    }
}

void TouchEffectManager::removeEffectsOf(SurfaceBase* owner) {
    for (int i = effects.size() - 1; i >= 0; --i)
        if (effects.elementAt(i)->owner == owner) removeAt(i);
}
