// The race screen's paint step: the loading scene while the form holds the
// "load" pack, black while the loader still runs, the ceremony in state 4,
// else the race view: the map world at one pixel per map unit, for the race
// image (stretched by the game view, so the zoom costs nothing here; while
// the race is on top the view draws it straight into the frame), the position
// badges, the start banner, the mini-map with the lap list, the research
// counter and the racer cards, and in states 0 and 3 the result panel.

#include <algorithm>
#include <exception>

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "core/Thread.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/Map.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kDesignSide = 240;
constexpr int kAllKinds = -1;
constexpr int kAllButLabels = -2;
constexpr int kLabelsOnly = 1;
// Banks of the race pack.
constexpr int kBanner = 1;
constexpr int kBadge = 7;
constexpr int kBadgeDigits = 8;
constexpr int kMapDots = 16;
// Banks of the common pack.
constexpr int kLapDigits = 22;
constexpr int kLapSeparator = 10;
constexpr int kResearchDigits = 44;
constexpr int kResearchIcon = 45;
// The racer cards' band at the bottom, under the notices.
constexpr int kCardBand = 34;

} // namespace

void RaceForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr || abandoned) return;
    // A failure while the day paints (damaged pictures, banks or course
    // data) gives the day up as one while it runs does; the drawing state
    // the painters left goes back to its start for the forms above.
    try {
        paintDay(g);
    } catch (...) {
        g->setRenderMode(0, 255, 0);
        g->setFlipMode(0);
        g->clearClip();
        g->setOrigin(0, 0);
        abandon(std::current_exception());
    }
}

void RaceForm::paintDay(Graphics* g) {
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
    if (loadPack != nullptr) {
        String text = localize(String("読込中"));
        for (int i = 0; i < stateFrame % 4; ++i)
            text.append(".");
        g->setColor(0, 153, 255);
        g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
        g->setOrigin((w - kDesignSide) / 2, (h - kDesignSide) / 2);
        paintLoadingScene(g, text, loaderStep, loaderSteps);
    } else if (Thread::getInstance()->contains(this)) {
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    } else if (state == CEREMONY) {
        paintCeremony(g);
    } else {
        paintRaceView(g, true);
    }
    g->setOrigin(0, 0);
}

void RaceForm::paintRaceView(Graphics* g, bool overlays) {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const int w = view->getLogicalWidth();
    const int h = view->getLogicalHeight();
    int viewW = w;
    int viewH = h;

    // The map takes the pinch; a touch that began there keeps to it.
    if (state == RACING) {
        if (view->isTouched(MAP_VIEW)) {
            GameView::addButton(nullptr, MAP_VIEW, -1000, -1000, 2000, 2000, 0,
                                TouchOption::create(1, 1)->setFlags(0x28));
        } else {
            GameView::addButton(g, MAP_VIEW, 0, 0, viewW, viewH, 0, TouchOption::create(1, 1));
        }
    }
    updateCamera();
    const int dx = -cameraX;
    const int dy = -cameraY;
    for (int i = 0; i < appData->humans.size(); ++i) {
        Human* figure = appData->humans.elementAt(i);
        if (figure == nullptr) continue;
        figure->drawn = false;
        figure->anchorX = figure->pixelX;
        figure->anchorY = figure->pixelY - figure->getLiftHeight();
        if (figure->isNotRacing()) {
            figure->drawn = true;
            figure->makeActionList(dx, dy);
        }
    }
    appData->clearDrawQueue();
    if (w != layoutWidth || h != layoutHeight) resetLayout();

    const Viewports& viewports = getViewports();
    Graphics* world = appData->offscreenGraphics != nullptr && canvas != nullptr
                          ? canvas->beginGraphics(appData->offscreenGraphics)
                          : nullptr;
    viewW = getViewWidth();
    viewH = getViewHeight();
    if (world != nullptr) {
        world->setColor(0, 0, 0);
        world->fillRect(0, 0, static_cast<float>(viewW), static_cast<float>(viewH));
        appData->clearDrawQueue();
        const Rect viewRect = {0, 0, viewW, viewH};
        queueWorld(viewRect, viewports);
        for (int layer = 0; layer < AppData::DRAW_LAYERS; ++layer)
            appData->sortDrawQueue(layer);
        for (size_t i = 0; i < viewports.size(); ++i) {
            const Rect& v = viewports[i];
            world->setClip(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                           static_cast<float>(v[3]));
            appData->drawQueue(world, static_cast<int>(i) + 2, kAllButLabels);
            world->clearClip();
        }
        world->setClip(0, 0, static_cast<float>(viewW), static_cast<float>(viewH));
        appData->drawQueue(world, 0, kAllKinds);
        appData->drawQueue(world, 0, kLabelsOnly);

        // The position badges over the cars that just changed place.
        const Vector<Human>* cars = appData->teamHumans.length > Human::CAR_FIGURE
                                        ? appData->teamHumans.get(Human::CAR_FIGURE)
                                        : nullptr;
        if (cars != nullptr) {
            for (int i = 0; i < cars->size(); ++i) {
                Human* car = cars->elementAt(i);
                if (car == nullptr || car->positionFlash <= 0 || car->motion == Human::MOTION_GONE) continue;
                int y = car->anchorY - 35 + dy;
                if (car->markKind != -1 && car->markDelay <= 0) y -= 19;
                const int x = car->anchorX + dx;
                drawSpriteFrame(world, appData->racePack, kBadge, car->team != 0 ? 1 : 0, x, y);
                drawSpriteFrame(world, appData->racePack, kBadgeDigits, car->position, x, y);
                car->positionFlash -= 1;
            }
        }
        world->clearClip();
        world->setOrigin(0, 0);
        // The recording stands for the race image: the game view draws it straight into
        // every frame that shows the image, those in which the race paints again (on top,
        // outside the ceremony) and those that show it as it was (under a menu, behind the
        // ceremony), and the image itself is never made for it.
        if (world->getRenderer() != nullptr) {
            world->getRenderer()->retainFlush();
        } else {
            canvas->flushGraphics(world);
        }
    }

    // The followed racer is tapped in the middle of the view.
    if (state == RACING) {
        const int s = std::max(viewW, viewH) / 4;
        const int half = s / 2;
        GameView::addButton(nullptr, FOLLOWED_RACER, viewW / 2 - half, -17 + viewH / 2 - half, s, s,
                            selectedRacer | KEY_RACER);
    }

    // The start banner.
    if (bannerKind != -1) {
        int y = 20;
        int frame = 0;
        if (bannerKind == 0) {
            y = ease(10, 20, 5, bannerTimer, 50);
        } else if (bannerKind == 1) {
            frame = countdown / 1000 <= 3 ? countdown / 1000 : 0;
        } else if (bannerKind == 2) {
            y = ease(20, 0, 10, bannerTimer - 10, -50);
        }
        drawSpriteFrame(g, appData->racePack, kBanner, frame, w / 2, y);
    }
    g->clearClip();

    // The notices from the view's left edge up over the racer cards, while
    // nothing covers the race; clipped to the view on the screen.
    if (!hideOverlays && appData->isCurrentForm(this)) {
        const int bottom = h - kCardBand;
        g->setOrigin(0, 0);
        g->setClip(0, 0, static_cast<float>(w), static_cast<float>(bottom));
        appData->drawNotices(g, bottom);
        g->clearClip();
    }

    if (overlays && state != PRE_RACE && state != RESULTS) {
        paintMiniMap(g, w);
        paintDriverPanels(g);
    }
    if (state == PRE_RACE || state == RESULTS) paintResultPanel(g);
}

