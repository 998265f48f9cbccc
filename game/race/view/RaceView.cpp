// The race view's geometry: the zoom and its limits, the view's size in map
// units, the camera kept inside the map, the point that follows the player's
// racer, and the slide of the racer-card panel.

#include <algorithm>

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "engine/app/IApplication.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchEvent.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/Map.h"
#include "game/race/view/RaceForm.h"

namespace {

// The map view's top-left corner on the screen.
constexpr int kViewLeft = 0;
constexpr int kViewTop = 0;
// The pinch can ask up to this zoom; the first 40 points above the natural
// zoom all give the natural zoom.
constexpr int kPinchMax = 240;
constexpr int kPinchStick = 40;
constexpr int kCardBank = 3;
constexpr int kDesignWidth = 240;

bool isLandscape() {
    IApplication* application = IApplication::getCurrentApp();
    return application != nullptr && application->isLandscape();
}

} // namespace

// The floor falls as the screen narrows: 100 in landscape, 75 in portrait, and 60 in portrait when
// the logical width is under 240. It is worked out on each call, so a rotation takes effect at
// once.
int RaceForm::getMinZoom() {
    if (isLandscape()) return 100;
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    return view->getLogicalWidth() < kDesignWidth ? 60 : 75;
}

// Refills the shared zoomRange member on each call and returns a reference to it, so a held
// reference shows the limits of the latest call.
std::array<int, 2>& RaceForm::getZoomRange() {
    zoomRange = {getMinZoom(), MAX_ZOOM};
    return zoomRange;
}

// Map units are screen units times 100 over viewZoom: a logical width of 240 gives 320 units at
// zoom 75 and 120 at zoom 200. Display mode 0 measures the logical size in integers, other modes
// the view's own float size. Both round toward zero, and viewZoom must not be 0.
int RaceForm::getViewWidth() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    if (getValue(KEY_DISPLAY_MODE) == 0) return (view->getLogicalWidth() - kViewLeft) * 100 / viewZoom;
    return static_cast<int>((view->getWidth() - static_cast<float>(kViewLeft)) * 100.0f /
                            static_cast<float>(viewZoom));
}

int RaceForm::getViewHeight() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    if (getValue(KEY_DISPLAY_MODE) == 0) return (view->getLogicalHeight() - kViewTop) * 100 / viewZoom;
    return static_cast<int>((view->getHeight() - static_cast<float>(kViewTop)) * 100.0f /
                            static_cast<float>(viewZoom));
}

// Takes the wanted top-left corner in map units. The centre of the corner actually reached goes
// into the game record, which updateCamera reads back; without that store the next update would
// undo the move.
void RaceForm::setCamera(int x, int y) {
    const Map* map = appData->map;
    if (map == nullptr) return;
    const int w = getViewWidth();
    const int h = getViewHeight();
    cameraX = clampInt(x, map->boundsX, map->boundsX + map->boundsWidth - w);
    // Here the lower edge wins: a map shorter than the view keeps its bottom
    // at the view's bottom.
    cameraY = minInt(maxInt(y, map->boundsY), map->boundsY + map->boundsHeight - h);
    std::vector<int>& ints = appData->gameRecord->ints;
    ints.at(GameInt::RACE_VIEW_X) = cameraX + w / 2;
    ints.at(GameInt::RACE_VIEW_Y) = cameraY + h / 2;
}

// The record keeps the requested centre, limited only to the map, while the camera is limited
// further so that the view stays inside. With a map from 0 to 1000 and a view 320 wide, x = 50
// stores 50, yet the camera stops at 0 and really shows 160 in its middle.
void RaceForm::centreViewOn(int x, int y) {
    const Map* map = appData->map;
    if (map == nullptr) return;
    const int cx = clampInt(x, map->boundsX, map->boundsX + map->boundsWidth - 6);
    const int cy = clampInt(y, map->boundsY, map->boundsY + map->boundsHeight - 28);
    std::vector<int>& ints = appData->gameRecord->ints;
    ints.at(GameInt::RACE_VIEW_X) = cx;
    ints.at(GameInt::RACE_VIEW_Y) = cy;
    const int w = getViewWidth();
    const int h = getViewHeight();
    cameraX = clampInt(cx - w / 2, map->boundsX, map->boundsX + map->boundsWidth - w);
    cameraY = clampInt(cy - h / 2, map->boundsY, map->boundsY + map->boundsHeight - h);
}

// Zooms about the middle of the view. At a logical width of 240, going from 100 to 200 shrinks the
// view from 240 to 120 units, so the camera moves 60 to the right before setCamera limits it.
void RaceForm::setZoom(int percent) {
    const std::array<int, 2>& range = getZoomRange();
    const int z = clampInt(percent, range[0], range[1]);
    if (z == viewZoom) return;
    // The old size must be read before viewZoom changes, since both getters divide by it.
    const int w0 = getViewWidth();
    const int h0 = getViewHeight();
    viewZoom = z;
    const int w1 = getViewWidth();
    const int h1 = getViewHeight();
    setCamera(cameraX - (w1 - w0) / 2, cameraY - (h1 - h0) / 2);
}

