// The research list (29): the items that can be researched now, four rows
// shown, each with its icon, name, the rank of what it yields and its price
// in research data; below, the item under the cursor: the part it yields
// with its parameters, or its description. Select checks the research data
// and opens the group picker (46); the group chosen pays the price once and
// starts the research.
#include <string>

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/TextLayout.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeGroupPicker = 46;
constexpr int kRowsShown = 4;
constexpr int kAsked = 141;
constexpr int kStarted = 145;
constexpr int kGivesPart = 9;
// Common banks: the list cursor, the "new" badge, the rank badges, the
// digits of a price that can be paid and of one that cannot.
constexpr int kCursorBank = 1;
constexpr int kNewBank = 16;
constexpr int kRankBank = 34;
constexpr int kPayableDigits = 44;
constexpr int kShortDigits = 63;
constexpr int kRowButton = 11;
constexpr int kRowTouch = 0x10;

ItemData* itemAt(SubForm& form, int row) {
    // The row must be a listed one, since at() throws outside the list; callers check the count or
    // the cursor first. The list holds table positions, not pointers, so each use reads the record
    // from the table again.
    return form.appData->items.get(form.values.at(static_cast<size_t>(row)));
}

// Every item whose "new" badge was seen loses it.
void clearSeenBadges(SubForm& form) {
    AppData* app = form.appData;
    // The counters run by position in the item table, not by row of the list, so items that were
    // never scrolled into view keep a count of 0 and stay new. Both lengths bound the loop.
    for (size_t i = 0; i < form.values2.size() && i < static_cast<size_t>(app->items.length); ++i)
        if (form.values2[i] > 0 && app->items.get(static_cast<int>(i)) != nullptr)
            app->items.get(static_cast<int>(i))->isNew = false;
}

// Begins the research of the item under the cursor with group g and closes the list. The group's
// leader is stored before the event runs, so that the value is in place when it starts.
int start(SubForm& form, int g) {
    AppData* app = form.appData;
    ItemData* item = itemAt(form, form.cursor);
    item->setState(ItemData::UNDER_RESEARCH);
    Group* group = app->groups.get(g);
    app->gameRecord->ints.at(GameInt::EVENT_STAMP) = group->getLeaderId();
    app->runEvent(kStarted, MyFormBase::localize(item->name), nullptr);
    // The price is taken before it is set to 0; the other way round nothing would be paid. With
    // costLeft 30, 30 research data are used and 0 is left, so a later choice of the same item
    // would pass the price check and cost nothing more.
    app->useResearchData(item->costLeft);
    item->costLeft = 0;
    group->startTask(Group::RESEARCH, item->getResearchWork());
    group->itemIndex = item->id;
    app->layoutGroupMembers(g);
    clearSeenBadges(form);
    return form.close();
}

// The part the item yields; null for any other result.
PartsData* partOf(AppData* app, ItemData* item) {
    // Only the first step of the result script is looked at: its value 0 must be the code for
    // giving a part, and its value 1 is then the part's index. An item without a script yields
    // null before the step is read.
    if (item->resultScript.empty()) return nullptr;
    const std::vector<int>& step = item->resultScript[0];
    if (BaseData::valueAt(step, 0) != kGivesPart) return nullptr;
    return app->parts.get(BaseData::valueAt(step, 1));
}

} // namespace

void PartScreens::setUpResearch(SubForm& form) {
    AppData* app = form.appData;
    form.values.clear();
    for (int i = 0; i < app->items.length; ++i) {
        // Empty table places are skipped, and the position i is what goes into the list, in table
        // order.
        ItemData* item = app->items.get(i);
        if (item != nullptr && item->kind == 1 && item->state == ItemData::RESEARCHABLE)
            form.values.push_back(i);
    }
    // One counter for every item of the table, not only for those listed, because painting counts
    // by item id. Starting from 0 lets a new opening of the list count afresh.
    form.values2.assign(static_cast<size_t>(app->items.length), 0);
}

int PartScreens::updateResearch(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        const int g = form.takeChildResult();
        // A result of -1 means no group was chosen: the list goes on with this frame as usual. Any
        // other result is taken as the index of the group.
        if (g != -1) return start(form, g);
    }
    const int n = static_cast<int>(form.values.size());
    form.moveListCursor(n, kRowsShown);
    if (n > 0 && form.canvas->isKeyPressed(KeyState::kSelect)) {
        ItemData* item = itemAt(form, form.cursor);
        // Having exactly the price is enough: with 50 data an item of 50 passes and one of 51 is
        // refused. A price of 0 passes whatever the data.
        if (item->costLeft > 0 && item->costLeft > researchData(app))
            return form.openForm(SubForm::createMessageBox(String("研究データが不足しています")));
        app->runEvent(kAsked, MyFormBase::localize(item->name), nullptr);
        auto* picker = new SubForm(kModeGroupPicker);
        // The picker is given the item itself, while start() finds it again through the cursor
        // when the result comes back.
        picker->param4 = item;
        return form.openChild(picker);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        // Leaving without a choice clears the seen badges too, just as starting a research does.
        clearSeenBadges(form);
        return form.close();
    }
    return 1;
}

