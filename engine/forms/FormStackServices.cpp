/*
 * Connects the form stack to the canvas, surfaces, scheduler and application through one
 * replaceable object. Touch areas link one frame to the next: painting drops the old components
 * and lets the surfaces draw, and the following frame's touch step works on what that painting
 * left. Most calls that need the surface manager do nothing without one, while painting falls back
 * to the forms alone.
 */
#include "engine/forms/FormStackServices.h"

#include "core/Thread.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/SurfaceManager.h"

namespace {

FormStackServices* installed = nullptr;

} // namespace

FormStackServices& formStackServices() {
    static DefaultFormStackServices defaults;
    // Looked up on every call, so installing other services takes effect at once, even for stacks
    // that already exist.
    return installed != nullptr ? *installed : defaults;
}

void setFormStackServices(FormStackServices* services) {
    installed = services;
}

void DefaultFormStackServices::announceSoftLabels(const String& label1, const String& label2) {
    Canvas::getInstance()->setSoftLabels(label1, label2);
}

void DefaultFormStackServices::resumeInput() {
    Canvas* canvas = Canvas::getInstance();
    if (SurfaceManagerBase* sm = canvas->getSurfaceManager()) sm->resetComponents();
    canvas->clearKeys();
}

void DefaultFormStackServices::resetSurfacesOnFormChange() {
    SurfaceManager* sm = SurfaceManager::ofCanvas();
    if (sm == nullptr) return;
    Vector<SurfaceBase>* surfaces = sm->getSurfaces();
    for (int i = 0; i < surfaces->size(); ++i) {
        SurfaceBase* s = surfaces->elementAt(i);
        // Surfaces that answer false keep their components while forms come and go.
        if (s->resetsOnFormChange()) s->resetComponents();
    }
}

void DefaultFormStackServices::processTouches() {
    SurfaceManager* sm = SurfaceManager::ofCanvas();
    if (sm == nullptr) return;
    sm->trackOrientation(false);
    sm->collectComponents();
    sm->trackOrientation(false);
}

bool DefaultFormStackServices::textEntryIdle() {
    IApplication* app = IApplication::getCurrentApp();
    // Without an application object the handshake counts as idle, so forms still update.
    return app == nullptr || app->textInputState == 0;
}

void DefaultFormStackServices::latchInput() {
    Canvas* canvas = Canvas::getInstance();
    canvas->applySoftLabels();
    canvas->updateKeys();
}

void DefaultFormStackServices::runScheduler() {
    Thread::getInstance()->run();
}

void DefaultFormStackServices::paintScreen(FormManager& forms) {
    Canvas* canvas = Canvas::getInstance();
    SurfaceManager* sm = SurfaceManager::ofCanvas();
    if (sm != nullptr) {
        sm->trackOrientation(false);
        // Must come before painting, which places the new components; dropping them afterwards
        // would leave the next touch step nothing to match.
        sm->resetComponents();
        sm->update();
    }
    Graphics* g = canvas->beginGraphics();
    // Without a drawing context nothing is painted or flushed, though the surfaces have already
    // been reset and updated.
    if (g == nullptr) return;
    if (sm != nullptr) {
        sm->beginPaint(g);
        // The forms are drawn from inside this call, by the game view's surface, so they are not
        // painted separately here.
        sm->paint(g);
        sm->endPaint(g);
        sm->drawHitAreas(g);
    } else {
        // Without the game's surfaces the forms paint straight onto the
        // screen.
        forms.paint(g);
    }
    canvas->flushGraphics();
}

void DefaultFormStackServices::endPaintPhase() {
    if (SurfaceManager* sm = SurfaceManager::ofCanvas()) sm->trackOrientation(false);
}

void DefaultFormStackServices::selectLayer(Graphics* g, int layer, bool retainText) {
    if (g != nullptr) g->setLayer(layer, retainText);
}
