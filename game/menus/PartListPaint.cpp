// The painters of the part lists: the parts choice (32) and the
// carried-over parts choice (79) with the parameters of the part under the
// cursor, and the improvement lists of parts (35) and car bodies (37) with
// each entry's improvement rate. The tabbed lists draw the current tab's
// cursor (tabCursors), which their painter copies into cursor.
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/PartsTypeData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModePartsChoice = 32;
constexpr int kModePartsImprovement = 35;
constexpr int kModeCarryOverParts = 79;
// Has to match the visible-row count PartLists.cpp scrolls by; a smaller number here would let the
// cursor sit on a row that is not painted.
constexpr int kChoiceRows = 5;
constexpr int kImprovementRows = 6;
constexpr int kBodyIcon = 31;
// Common banks: the list cursor, the rank badges, the level digits and the
// caption of the level column.
constexpr int kCursorBank = 1;
constexpr int kRankBank = 34;
constexpr int kLevelDigits = 35;
constexpr int kLevelCaption = 50;
constexpr int kRowButton = 11;
constexpr int kRowTouch = 0x10;
// Tints a row holding the very part now chosen for the slot; the next colour marks rows that share
// that part's type when the type is flagged.
constexpr int kSlotPartFill = 0xc8ffff;
constexpr int kExclusiveFill = 0xc8ffc8;

// Takes whole pixels and converts them for fillRect. The colour stays set on g afterwards, so
// later drawing has to set its own.
void fill(Graphics* g, int colour, int x, int y, int w, int h) {
    g->setColor(colour);
    g->fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// The tab's type icon and name, at the head of every tab but the first.
void drawTypeHeading(SubForm& form, Graphics* g, int L, int T) {
    // values runs parallel to rows, one type index per tab. Tab 0 holds -1 there, so callers rule
    // that out before coming here.
    const int type = form.values.at(static_cast<size_t>(form.tab));
    PartsTypeData* record = form.appData->partsTypes.get(type);
    PartScreens::drawIcon(form, g, record->icon, L, T - 18);
    CardDrawing::text(g, record->name, L + 20, T - 16, CardDrawing::kCaption);
}

// Picks the hint by elimination, and the order matters: the carried-over list has one fixed hint,
// and -1 must be caught before it is used as a part index.
String footerOf(SubForm& form, int entry) {
    if (form.mode == kModeCarryOverParts) return String("タッチで引き継ぎ設定します");
    if (entry == -1) return String("タッチでパーツを外します");
    PartsData* part = form.appData->parts.get(entry);
    // A part without levels, say level 0 of 0, fails this test as a fully levelled one does; the
    // next check on maxExpLevel tells the two apart.
    if (part->expLevel < part->maxExpLevel)
        return MyFormBase::format(String("次のレベルまで <co=30,30,30><0></co> の経験値"),
                                  part->getExpToNextLevel() - part->expPoints);
    if (part->maxExpLevel < 1) return String("タッチでパーツを装着します");
    return String("このパーツは最大レベルです");
}

} // namespace

