#include "engine/surfaces/GameView.h"

#include "core/GlobalObjects.h"
#include "engine/app/Canvas.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/SurfaceImages.h"
#include "engine/surfaces/TouchEffectManager.h"

#include <algorithm>
#include <array>
#include <cmath>

GameView* GameView::instance = nullptr;
SurfaceImages* GameView::pictures = nullptr;

namespace {

float displayScale(IApplication* app) {
    return app != nullptr ? app->getScreenScale() : 100.0f;
}

bool recordsAnything(const GLRender* r) {
    if (r == nullptr) return false;
    for (int l = 0; l < GLRender::kLayers; ++l)
        if (r->getCommandCount(l) > 0) return true;
    return false;
}

} // namespace

GameView* GameView::getInstance() {
    if (instance == nullptr) {
        instance = new GameView();
        instancePool.addElement(instance);
    }
    return instance;
}

void GameView::loadImages(JarInflater* pack) {
    SurfaceImages::load(pictures, pack, {"buttoneffect.png"}, {128});
}

GameView::GameView() {
    application = IApplication::getCurrentApp();
    canvas = Canvas::getInstance();
    effects = TouchEffectManager::getInstance();
    setScale(displayScale(application));
    font.setSize(16);
    font.getGLFont()->setExplicitSize(0);
}

GameView::~GameView() {
    if (instance == this) instance = nullptr;
    if (offscreenGraphics != nullptr) offscreenGraphics->dispose();
    offscreenGraphics = nullptr;
    delete offscreen;
    offscreen = nullptr;
    delete composer;
    composer = nullptr;
    highlights.removeAllElements();
}

int GameView::getLogicalWidth() {
    return static_cast<int>(getWidth() * 100.0f / getScale() + 0.5f);
}

int GameView::getLogicalHeight() {
    return static_cast<int>(getHeight() * 100.0f / getScale() + 0.5f);
}

int GameView::getPadMargin() {
    GamePad* pad = GamePad::getInstance();
    if (pad->getMode() != 2) return 0;
    return static_cast<int>(82.0f * pad->getScale() / getScale());
}

FormBase* GameView::currentForm() {
    FormManager* forms = gameHooks().formManager();
    return forms != nullptr ? forms->getCurrentForm() : nullptr;
}

