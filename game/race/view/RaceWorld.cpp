// The race world as draw commands: the chips under the view (each once,
// however many draw blocks list it), the figures' action lists and marks,
// and the effect particles. Ground chips go to the viewport's layer, all the
// rest to layer 0; the painter sorts and draws the layers.

#include <algorithm>

#include "core/DegreeMath.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/ChipModel.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/Map.h"
#include "game/race/MapChip.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kChipCommand = AppData::DRAW_MAP_OBJECT;
constexpr int kOverlayCommand = AppData::DRAW_RACE_BANK;
constexpr int kMarkCommand = AppData::DRAW_POPUP_LABEL;
constexpr int kNumberMarkCommand = AppData::DRAW_NUMBER_BALLOON;
// The cells of drawBlocks in map units. queueChips turns camera positions into block indices with
// these, so they must agree with the grid the map's lists were filled by.
constexpr int kBlockWidth = 60;
constexpr int kBlockHeight = 45;
// A chip model of this id is the finish line, with its own overlay.
constexpr int kFinishLineModel = 19;
constexpr int kFinishOverlayBank = 9;
constexpr int kMarkBank = 30;
constexpr int kGroundFlag = 2;
constexpr int kResearchMark = 6;

} // namespace

// Rectangles are x, y, width, height, and the edges count: {0, 0, 10, 10} meets {10, 0, 5, 5}.
// Something that just touches the view is therefore still queued.
bool RaceForm::rectsMeet(const Rect& a, const Rect& b) {
    return a[0] <= b[0] + b[2] && a[1] <= b[1] + b[3] && b[0] <= a[0] + a[2] && b[1] <= a[1] + a[3];
}

// Viewport i answers to layer i + 2, so the first gives mask 4. A rectangle outside all the
// viewports gives 0, which callers take as nothing to draw.
int RaceForm::viewportMask(const Viewports& viewports, const Rect& r) {
    int mask = 0;
    for (size_t i = 0; i < viewports.size(); ++i)
        if (rectsMeet(viewports[i], r)) mask |= 1 << (i + 2);
    return mask;
}