// Paints from the state setUpPartsChoice and updatePartsChoice leave in form: the tab picks the
// row list, scrollTop the first row shown. Apart from form.cursor it changes no list state itself.
void PartScreens::paintPartsChoice(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool english = MyFormBase::isEnglish();
    const int pages = static_cast<int>(form.rows.size());
    form.drawWindow(g, 218, 186,
                    String(form.mode == kModePartsChoice ? "パーツの設定" : "引き継ぐパーツの設定"), 8, 24,
                    21, 80, 4, form.tab, pages);
    // The inner edges lie in windowRect from index 4 in the order top, right, bottom, left; the
    // positions below are offsets from them.
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const std::vector<int>& rows = form.rows.at(static_cast<size_t>(form.tab));
    const int n = static_cast<int>(rows.size());
    // stepTabs moves the tab's own cursor, not form.cursor. Without this copy the highlight,
    // details and footer would stay on a stale row after a move or a tab change.
    form.cursor = form.tabCursors.at(static_cast<size_t>(form.tab));
    form.addScrollBar(g, form.windowRect, n, kChoiceRows, 0,
                      MyFormBase::makeKey(SubForm::KEY_TAB_CURSOR, form.cursor));

    // Type -1 marks the tab of mixed types, which has no record to take an icon and name from.
    if (form.values.at(static_cast<size_t>(form.tab)) != -1) drawTypeHeading(form, g, L, T);
    CardDrawing::drawCurrent(g, app->comPack, kLevelCaption, R - 94, T - 16);
    CardDrawing::text(g, String("ﾗﾝｸ"), english ? R - 47 : R - 55, T - 16, CardDrawing::kCaption,
                      CardDrawing::kRight);
    CardDrawing::text(g, String("費用"), R - 10, T - 16, CardDrawing::kCaption, CardDrawing::kRight);

    // Stays null in the carried-over list and for a slot with no part yet (targetIndex -1), which
    // switches off the row tints below.
    PartsData* slotPart =
        form.mode == kModePartsChoice && form.targetIndex != -1 ? app->parts.get(form.targetIndex) : nullptr;
    const int boxX = L + 30;
    const int boxW = (R - 9) - (L + 30);
    // Stops at five rows or at the list's end, whichever comes first. With 7 entries and scrollTop
    // 2 it paints rows 2 to 6, at y from T + 6 to T + 70.
    for (int i = form.scrollTop; i < form.scrollTop + kChoiceRows && i < n; ++i) {
        const int y = T + 6 + 16 * (i - form.scrollTop);
        const int entry = rows[static_cast<size_t>(i)];
        // The removal row, entry -1, is carried on as a null part, so the tests below must check
        // part before reading it.
        PartsData* part = entry != -1 ? app->parts.get(entry) : nullptr;
        if (slotPart != nullptr && part != nullptr) {
            // The fills overlap, so their order sets priority: a flagged type's tint covers the
            // slot part's, and the cursor's accent covers both.
            if (part->id == slotPart->id) fill(g, kSlotPartFill, boxX, y, boxW, 14);
            if (part->typeId == slotPart->typeId && part->isTypeFlag2())
                fill(g, kExclusiveFill, boxX, y, boxW, 14);
        }
        if (i == form.cursor) fill(g, AppData::accentColour, boxX, y, boxW, 14);
        // The key carries the row's index in the whole tab, not its place on screen, so a tap
        // still names the right entry after scrolling.
        GameView::addButton(g, kRowButton, boxX, y, boxW, 14, MyFormBase::makeKey(SubForm::KEY_TAB_CURSOR, i),
                            TouchOption::create(kRowTouch));
        if (part == nullptr) {
            CardDrawing::text(g, String("パーツを外す"), (L + R) / 2, y + 1, CardDrawing::kValue,
                              CardDrawing::kCentre);
        } else {
            drawIcon(form, g, part->getIcon(), L + 10, y - 1);
            // A part that cannot gain levels shows a dash instead of a level digit.
            if (part->maxExpLevel < 1) {
                CardDrawing::text(g, String("－"), R - 90, y + 1, CardDrawing::kValue);
            } else {
                CardDrawing::drawAt(g, app->comPack, kLevelDigits, part->expLevel, R - 90, y + 1);
            }
            CardDrawing::drawAt(g, app->comPack, kRankBank, part->rank, R - 68, y + 1);
            drawName(g, part->getName(), L + 35, y + 1, CardDrawing::kValue);
            // Paired with restoreFontSize after the price, so the size does not carry over into
            // the next row.
            MyFormBase::setEnglishFontSize(g, 10);
            CardDrawing::text(g, MyFormBase::formatMoney(String("万"), part->price), R - 10, y + 1,
                              CardDrawing::kValue, CardDrawing::kRight);
            MyFormBase::restoreFontSize(g);
        }
        if (i == form.cursor) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, L, y + 7);
    }
    CardDrawing::line(g, L + 2, B - 36, R - 3, B - 36, CardDrawing::kRule);
    // An entry of -1 can mean the removal row or no row under the cursor; onRow keeps the two
    // apart for the details and the footer.
    const bool onRow = form.cursor >= 0 && form.cursor < n;
    const int entry = onRow ? rows[static_cast<size_t>(form.cursor)] : -1;
    if (onRow && entry != -1)
        drawPartDetails(form, g, app->parts.get(entry), {L + 10, R - 10, B - 32, 16, true, 1, false, B - 16});
    // On an empty parts choice no footer is drawn, as entry -1 would offer to remove a part. The
    // carried-over hint does not depend on the entry, so it is shown even then.
    if (onRow || form.mode == kModeCarryOverParts) {
        g->setColor(CardDrawing::kCaption);
        g->drawText(footerOf(form, entry), 120, static_cast<float>(B + 4), CardDrawing::kCentre);
    }
}

