// The race screen's paint step: the loading scene while the form holds the
// "load" pack, else a black screen (with the loading text while the loader
// runs) until the race view is painted.

#include "core/DegreeMath.h"
#include "core/Thread.h"
#include "engine/app/IApplication.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kDesignSide = 240;
// The screen button that taps the confirm key.
constexpr int kTapConfirms = 4;

} // namespace

void RaceForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    IApplication* application = IApplication::getCurrentApp();
    const bool nowLandscape = application != nullptr && application->isLandscape();
    if (landscape != nowLandscape) {
        landscape = nowLandscape;
        zoom = clampInt(zoom, getMinZoom(), MAX_ZOOM);
        setZoom(zoom);
    }
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const int w = view->getLogicalWidth();
    const int h = view->getLogicalHeight();
    String text = localize(String("読込中"));
    for (int i = 0; i < stateFrame % 4; ++i)
        text.append(".");
    if (loadPack != nullptr) {
        g->setColor(0, 153, 255);
        g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
        g->setOrigin((w - kDesignSide) / 2, (h - kDesignSide) / 2);
        paintLoadingScene(g, text, loaderStep, loaderSteps);
    } else {
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
        if (Thread::getInstance()->contains(this)) {
            g->setOrigin((w - kDesignSide) / 2, (h - kDesignSide) / 2);
            g->setColor(255, 255, 255);
            g->drawString(text, kDesignSide / 2, kDesignSide / 2, 0x12);
        }
    }
    g->setOrigin(0, 0);
    // The result pages and the ceremony turn on a tap anywhere: the whole
    // screen is the confirm button.
    if (!Thread::getInstance()->contains(this) &&
        (state == PRE_RACE || state == RESULTS || state == CEREMONY))
        GameView::addScreenButton(kTapConfirms);
}