// Bit n of the mask stands for layer n: 1 queues to layer 0, 4 to layer 2. The nine values go to
// addDrawCommand in their array order.
void RaceForm::addToLayers(int mask, const std::array<int, 9>& c) {
    for (int layer = 0; layer < AppData::DRAW_LAYERS; ++layer)
        if ((mask >> layer) & 1)
            appData->addDrawCommand(layer, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
}

// The one static entry is rewritten on each call, so a held reference changes with the zoom. It
// starts at 0, 0 because commands are placed relative to the camera.
std::vector<std::array<int, 4>>& RaceForm::getViewports() {
    static std::vector<std::array<int, 4>> viewports(1);
    viewports[0] = {0, 0, getViewWidth(), getViewHeight()};
    return viewports;
}

// Centres a square of 240 by 240: a view of 320 by 240 gives the origin 40, 0. A smaller view
// gives a negative origin and cuts both sides equally.
void RaceForm::centreOrigin(Graphics* g) {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    g->setOrigin((view->getLogicalWidth() - 240) / 2, (view->getLogicalHeight() - 240) / 2);
}

// sebId holds two numbers, the pack in the thousands and the bank in the rest: 3012 is bank 12 of
// pack 3.
Seb* RaceForm::getModelBank(const ChipModel* model) {
    const int code = model->sebId;
    return spriteBank(appData->chipPacks.at(static_cast<size_t>(code / 1000)), code % 1000);
}

// The first value of a row is its team. The result points into day.standingRows, so it must not be
// kept across a change to that list; null means the team has no row.
std::vector<int>* RaceForm::findStandingRow(int team) {
    for (std::vector<int>& row : day.standingRows)
        if (!row.empty() && row[0] == team) return &row;
    return nullptr;
}

// Leaves the action in the queue.
NumArray<int>* RaceForm::peekAction() {
    return actionQueue.size() > 0 ? actionQueue.elementAt(0) : nullptr;
}

void RaceForm::queueWorld(const Rect& viewRect, const Viewports& viewports) {
    if (appData->map == nullptr) return;
    // The copy keeps the rectangle steady while commands are queued, even if the argument refers
    // to storage that changes.
    const Rect copy = viewRect;
    queueMapObjects(appData->map, copy, viewports);
}

void RaceForm::queueMapObjects(Map* map, const Rect& viewRect, const Viewports& viewports) {
    queueChips(map, viewRect, viewports);
    // Subtracting the camera turns map positions into view positions.
    const int dx = -cameraX;
    const int dy = -cameraY;
    const int dim = appData->isNight() && appData->isNightDrawingEnabled() ? 1 : 0;
    for (int i = 0; i < appData->humans.size(); ++i) {
        Human* h = appData->humans.elementAt(i);
        if (h == nullptr || !h->drawn) continue;
        const std::array<int, 4>* rect = h->getSpriteRect();
        if (rect == nullptr) continue;
        // This test covers the figure's actions only. The mark below is queued even when the
        // sprite lies outside the view.
        if (rectsMeet(*rect, viewRect)) {
            for (int k = 0; k < h->actionCount; ++k) {
                Human::ActionRow& r = h->actionRows[static_cast<size_t>(k)];
                // An owner of -1 is replaced by the figure's index, and the row keeps it for later
                // frames. The night dimming takes the place of r[7] in the command.
                if (r[1] == -1) r[1] = i;
                appData->addDrawCommand(0, r[0], r[1], r[2], r[3], r[4], r[5], r[6], dim, r[8]);
            }
        }
        if (h->markKind != -1 && h->markDelay <= 0) {
            const int x = dx + h->anchorX;
            const int y = dy + h->anchorY - 2;
            // Depth is taken from the first action row and raised by 6000. Chips count 100 per
            // unit of y, so on their scale this equals 60 units.
            const int depth = h->actionRows[0][2] + 6000;
            // The number mark carries the figure's index and its elapsed time, and stays at the
            // plain height. Other marks carry their kind, and getLabelY moves them by kind and
            // time.
            if (h->markKind == kResearchMark) {
                appData->addDrawCommand(0, kNumberMarkCommand, i, depth, kMarkBank, h->markElapsed, x, y, 0,
                                        -1);
            } else {
                appData->addDrawCommand(0, kMarkCommand, -1, depth, kMarkBank, h->markKind, x,
                                        AppData::getLabelY(y, h->markKind, h->markElapsed) - 25, 0,
                                        h->markElapsed);
            }
        }
    }
    appData->queueEffects(dx, dy, viewRect);
}

// Works in three passes: find the blocks under the view, collect their chips, then queue the
// commands. Collecting first lets the marks be cleared before any drawing starts.
void RaceForm::queueChips(Map* map, const Rect& viewRect, const Viewports& viewports) {
    const int c0 = clampInt((cameraX - map->boundsX) / kBlockWidth, 0, map->blockColumns - 1);
    const int r0 = clampInt((cameraY - map->boundsY) / kBlockHeight, 0, map->blockRows - 1);
    // The far edge uses only the width of viewRect, so that rectangle has to start at 0, 0. With
    // the camera 130 units into the map and a view 240 wide, the columns run from 130 / 60 = 2 to
    // 370 / 60 = 6.
    const int c1 = clampInt((viewRect[2] + cameraX - map->boundsX) / kBlockWidth, 0, map->blockColumns - 1);
    const int r1 = clampInt((viewRect[3] + cameraY - map->boundsY) / kBlockHeight, 0, map->blockRows - 1);
    // Only the first visibleChipCount entries are current; later ones may be left from an earlier
    // frame. The list needs at least one slot to begin with, as it grows by doubling.
    visibleChipCount = 0;
    for (int r = r0; r <= r1 && r < static_cast<int>(map->drawBlocks.size()); ++r) {
        const auto& blockRow = map->drawBlocks[static_cast<size_t>(r)];
        for (int c = c0; c <= c1 && c < static_cast<int>(blockRow.size()); ++c) {
            for (MapChip* chip : blockRow[static_cast<size_t>(c)]) {
                // The mark means already collected, which keeps a chip listed in several blocks
                // from being drawn twice.
                if (chip == nullptr || chip->isMarked()) continue;
                // The list grows when a large view meets more chips.
                if (static_cast<size_t>(visibleChipCount) >= visibleChips.size())
                    visibleChips.resize(visibleChips.size() * 2, nullptr);
                visibleChips[static_cast<size_t>(visibleChipCount++)] = chip;
                chip->setMark(1);
            }
        }
    }
    // A mark left set would make the next call skip that chip.
    for (int i = 0; i < visibleChipCount; ++i)
        visibleChips[static_cast<size_t>(i)]->setMark(0);

    const int dx = -cameraX;
    const int dy = -cameraY;
    const int dim = appData->isNight() && appData->isNightDrawingEnabled() ? 1 : 0;
    const int front = day.finishQueue.empty() ? -1 : day.finishQueue.front();
    for (int i = 0; i < visibleChipCount; ++i) {
        MapChip* chip = visibleChips[static_cast<size_t>(i)];
        ChipModel* model = chip->getChipModel();
        if (model == nullptr) continue;
        const int x = dx + chip->getScreenX();
        const int y = dy + chip->getScreenY();
        const int type = chip->getType();
        const std::vector<int>& r = appData->getSebFrameRect(getModelBank(model), x, y, type);
        const Rect rect = {r[0], r[1], r[2], r[3]};
        const bool ground = model->hasFlag(kGroundFlag);
        if (type < 0 || static_cast<size_t>(type) >= model->frameLayers.size()) continue;
        const auto& parts = model->frameLayers[static_cast<size_t>(type)];
        for (size_t j = 0; j < parts.size(); ++j) {
            // Ground chips get a bit for each viewport they meet, other chips only bit 0 for layer
            // 0.
            const int mask = ground ? viewportMask(viewports, rect) : (rectsMeet(viewRect, rect) ? 1 : 0);
            if (mask == 0) continue;
            const std::vector<int>& part = parts[j];
            // The y position leads and the part's own offset and the chip's layer adjust it: y =
            // 50, offset 3 and layer 2 give 5001. A part without a second value has offset 0.
            const int depth = (part.size() > 1 ? part[1] : 0) - chip->getLayer() + y * 100;
            addToLayers(mask, {kChipCommand, model->id * 10000, depth, model->sebId, type, x, y, dim,
                               part.empty() ? -1 : part[0]});
            // Tied to the first part, so a finish line of several parts still gets one overlay.
            if (j == 0 && model->id == kFinishLineModel) {
                // An empty queue shows frame 0. A front value of 0 to 2 gives 1, 3 to 5 gives 2, 6
                // to 8 gives 3, and 9 or more stays at 4. Type 1 uses the same sequence five
                // frames later.
                int frame = front < 0 ? 0 : std::min(front / 3 + 1, 4);
                if (type == 1) frame += 5;
                // The second value joins model, row and column: model 19 at row 3, column 7 gives
                // 190307. It is distinct for each cell while columns stay under 100.
                addToLayers(mask,
                            {kOverlayCommand, chip->getColumn() + model->id * 10000 + chip->getRow() * 100,
                             depth + 1, kFinishOverlayBank, frame, x, y, dim, -1});
            }
        }
    }
}