// Serves both improvement lists. Parts come in tabs with a cursor per tab; car bodies are one
// plain list moved by form.cursor, so the list, the cursor and the touch keys are chosen by mode.
void PartScreens::paintImprovementList(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool parts = form.mode == kModePartsImprovement;
    const int pages = static_cast<int>(form.rows.size());
    // The tab counts from 0, so the first of four tabs reads 1/4.
    const String title = parts ? String(improvementTitle("パーツの改良 ").text + " " +
                                        std::to_string(form.tab + 1) + "/" + std::to_string(pages))
                               : improvementTitle("車種の改良 ");
    form.drawWindow(g, 218, 186, title, 8, 24, 21, 80, parts ? 7 : 4);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    // values changes meaning with the mode: the type of each tab for parts, the body indices
    // themselves for car bodies.
    const std::vector<int>& rows = parts ? form.rows.at(static_cast<size_t>(form.tab)) : form.values;
    const int n = static_cast<int>(rows.size());
    if (parts) {
        form.cursor = form.tabCursors.at(static_cast<size_t>(form.tab));
        form.addScrollBar(g, form.windowRect, n, kImprovementRows, 0,
                          MyFormBase::makeKey(SubForm::KEY_TAB_CURSOR, form.cursor));
    } else {
        form.addScrollBar(g, form.windowRect, n, kImprovementRows, 0, SubForm::KEY_CURSOR);
    }

    if (!parts) {
        CardDrawing::text(g, String("車種の一覧"), L + 5, T - 16, CardDrawing::kCaption);
    } else if (form.values.at(static_cast<size_t>(form.tab)) == -1) {
        CardDrawing::text(g, String("パーツの一覧"), L + 5, T - 16, CardDrawing::kCaption);
    } else {
        drawTypeHeading(form, g, L, T);
    }
    CardDrawing::text(g, String("ﾗﾝｸ"), R - 58, T - 16, CardDrawing::kCaption, CardDrawing::kRight);
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("改良率"), R - 10, MyFormBase::isEnglish() ? T - 15 : T - 16,
                      CardDrawing::kCaption, CardDrawing::kRight);
    MyFormBase::restoreFontSize(g);
    if (n == 0)
        CardDrawing::text(g, String("パーツを持っていません"), 120, T + 9, CardDrawing::kValue,
                          CardDrawing::kCentre);

    for (int i = form.scrollTop; i < form.scrollTop + kImprovementRows && i < n; ++i) {
        // Rows are 19 pixels apart and their boxes 16 high, leaving a gap of 3; the sixth row
        // starts at T + 102.
        const int y = T + 7 + 19 * (i - form.scrollTop);
        const int index = rows[static_cast<size_t>(i)];
        // Starting at L + 9 with this width, the box ends at R - 10, where the rate column is
        // right-aligned. The button below repeats the same rectangle so that touch and highlight
        // agree.
        if (i == form.cursor) fill(g, AppData::accentColour, L + 9, y, (R - 9) - (L + 10), 16);
        GameView::addButton(g, kRowButton, L + 9, y, (R - 9) - (L + 10), 16,
                            MyFormBase::makeKey(parts ? SubForm::KEY_TAB_CURSOR : SubForm::KEY_CURSOR, i),
                            TouchOption::create(kRowTouch));
        String name;
        int rank = 0;
        int rate = 0;
        bool busy = false;
        if (parts) {
            PartsData* part = app->parts.get(index);
            drawIcon(form, g, part->getIcon(), L + 10, y);
            // A group index other than -1 means some group is at work on this part. The row is
            // then greyed but keeps its button, and select still opens its page.
            busy = app->findGroupIndexInState6(part->id) != -1;
            name = part->getName();
            rank = part->rank;
            rate = part->getUpgradeRate();
        } else {
            CarData* body = app->carBodies.get(index);
            drawIcon(form, g, kBodyIcon, L + 10, y);
            busy = app->findGroupIndexInState5(body->id) != -1;
            name = body->getName();
            rank = body->rank;
            rate = body->getUpgradeRate();
        }
        const int colour = busy ? CardDrawing::kGrey : CardDrawing::kValue;
        drawName(g, name, L + 35, y + 2, colour);
        CardDrawing::drawAt(g, app->comPack, kRankBank, rank, R - 70, y + 2);
        // The last column shows either the improvement rate or, while a group is at work, a note
        // saying so in its place.
        CardDrawing::text(g, busy ? String("改良中") : String(std::to_string(rate) + "%"), R - 10, y + 2,
                          colour, CardDrawing::kRight);
        if (i == form.cursor) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, L, y + 8);
    }
    CardDrawing::text(g, String(parts ? "改良すると性能が向上します" : "どの車種を改良しましょう"), 120,
                      B + 4, CardDrawing::kCaption, CardDrawing::kCentre);
}
