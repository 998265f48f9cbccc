// The status bar across the top of the room: the date, the time of day and
// the team's money.
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/RoomForm.h"
#include "game/screens/RoomPainting.h"

using namespace roompaint;

namespace {

constexpr int kRoomUnitSigns = 1;
constexpr int kRoomBarHeight = 4;
constexpr int kRoomClock = 5;
constexpr int kRoomStatusBar = 37;
constexpr int kComDateDigits = 21;
// The second soft key: a touch on the bar opens the menu.
constexpr int kSoftKey2 = 22;

} // namespace

void RoomForm::drawStatusBar(Graphics* g) {
    const int w = logicalWidth();
    const int h = logicalHeight();
    ResourceManager* room = appData->roomPack;
    const int pm = (gameView != nullptr ? gameView : GameView::getInstance())->getPadMargin();

    GameView::addButton(g, 4, 0, -100, w, spritePart(room, kRoomBarHeight, 0).h + 100, kSoftKey2,
                        TouchOption::create(4));
    drawStretched(g, room, kRoomStatusBar, 0, 0, 0, w);

    const bool landscape = h < w;
    const int boxWidth = spritePart(room, kRoomStatusBar, 1).w;
    const int b = landscape ? boxWidth * 150 / 100 : boxWidth;
    const int m = landscape ? w / 20 : 0;
    const int d = landscape ? pm - 37 : 0;
    drawStretched(g, room, kRoomStatusBar, 1, landscape ? w - b - m : w - b - 4, 4, b);

    // Year, month and week with their unit signs, then the time of day: the
    // marker steps down every hour and returns to the top every six. The
    // signs are pictures; a bank with six frames holds their English in
    // frames 3 to 5.
    const int signs = isEnglish() && spriteFrameCount(room, kRoomUnitSigns) >= 6 ? 3 : 0;
    drawSpriteFrame(g, room, kRoomUnitSigns, signs, d + 24, 5);
    drawSpriteFrame(g, room, kRoomUnitSigns, signs + 1, d + 58, 5);
    drawSpriteFrame(g, room, kRoomUnitSigns, signs + 2, d + 89, 5);
    const int hour = gameValue(appData, GameInt::TICK) / RoomForm::TICKS_PER_HOUR;
    drawCurrentFrame(g, room, kRoomClock, d + 104, 2 + 3 * (hour % 6));
    appData->drawNumber(g, kComDateDigits, gameValue(appData, GameInt::YEAR) + 1LL, d + 21, 5, 0, 4);
    appData->drawNumber(g, kComDateDigits, gameValue(appData, GameInt::MONTH) + 1LL, d + 56, 5, 0, 4);
    appData->drawNumber(g, kComDateDigits, gameValue(appData, GameInt::WEEK) + 1LL, d + 87, 5, 0, 4);

    const long long money =
        appData->gameRecord != nullptr && !appData->gameRecord->longs.empty() ? appData->gameRecord->longs[0] : 0;
    if (money < 0)
        g->setColor(255, 0, 0);
    else
        g->setColor(0, 0, 0);
    const String text = formatMoney(String("万円"), money);
    if (landscape)
        g->drawString(text, static_cast<float>(w + 5 - b / 2 - m), 5, 2);
    else
        g->drawString(text, static_cast<float>(w - 10), 5, 4);
}