void RaceForm::paintMiniMap(Graphics* g, int w) {
    Image* mini = appData->raceImage;
    int top = -17;
    if (mini != nullptr && day.circuit != nullptr && appData->map != nullptr) {
        const int number = day.circuit->mapNumber;
        const std::vector<int>* region =
            number >= 0 && static_cast<size_t>(number) < appData->courseInfo.size()
                ? &appData->courseInfo[static_cast<size_t>(number)]
                : nullptr;
        if (region != nullptr && region->size() >= 5) {
            const int scale = (*region)[0];
            const int sx = (*region)[1];
            const int sy = (*region)[2];
            const int rw = (*region)[3];
            const int rh = (*region)[4];
            const int mx = w - rw - 5;
            const int my = 5;
            g->drawRegion(mini, static_cast<float>(mx), static_cast<float>(my), sx, sy, rw, rh);
            const int xoff = AppData::isoX(0, appData->map->getRowCount() - 1);
            const Human* followed = followedRacer();
            const int n = appData->humans.size();
            // Figure 0 last, on top.
            for (int k = 1; k <= n; ++k) {
                const Human* h = appData->humans.elementAt(k % n);
                if (h == nullptr) continue;
                const int x =
                    (mx - sx) + static_cast<int>((h->x - static_cast<float>(xoff)) * scale / 1000 + 0.5f);
                const int y = (my - sy) + static_cast<int>(h->y * scale / 1000 + 0.5f);
                const int frame = h->team != 0 ? 2 : (h == followed ? 0 : 1);
                drawSpriteFrame(g, appData->racePack, kMapDots, frame, x, y);
            }
        }
        top += mini->getHeight();
    }

    // The lap list of the followed racer.
    if (const Human* racer = followedRacer()) {
        for (size_t k = 0; k < racer->lapTimes.size(); ++k) {
            const int row = static_cast<int>(k);
            const int y = top + 10 * row;
            long long v = row > racer->lap ? -1 : racer->lapTimes[k];
            if (state == START && row == racer->lap) v = 0;
            drawSpriteFrame(g, appData->comPack, kLapDigits, kLapSeparator, w - 22, y);
            if (v == -1) continue;
            if (v < 0) v = 0;
            const long long hundredths = (v % 1000) / 10;
            const long long seconds = (v / 1000) % 60;
            const long long minutes = v / 60000;
            appData->drawNumber(g, kLapDigits, String(hundredths < 10 ? "0" : ""), hundredths, String(""),
                                w - 1, y, 0, 4);
            appData->drawNumber(g, kLapDigits, String(seconds < 10 ? "0" : ""), seconds, String(""), w - 23,
                                y, 0, 4);
            if (minutes > 0) {
                drawSpriteFrame(g, appData->comPack, kLapDigits, kLapSeparator, w - 44, y);
                appData->drawNumber(g, kLapDigits, minutes, w - 45, y, 0, 4);
            }
        }
    }

    // The research data earned in this race.
    drawSpriteFrame(g, appData->comPack, kResearchIcon, 0, 2, 3);
    appData->drawNumber(g, kResearchDigits, appData->gameRecord->ints.at(GameInt::RACE_RESEARCH_DATA), 21, 5,
                        0);
}
