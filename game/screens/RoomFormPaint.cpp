// The room screen's frame: the room view with its objects by depth, the
// fades, the two bands and, in states 1 and 2, the championship panel over
// the dimmed room.
#include "game/screens/RoomForm.h"

#include <string>

#include "core/Easing.h"
#include "core/String.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/RoomPainting.h"

using namespace roompaint;

namespace {

// The band at the bottom that the notices stay above.
constexpr int kDriverPanelBand = 22;
constexpr int kAllKinds = -1;
constexpr int kLabelsOnly = 1 << AppData::DRAW_POPUP_LABEL;

} // namespace

void RoomForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    viewWidth = logicalWidth() - kInsetX;
    viewHeight = logicalHeight() - kInsetY;
    drawScreen(g);
}

void RoomForm::drawScreen(Graphics* g) {
    switch (state) {
    case 0:
    case 3:
    case 4:
        drawRoomView(g);
        break;
    case 1:
    case 2:
        drawRoomView(g);
        veil(g, 128, logicalWidth(), logicalHeight());
        drawSchedulePanel(g);
        break;
    default:
        break;
    }
}

int RoomForm::getViewWidth() { return (logicalWidth() - kInsetX) * 100 / (viewScale > 0 ? viewScale : 100); }

int RoomForm::getViewHeight() { return (logicalHeight() - kInsetY) * 100 / (viewScale > 0 ? viewScale : 100); }

void RoomForm::setDesignOrigin(Graphics* g, bool lowered) {
    const int spare = logicalHeight() - 240;
    g->setOrigin((logicalWidth() - 240) / 2, spare / 2 + (lowered ? spare / 4 : 0));
}

void RoomForm::drawRoomView(Graphics* g) {
    const int w = logicalWidth();
    const int h = logicalHeight();

    // The figures' draw records for this frame. A figure that cannot be
    // prepared leaves the rest unprepared until the next frame.
    try {
        for (int i = 0; i < appData->humans.size(); ++i) {
            Human* figure = appData->humans.elementAt(i);
            if (figure == nullptr) continue;
            figure->anchorX = static_cast<int>(figure->x);
            figure->anchorY = static_cast<int>(figure->y);
            figure->drawn = true;
            figure->makeActionList(kInsetX, kInsetY);
        }
    } catch (const String&) {
    } catch (const std::string&) {
    } catch (const char*) {
    }
    appData->clearDrawQueue();
    if (w != layoutWidth || h != layoutHeight) resetLayout();

    const int savedWidth = viewWidth;
    const int savedHeight = viewHeight;
    viewWidth = getViewWidth();
    viewHeight = getViewHeight();

    // The room's picture.
    setDesignOrigin(g, true);
    drawCurrentFrame(g, appData->designPack, 0, kInsetX, kInsetY);
    g->setOrigin(0, 0);

    appData->clearDrawQueue();
    queueRoomObjects(g);
    for (int layer = 0; layer < AppData::DRAW_LAYERS; ++layer)
        appData->sortDrawQueue(layer);

    setDesignOrigin(g, true);
    appData->drawQueue(g, 0, kAllKinds);
    // The floating labels again, over everything. (The game state's effects
    // are all queued above; they draw nothing of their own.)
    if (state == 0) appData->drawQueue(g, 0, kLabelsOnly);
    g->setOrigin(0, 0);
    g->clearClip();

    // The garage expansion: darkening, then clearing down to a faint veil.
    if (state == 3)
        veil(g, fadeBack == 0 ? ease(0, 255, 10, fadeCounter, 0) : ease(255, 10, 10, fadeCounter, 0), w, h);

    viewWidth = savedWidth;
    viewHeight = savedHeight;

    drawStatusBar(g);
    g->setOrigin(0, 0);

    // Research points under the status bar, at the right.
    drawSpriteFrame(g, appData->roomPack, 31, 2, viewWidth - 55, 27);
    drawCurrentFrame(g, appData->comPack, 45, viewWidth - 50, 30);
    appData->drawNumber(g, 44, gameValue(appData, GameInt::RESEARCH_DATA), viewWidth - 3, 32, 0, 4);

    // The notices, between the bands, while nothing covers the room.
    if (state == 0 && appData->isCurrentForm(this)) {
        g->setOrigin((w - 240) / 2, 0);
        g->setClip(0, static_cast<float>(kInsetY), static_cast<float>(viewWidth),
                   static_cast<float>(h - kDriverPanelBand - kInsetY));
        appData->drawNotices(g, h - kDriverPanelBand);
        g->clearClip();
        g->setOrigin(0, 0);
    }

    if (driverPanelOff == 0) drawDriverPanel(g, viewHeight);
    g->clearClip();
    g->setOrigin(0, 0);

    // Back from a race: out of black.
    if (state == 4) veil(g, ease(255, 1, 5, stateCounter, 0), w, h);
}
