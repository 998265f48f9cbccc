/*
 * Draws the shared message window through AppData and adds its touch body, page arrows and inner
 * frame. Positions are worked out from the centre of the design area and left in windowRect, by
 * which the calling form can place its content.
 */
#include <string>

#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/MyFormBase.h"

namespace {

constexpr int kDesignSize = 240;
constexpr int kTitleRows = 16;
constexpr int kArrowBank = 5;
constexpr int kBodyButton = 4;
constexpr int kArrowButton = 1;
constexpr int kLeftKey = 16;
constexpr int kRightKey = 18;

} // namespace

void MyFormBase::drawWindow(Graphics* g, int w, int h, const String& title, int marginX, int marginTop,
                            int marginBottom, int arrowGap, int flags, int page, int pages, bool addTouch) {
    if (windowRect.empty()) windowRect.assign(8, 0);
    String shown = title;
    if (pages > 0) {
        // The title in the player's language, then the page: a title of
        // several words is looked up whole.
        shown = String(localize(title).text + " " + std::to_string(page + 1) + "/" + std::to_string(pages));
        if (pages > 1) flags |= 3;
    }
    // The cached pointer is null until init has run, so the singleton stands in for it.
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    data->drawWindow(g, w, h, 0, shown, kDesignSize / 2);

    // For w = 200 and h = 170: top 51, left 20, right 220, bottom 205; top lies below the title
    // bar.
    const int top = kDesignSize / 2 + kTitleRows - h / 2;
    const int left = kDesignSize / 2 - w / 2;
    const int right = left + w;
    const int bottom = top - kTitleRows + h;
    if (addTouch) GameView::addButton(g, kBodyButton, left, top, w, h - kTitleRows);

    // Only the current form gets arrows and advances its blink count, so a covered window shows
    // none.
    if (data->isCurrentForm(this)) {
        windowBlinkCount = nextCount(windowBlinkCount);
        // s steps 0 to 3, five draws each, and moves both arrows outwards.
        const int s = (windowBlinkCount % 20) / 5;
        const int y = (kDesignSize - h) / 2 + 7;
        Seb* arrows = spriteBank(data != nullptr ? data->comPack : nullptr, kArrowBank);
        if ((flags & 1) != 0)
            GameView::addSebButton(g, kArrowButton, kDesignSize / 2 - arrowGap - 6 - s, y, arrows, 3,
                                   kLeftKey);
        if ((flags & 2) != 0)
            GameView::addSebButton(g, kArrowButton, kDesignSize / 2 + 3 + s + arrowGap, y, arrows, 1,
                                   kRightKey);
    }

    windowRect = {top,           right, bottom, left, top + marginTop, right - marginX, bottom - marginBottom,
                  left + marginX};
    if ((flags & 4) != 0)
        data->drawWindowFrame(g, left + marginX, top + marginTop, right - marginX, bottom - marginBottom);
}