void GameView::paint(Graphics* g) {
    GameHooks& hooks = gameHooks();
    FormManager* forms = hooks.formManager();
    const float display = displayScale(application);
    const int lw = static_cast<int>(getWidth() * 100.0f / display + 0.5f);
    const int lh = static_cast<int>(getHeight() * 100.0f / display + 0.5f);
    // Not laid out yet: nothing to show.
    if (lw <= 0 || lh <= 0) return;

    if (offscreen == nullptr || offscreen->getWidth() != lw || offscreen->getHeight() != lh) {
        if (offscreen != nullptr) {
            if (offscreenGraphics != nullptr) offscreenGraphics->dispose();
            offscreenGraphics = nullptr;
            delete offscreen;
            offscreen = nullptr;
        }
        offscreen = Image::createImage(lw, lh, String("game view 1"));
        offscreenGraphics = offscreen->getGraphics();
        forms->repaintAll();
        if (forms->getFormCount() > 0) {
            FormBase* bottom = forms->getForm(0);
            if (bottom->getId() == 3 || bottom->getId() == 2) hooks.resetLayout(bottom);
        }
    }
    if (offscreen == nullptr) {
        offscreen = Image::createImage(lw, lh, String("game view 2"));
        offscreenGraphics = offscreen->getGraphics();
    }
    // An image without a texture has no context to paint into.
    if (offscreenGraphics == nullptr) return;
    Graphics* g2 = canvas->beginGraphics(offscreenGraphics);
    offscreenGraphics = g2;
    g2->setFont(font);

    FormBase* top = forms->getCurrentForm();
    if (top != nullptr && top->getId() == 8) top->screenGraphics = g;

    if (Font* f = g2->getFont()) {
        f->getGLFont()->setExplicitSize(0);
        f->getGLFont()->setSizeClass(16);
        f->setScalePercent(display);
    }

    forms->paint(g2);

    if (composer == nullptr) composer = new GLRender();
    composer->clear();

    FormBase* race = nullptr;
    for (int i = 0; i < forms->getFormCount() && race == nullptr; ++i)
        if (forms->getForm(i)->getId() == 3) race = forms->getForm(i);
    bool layered = false;
    bool keep = true;
    GameHooks::RaceView raceView;
    if (race != nullptr) {
        raceView = hooks.raceView(race);
        const bool f1 = raceView.started, f2 = raceView.scenePainted, f3 = raceView.mapDrawn;
        top = forms->getCurrentForm();
        layered = f1 || f3;
        keep = !((f1 && !f2 && !f3) || (f3 && top != nullptr && top->getId() == 3));
    }
    const float vx = getX(), vy = getY(), vw = getWidth(), vh = getHeight();
    GLTexture* picture = offscreen->getTexture();
    Image* map = layered ? hooks.raceMapImage() : nullptr;
    const float mw = static_cast<float>(raceView.width), mh = static_cast<float>(raceView.height);
    GLRender* world = map != nullptr && map->getTexture() != nullptr ? map->getTexture()->getRenderer() : nullptr;
    // The forms go into their image first: the software renderer's threads draw it while the
    // world is set up, and have it done when the composition reads it (its first read waits for
    // everything handed to GL before it). This frame's race image then goes straight into the
    // view, under the forms, over the frame that the view target cleared to opaque black,
    // handed to GL in parts that the threads draw while the next part is set up.
    canvas->flushGraphics(g2, keep);
    const bool worldStraight =
        picture != nullptr && map != nullptr && world != nullptr && world->isFlushDeferred() && mw > 0 && mh > 0;
    if (worldStraight) world->drawDeferred(vx, vy, vw, vh, mw, mh, true);
    // The pad goes into the frame with the world where nothing drawn after it in the frame
    // meets it (the view and the texts over it; the screen's own drawing comes after the pad
    // either way), so that the renderer's threads draw it with the world, not after the
    // composition that waits for the forms' image.
    if (worldStraight && !recordsAnything(g->getRenderer()) &&
        GLRender::overlayWithin(g2->getRenderer(), vw / static_cast<float>(lw) * 100.0f,
                                vh / static_cast<float>(lh) * 100.0f, vx, vy, vx, vy, vw, vh))
        GamePad::getInstance()->paintAhead(vx, vy, vw, vh);

    if (picture == nullptr) {
        // Nothing to compose without the picture.
    } else if (!layered) {
        composer->drawTexture(picture, vx, vy, vw, vh, 0, 0, static_cast<float>(lw), static_cast<float>(lh));
        composer->flush(true);
    } else if (map != nullptr) {
        composer->clear();
        if (!worldStraight) {
            if (world != nullptr) world->flushDeferred();
            composer->drawTexture(map->getTexture(), vx, vy, vw, vh, 0, 0, mw, mh);
        }
        if (keep) {
            composer->drawTexture(picture, vx, vy, vw, vh, 0, 0, static_cast<float>(lw), static_cast<float>(lh));
        } else {
            composePaintedCells(picture, g2->getRenderer(), lw, lh);
        }
        composer->flush(true);
    }
    GLRender::drawTextOverlay(g2->getRenderer(), vw / static_cast<float>(lw) * 100.0f,
                              vh / static_cast<float>(lh) * 100.0f, vx, vy);
    // A recording of the race image that this frame did not show goes into the image.
    if (Image* m = hooks.raceMapImage())
        if (m->getTexture() != nullptr && m->getTexture()->getRenderer() != nullptr)
            m->getTexture()->getRenderer()->flushDeferred();
}

void GameView::composePaintedCells(GLTexture* picture, GLRender* recording, int lw, int lh) {
    // Cells of 8 units; a command reaches the pixels of its neighbours through the scaling's
    // filter, one unit further at most.
    constexpr int kCell = 8;
    constexpr int kMargin = 2;
    const float vx = getX(), vy = getY(), vw = getWidth(), vh = getHeight();
    const float kx = vw / static_cast<float>(lw), ky = vh / static_cast<float>(lh);
    // Cell edges fall on whole pixels, so that neighbouring cells meet without a seam or an
    // overlap; the view's own edges stay where the whole picture would have them.
    const auto edge = [](int at, int size, float origin, float length, float k) {
        if (at <= 0) return origin;
        if (at >= size) return origin + length;
        return std::min(std::floor(origin + static_cast<float>(at) * k + 0.5f), origin + length);
    };
    for (const std::array<int, 4>& cell : recording->paintedCells(kCell, kMargin, lw, lh)) {
        const float x0 = edge(cell[0], lw, vx, vw, kx), x1 = edge(cell[0] + cell[2], lw, vx, vw, kx);
        const float y0 = edge(cell[1], lh, vy, vh, ky), y1 = edge(cell[1] + cell[3], lh, vy, vh, ky);
        if (!(x0 < x1 && y0 < y1)) continue;
        composer->drawTexture(picture, x0, y0, x1 - x0, y1 - y0, (x0 - vx) / kx, (y0 - vy) / ky, (x1 - x0) / kx,
                              (y1 - y0) / ky);
    }
}