void PartScreens::paintResearch(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool english = MyFormBase::isEnglish();
    form.drawWindow(g, 218, 186, String("新しい技術を研究出来ます"), 8, 24, 21, 80, 4);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int X = L + 10;
    const int n = static_cast<int>(form.values.size());
    form.addScrollBar(g, form.windowRect, n, kRowsShown, 0, SubForm::KEY_CURSOR);

    CardDrawing::text(g, String("ﾗﾝｸ"), english ? R - 68 : R - 58, T - 16, CardDrawing::kCaption,
                      CardDrawing::kRight);
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("研究ﾃﾞｰﾀ"), english ? R + 5 : R - 5, T - 16, CardDrawing::kCaption,
                      CardDrawing::kRight);
    MyFormBase::restoreFontSize(g);

    const int data = researchData(app);
    for (int i = form.scrollTop; i < form.scrollTop + kRowsShown && i < n; ++i) {
        // Rows are 18 pixels apart and counted from the first one shown: with scrollTop 2, row 3
        // lies at T + 27.
        const int y = T + 9 + 18 * (i - form.scrollTop);
        ItemData* item = itemAt(form, i);
        if (i == form.cursor) {
            g->setColor(AppData::accentColour);
            g->fillRect(static_cast<float>(X + 19), static_cast<float>(y), static_cast<float>(R - 29 - X),
                        14);
        }
        // The button's key carries the list index i, not the place on screen, so a touch means the
        // same item however far the list is scrolled.
        GameView::addButton(g, kRowButton, X + 19, y, (R - 9) - (X + 20), 14,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, i), TouchOption::create(kRowTouch));
        drawIcon(form, g, item->getIcon(), X, y - 1);
        const int rank = item->getTargetRank();
        // A rank of -1 has no badge picture, so the column stays empty.
        if (rank != -1)
            CardDrawing::drawAt(g, app->comPack, kRankBank, rank, english ? R - 80 : R - 70, y + 1);
        drawName(g, item->name, X + 20, y + 1, CardDrawing::kValue);
        const int price = item->costLeft;
        // The same test as on select, so that the colour of the digits tells beforehand whether
        // the choice will be refused. A price below 1 always shows as payable.
        app->drawNumber(g, price < 1 || price <= data ? kPayableDigits : kShortDigits, price, R - 10, y + 1,
                        0, 4);
        if (item->isNew) {
            CardDrawing::drawCurrent(g, app->comPack, kNewBank, X - 6, y - 1);
            // Each painted frame counts the badge as seen; the item's flag itself changes only
            // when the list closes, so the badge does not vanish while the player looks at it.
            // This relies on an item's id being its position in the table, by which
            // clearSeenBadges reads the counters.
            if (item->id >= 0 && item->id < static_cast<int>(form.values2.size()))
                form.values2[static_cast<size_t>(item->id)] += 1;
        }
        if (i == form.cursor) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, X - 10, y + 7);
    }
    CardDrawing::line(g, L + 2, B - 38, R - 3, B - 38, CardDrawing::kRule);

    // With an empty list the cursor 0 is not below n = 0, and the lower panel stays blank instead
    // of reading a row that is not there.
    if (form.cursor < n) {
        ItemData* item = itemAt(form, form.cursor);
        const int y0 = B - 33;
        if (PartsData* part = partOf(app, item)) {
            // A yielded part takes the place of the description, which is drawn only when partOf
            // gives null.
            drawPartDetails(form, g, part, {L + 10, R - 10, y0, 16, true, 1, false, y0 + 16});
        } else {
            TextLayout::drawText(g, MyFormBase::localize(item->text), static_cast<float>(L + 5),
                                 static_cast<float>(y0), static_cast<float>((R - 5) - (L + 5)), 32,
                                 CardDrawing::kValue, 4);
        }
    }
    CardDrawing::text(g, String("タッチで研究を開始します"), 120, B + 4, CardDrawing::kCaption,
                      CardDrawing::kCentre);
}
