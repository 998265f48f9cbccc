/*
 * Runs the per-frame touch processing across the ordered surface list and passes paint calls on to
 * the surfaces. collectComponents prepares every surface, gathers the registered components into
 * one array, orders them by touch mode and offers them one at a time until one consumes the touch,
 * after which every surface finishes. The gathered pointers are borrowed from the surfaces' pools
 * and are refilled by each processing.
 */
#include "engine/touch/SurfaceManagerBase.h"

#include <utility>

#include "engine/app/IApplication.h"
#include "engine/graphics/Graphics.h"

SurfaceManagerBase::~SurfaceManagerBase() {
    collected.clear();
    surfaces.removeAllElements();
}

void SurfaceManagerBase::resetComponents() {
    for (int i = surfaces.size() - 1; i >= 0; --i)
        surfaces.elementAt(i)->resetComponents();
}

void SurfaceManagerBase::beginPaint(Graphics* g) {
    for (int i = surfaces.size() - 1; i >= 0; --i)
        surfaces.elementAt(i)->beginPaint(g);
}

void SurfaceManagerBase::endPaint(Graphics* g) {
    for (int i = surfaces.size() - 1; i >= 0; --i)
        surfaces.elementAt(i)->endPaint(g);
}

void SurfaceManagerBase::paint(Graphics* g) {
    for (int i = 0; i < surfaces.size(); ++i)
        surfaces.elementAt(i)->paint(g);
}

void SurfaceManagerBase::collectComponents() {
    for (int i = 0; i < surfaces.size(); ++i)
        surfaces.elementAt(i)->prepareTouches();
    // Counted only after every surface has been prepared, because preparing also sorts the
    // registered components that are copied below.
    int total = 0;
    for (int i = 0; i < surfaces.size(); ++i)
        total += surfaces.elementAt(i)->getComponentCount();
    // The array grows but never shrinks, so entries from total onwards may be left from an earlier
    // processing; the loops below stop at total, not at size().
    if (static_cast<int>(collected.size()) < total) collected.assign(static_cast<size_t>(total), nullptr);
    int next = 0;
    for (int i = 0; i < surfaces.size(); ++i) {
        SurfaceBase* s = surfaces.elementAt(i);
        for (int j = 0; j < s->getComponentCount(); ++j)
            collected[static_cast<size_t>(next++)] = s->getComponent(j);
    }
    for (int pass = 0; pass < total; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < total; ++i) {
            // The strict comparison keeps equal modes in gathering order, which the backward walk
            // below relies on. Modes 1, 3, 1, 0 become 0, 1, 1, 3, with the two 1s still in their
            // original order.
            if (collected[static_cast<size_t>(i + 1)]->getTouchMode() <
                collected[static_cast<size_t>(i)]->getTouchMode()) {
                std::swap(collected[static_cast<size_t>(i)], collected[static_cast<size_t>(i + 1)]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    // Walking from the end tries the highest mode first and, within a mode, the later surface and
    // later registration first. A match that returns false, as for a touch outside, lets the walk
    // go on.
    for (int i = total - 1; i >= 0; --i) {
        TouchComponent* c = collected[static_cast<size_t>(i)];
        if (c->surface != nullptr && c->surface->matchComponent(c)) break;
    }
    // Runs even when nothing consumed the touch, since leave, press-ended and hold events are also
    // produced here.
    for (int i = surfaces.size() - 1; i >= 0; --i)
        surfaces.elementAt(i)->finishTouches();
}

void SurfaceManagerBase::trackOrientation(bool /*force*/) {
    IApplication* app = IApplication::getCurrentApp();
    // Without an application or automatic rotation the previous value stays, initially 1.
    if (app != nullptr && IApplication::isAutoRotate()) lastOrientation = app->getOrientation();
}

void SurfaceManagerBase::drawHitAreas(Graphics* g) {
    if (g == nullptr) return;
    for (int i = 0; i < surfaces.size(); ++i) {
        SurfaceBase* s = surfaces.elementAt(i);
        const double f = s->isScaleEnabled() ? static_cast<double>(s->getScale()) / 100.0 : 1.0;
        for (int j = s->getComponentCount() - 1; j >= 0; --j) {
            TouchComponent* c = s->getComponent(j);
            // Reverses the screen-to-unit mapping: at scale 150, x 33 becomes 49.5, is cut to 49,
            // and is then offset by the view's origin.
            const float x = s->getX() + static_cast<float>(static_cast<int>(c->x * f));
            const float y = s->getY() + static_cast<float>(static_cast<int>(c->y * f));
            const auto w = static_cast<float>(static_cast<int>(c->width * f));
            const auto h = static_cast<float>(static_cast<int>(c->height * f));
            g->setColor(0, 255, 255);
            g->setRenderMode(1, 32, 223);
            g->fillRect(x, y, w, h);
            g->resetRenderMode();
            g->setColor(255, 0, 0);
            g->drawRect(x, y, w - 1, h - 1);
        }
    }
}
