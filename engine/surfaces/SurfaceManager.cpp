/*
 * Loads the pictures of the view and the pad, then arranges and paints both on the canvas.
 * getInstance builds the single manager and create fills it; until create has finished, view and
 * pad may be null, and update then does nothing. update goes from the screen size to the pad mode,
 * then to the full-screen state and last to the rectangles, each step resting on the one before.
 */
#include "engine/surfaces/SurfaceManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/ResourceConnection.h"
#include "core/SystemTime.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/TouchEffectManager.h"

SurfaceManager* SurfaceManager::instance = nullptr;

// instance is set and registered before create runs, so a call made from within create gets this
// object instead of starting a second one.
SurfaceManager* SurfaceManager::getInstance() {
    if (instance == nullptr) {
        instance = new SurfaceManager();
        instancePool.addElement(instance);
        instance->create();
    }
    return instance;
}

SurfaceManager* SurfaceManager::ofCanvas() {
    Canvas* canvas = Canvas::getInstance(false);
    return canvas != nullptr ? dynamic_cast<SurfaceManager*>(canvas->getSurfaceManager()) : nullptr;
}

SurfaceManager::~SurfaceManager() {
    if (instance == this) instance = nullptr;
    Canvas* canvas = Canvas::getInstance(false);
    // The canvas is detached only if it still points here, so a manager set later is left in
    // place.
    if (canvas != nullptr && canvas->getSurfaceManager() == this) canvas->setSurfaceManager(nullptr);
    surfaces.removeAllElements();
}

void SurfaceManager::create() {
    IApplication* app = IApplication::getCurrentApp();
    if (app != nullptr) {
        const int w = app->getWidth(), h = app->getHeight();
        // True when the sizes contradict the orientation at creation, for example 320 by 480
        // reported while landscape. update needs it to judge later readings.
        sizeSwapped = app->isLandscape() ? w < h : w > h;
    }
    Canvas::getInstance()->setSurfaceManager(this);
    const long long start = currentTimeMillis();
    ByteArray* bytes = openResource(3, false, String("system.dat"));
    if (bytes == nullptr) throw String("the pack \"system.dat\" is missing");
    auto pack = std::make_unique<JarInflater>(bytes);
    try {
        GameView::loadImages(pack.get());
        GamePad::loadImages(pack.get());
    } catch (...) {
        pack->close();
        throw;
    }
    consoleWrite("system=" + std::to_string(currentTimeMillis() - start));
    pack->close();
    pack.reset();
    // Reached only after both picture sets have loaded; if loading throws, view and pad stay null.
    view = GameView::getInstance();
    pad = GamePad::getInstance();
    surfaces.addElement(view);
    surfaces.addElement(pad);
}

void SurfaceManager::update() {
    if (view == nullptr || pad == nullptr) return;
    GameHooks& hooks = gameHooks();
    Canvas* canvas = Canvas::getInstance();
    TouchEffectManager* effects = TouchEffectManager::getInstance();
    FormManager* forms = hooks.formManager();
    FormBase* bottom = forms != nullptr && forms->getFormCount() > 0 ? forms->getForm(0) : nullptr;
    IApplication* app = IApplication::getCurrentApp();
    const int W = app != nullptr ? app->getWidth() : getScreenWidth();
    int H = app != nullptr ? app->getHeight() : getScreenHeight();
    const bool landscape = app != nullptr && app->isLandscape();
    float cw = static_cast<float>(canvas->getWidth());
    float ch = static_cast<float>(canvas->getHeight());

    // True when width and height compare the other way round than they did at creation for the
    // same orientation. Created in portrait at 320 by 480, sizeSwapped is false; a portrait
    // reading of 480 by 320 then makes 480 the height. Equal sizes never count.
    const bool heightIsWidth = !sizeSwapped ? (!landscape && W > H) || (landscape && W < H)
                                            : (!landscape && W < H) || (landscape && W > H);
    if (heightIsWidth) {
        H = W;
        ch = cw;
    }
    // The old sizes must be read before the first setSize below, because the end of the method
    // compares against them.
    const float v0w = view->getWidth(), v0h = view->getHeight();
    const float p0w = pad->getWidth(), p0h = pad->getHeight();
    const float vs = view->getScale(), ps = pad->getScale();

    // The mode is chosen with the view at 240 by 240 units. With both scales at 200 the view takes
    // 480 pixels: H = 540 leaves 60, less than 80, so mode 2; H = 700 leaves 220, less than 320,
    // so mode 1; H = 800 leaves 320, so the setting decides.
    view->setSize(vs * 240 / 100, vs * 240 / 100);
    const float spare = static_cast<float>(H) - view->getHeight();
    int m = 0;
    if (ps * 40 / 100 > spare) {
        m = 2;
    } else if (ps * 160 / 100 > spare) {
        m = 1;
    } else {
        const std::vector<int> settings = hooks.systemSettings();
        m = settings.size() > 18 ? settings[18] : 0;
    }
    if (pad->getMode() != m) pad->setMode(m);

    float p = 0;
    bool full = true;
    const auto bar = static_cast<float>(canvas->getStatusBarHeight());
    if (m == 0) {
        p = ps * 160 / 100;
        full = true;
    } else if (m == 1) {
        const float k = deviceClass == 0 ? 90.0f : 66.0f;
        // The strip kept free below the view is capped so that view, strip and status bar fit into
        // H. With ps 200, deviceClass 0, spare 220 and a bar of 50, p is min(180, 170) = 170.
        p = std::min(ps * k / 100, spare - bar);
        full = static_cast<float>(H) < view->getHeight() + p + bar;
    } else if (m == 2) {
        p = 0;
        full = true;
    } else {
        p = 0;
        full = static_cast<float>(H) < view->getHeight() + bar;
    }
    if (canvas->isFullScreen() != full) {
        canvas->setFullScreen(full);
        // The canvas size is read again because switching full screen can change it.
        cw = static_cast<float>(canvas->getWidth());
        ch = static_cast<float>(canvas->getHeight());
    }

    if (m == 2) {
        view->setSize(cw, ch);
        view->setPosition(0, 0);
    } else {
        view->setHeight(ch - p);
        // The height cap is 320 pixels for deviceClass 0 and otherwise 350 units, 700 pixels at
        // scale 200; the second cap is lifted while the bottom form has id 3.
        if (deviceClass == 0) {
            if (view->getHeight() > 320) view->setHeight(320);
        } else if (view->getHeight() > vs * 350 / 100 && !(bottom != nullptr && bottom->getId() == 3)) {
            view->setHeight(vs * 350 / 100);
        }
        view->setPosition((cw - view->getWidth()) * 0.5f,
                          ch - (view->getHeight() + p) + static_cast<float>(canvas->getStatusBarHeight()));
    }
    pad->setSize(cw, ch);
    pad->setPosition((cw - pad->getWidth()) * 0.5f, 0);
    if (view->getY() < 0) view->setPosition(view->getX(), 0);

    // Effects are dropped only when their surface changes size. A mere move keeps them, since they
    // read their owner's position at each draw.
    if (pad->getWidth() != p0w || pad->getHeight() != p0h) effects->removeEffectsOf(pad);
    if (view->getWidth() != v0w || view->getHeight() != v0h) effects->removeEffectsOf(view);
}

void SurfaceManager::paint(Graphics* g) {
    SurfaceManagerBase::paint(g);
    TouchEffectManager* effects = TouchEffectManager::getInstance();
    effects->paint(g);
    effects->update();
}
