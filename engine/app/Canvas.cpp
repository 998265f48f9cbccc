/*
 * Joins the drawing, touch and caption sides of the screen for the frame code. A frame prepares
 * the screen context with beginGraphics and draws what was recorded with flushGraphics. Touch
 * records go to the tap first and then to the surfaces. Screen size and status bar come from the
 * free functions of DeviceFacts, adjusted here for full screen.
 */
#include "engine/app/Canvas.h"

#include "core/GlobalObjects.h"
#include "engine/app/DeviceFacts.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ScreenFacts.h"
#include "engine/touch/SurfaceManagerBase.h"
#include "platform/UrlOpener.h"

Canvas* Canvas::instance = nullptr;

namespace {

platform::UrlOpener* urlOpener = nullptr;

} // namespace

Canvas* Canvas::getInstance(bool create) {
    if (instance == nullptr && create) {
        instance = new Canvas();
        instancePool.addElement(instance);
    }
    return instance;
}

Canvas::Canvas() {
    // The lambda reads the member when it is called, so a later setBackgroundColor shows without
    // installing the source again.
    setBackgroundColorSource([this] { return backgroundColor; });
}

Canvas::~Canvas() {
    if (instance == this) {
        instance = nullptr;
        // The installed source captures this, so it is replaced by an empty one before the object
        // is gone.
        setBackgroundColorSource({});
    }
    delete screenRender;
    screenRender = nullptr;
    delete screenGraphics;
    screenGraphics = nullptr;
}

Graphics* Canvas::beginGraphics(Graphics* g) {
    if (g == nullptr) {
        // beginGraphics() passes screenGraphics, which is null only until the lines below have
        // run, so the context is made once.
        if (screenGraphics != nullptr) return nullptr;
        screenRender = new GLRender();
        screenGraphics = new Graphics(screenRender);
        g = screenGraphics;
    }
    g->reset();
    g->clearCommands();
    return g;
}

void Canvas::flushGraphics(Graphics* g, bool keepTarget) {
    if (g != nullptr) g->flush(keepTarget);
}

void Canvas::dispatchTouch(const TouchRecord& record) {
    if (touchTap) touchTap(record);
    if (surfaceManager == nullptr) return;
    Vector<SurfaceBase>* surfaces = surfaceManager->getSurfaces();
    for (int i = surfaces->size() - 1; i >= 0; --i) {
        surfaces->elementAt(i)->handleMotion(record);
    }
}

void Canvas::setSoftLabels(const String& label1, const String& label2) {
    pendingLabel1 = label1;
    pendingLabel2 = label2;
}

void Canvas::applySoftLabels() {
    // Only a caption whose text differs is copied, so repeating the same labels each frame costs
    // two comparisons.
    if (shownLabel1.text != pendingLabel1.text) shownLabel1 = pendingLabel1;
    if (shownLabel2.text != pendingLabel2.text) shownLabel2 = pendingLabel2;
}

int Canvas::getWidth() {
    return getScreenWidth();
}

int Canvas::getHeight() {
    // With a screen height of 480 and a bar of 20 the result is 460; in full screen it is 480.
    return getScreenHeight() - (fullScreen ? 0 : getStatusBarHeight());
}

int Canvas::getStatusBarHeight() {
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::getStatusBarHeight();
}

void Canvas::setFullScreen(bool on) {
    fullScreen = on;
    setStatusBarHidden(on);
}

void openUrl(const String& url) {
    if (urlOpener != nullptr) urlOpener->open(url.text);
}

void setUrlOpener(platform::UrlOpener* opener) {
    urlOpener = opener;
}