// The member zoom gathers the raw pinch and viewZoom holds what is shown, so a pinch has to cross
// the whole sticky stretch. In portrait a raw 130 shows 100 and 170 shows 130; in landscape, where
// the base is 125, 150 still shows 125. Below the base the raw value passes unchanged.
void RaceForm::handleZoomGesture(int kind, TouchEvent& event) {
    if (kind != TouchEvent::kPinch) return;
    const int base = isLandscape() ? 125 : 100;
    zoom = clampInt(zoom + event.amount, getMinZoom(), kPinchMax);
    int z = zoom;
    if (z > base) z = maxInt(z - kPinchStick, base);
    setZoom(z);
}

// Once the racer has finished, or when there is none, the map's start position takes over, with
// its Z as the second coordinate. Without a map as well, the last point stays.
std::array<int, 2>& RaceForm::getFollowPoint() {
    Human* racer = followedRacer();
    if (racer != nullptr && !racer->finished) {
        followPoint = {racer->pixelX, racer->pixelY};
    } else if (appData->map != nullptr) {
        const Vector3D& start = appData->map->startPosition;
        followPoint = {static_cast<int>(start.getX()), static_cast<int>(start.getZ())};
    }
    return followPoint;
}

Human* RaceForm::followedRacer() {
    const int n = static_cast<int>(day.core.players.size());
    if (n == 0) return nullptr;
    // The second remainder is for negative selections, because % keeps the sign in C++: with 4
    // players, -1 gives 3 and 5 gives 1. selectedRacer itself is left as it is.
    return day.core.players[static_cast<size_t>(((selectedRacer % n) + n) % n)];
}

void RaceForm::updateCamera() {
    std::vector<int>& ints = appData->gameRecord->ints;
    // Centring again on the stored point fits the camera to the present view size, even in the
    // states that return just below.
    centreViewOn(ints.at(GameInt::RACE_VIEW_X), ints.at(GameInt::RACE_VIEW_Y));
    if (state >= PRE_RACE && state <= CEREMONY && state != START) return;
    // The phases in the long list follow the racer once there are players. In 2, 12 and the phases
    // not listed, the view stays at its stored centre.
    switch (day.phase) {
    case 2:
    case 12:
        centreViewOn(ints.at(GameInt::RACE_VIEW_X), ints.at(GameInt::RACE_VIEW_Y));
        break;
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 16:
    case 18:
        if (!day.core.players.empty()) centreViewOn(getFollowPoint());
        break;
    default:
        break;
    }
}

void RaceForm::resetLayout() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    layoutWidth = view->getLogicalWidth();
    layoutHeight = view->getLogicalHeight();
    backdropDrawn = false;
}

// No real view has this size, so the stored layout matches none until resetLayout records a true
// one.
void RaceForm::invalidateView() {
    layoutWidth = 2147483647;
    layoutHeight = 2147483647;
}

// One call is one frame of the slide. State 0 takes the starting values and runs on into state 1
// in the same call; frames 1 to 5 ease toward the target, and frame 6 sets it exactly and enters
// state 2.
void RaceForm::stepPanel() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const int m = view->getPadMargin();
    // The usable width never falls under 240: with a margin of 10, a view of 320 leaves 300, and
    // one of 240 is counted as 260 and leaves 240.
    const int usable = maxInt(view->getLogicalWidth(), 2 * m + kDesignWidth) - 2 * m;
    // With any other panelSide the states still advance but panelOffset keeps its value. For side
    // 0 the target brings the end of two card widths to the end of the usable width: cards of 160
    // in 240 give -80. Side 1 goes back to 0.
    const bool hasTarget = panelSide == 0 || panelSide == 1;
    // The card's width is read again when a slide starts.
    auto target = [this, usable] { return panelSide == 1 ? 0 : -(2 * panelWidth - usable); };
    if (panelState == 0) {
        panelState = 1;
        panelStart = panelOffset;
        panelFrame = 0;
        const std::vector<SebTrackState> card = spriteTrackStates(appData->racePack, kCardBank, 0);
        panelWidth = card.empty() ? 0 : card[0].width;
    }
    if (panelState == 1) {
        panelFrame += 1;
        if (panelFrame > 5) {
            if (hasTarget) panelOffset = target();
            panelState = 2;
        } else if (hasTarget) {
            panelOffset = ease(panelStart, target(), 5, panelFrame, 100);
        }
    }
    // At rest the target is worked out on each call, so the panel follows a change of side or view
    // width without a new slide.
    if (panelState == 2 && hasTarget) panelOffset = target();
}
