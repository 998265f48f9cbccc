// The painter of the improvement pages: one owned part (36) with its
// performance gauge and parameters, or one car body (38) with the gauges
// of its four improvable parameters, their values and the body's car; the
// cost of the next step in research data, and the status line that says
// whether an improvement can start.
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModePartPage = 36;
constexpr int kBodyIcon = 31;
constexpr int kBodyParams = 4;
// Common banks: the list cursor, the rank badges, the up arrow, the digits
// of a cost that can be paid and of one that cannot, the top-level mark.
constexpr int kCursorBank = 1;
constexpr int kRankBank = 34;
constexpr int kArrowBank = 24;
constexpr int kArrowFrame = 11;
constexpr int kPayableDigits = 44;
constexpr int kShortDigits = 63;
constexpr int kMaxLevelBank = 58;
constexpr int kRowButton = 3;
constexpr int kGridColour = 0xc8c8c8;
constexpr int kWarning = 0xc80000;

// The cost column of a row: the top-level mark, else the cost in digits.
void drawCost(SubForm& form, Graphics* g, int cost, int R, int top) {
    AppData* app = form.appData;
    // A cost of -1 stands for the top level and has no digits to draw.
    if (cost == -1) {
        CardDrawing::drawCurrent(g, app->comPack, kMaxLevelBank, R - 38, top + 5);
        return;
    }
    const int data = PartScreens::researchData(app);
    // A cost equal to the data in hand counts as payable, as does one below 1, which matches the
    // check made when select is pressed.
    app->drawNumber(g, cost < 1 || cost <= data ? kPayableDigits : kShortDigits, cost, R - 15, top + 3, 0, 4);
}

void drawTable(Graphics* g, int L, int R, int top, int rows) {
    // Rows are 16 high, and the loop below runs to rows inclusive to close the table: 4 rows from
    // top 50 give five horizontal lines, at 50, 66, 82, 98 and 114.
    const int bottom = top + 16 * rows;
    for (int x : {L + 10, L + 60, R - 40, R - 10})
        CardDrawing::line(g, x, top, x, bottom, kGridColour);
    for (int r = 0; r <= rows; ++r)
        CardDrawing::line(g, L + 10, top + 16 * r, R - 10, top + 16 * r, kGridColour);
}

// Draws the heading line above the window's top, then a one-row table, the details near the bottom
// and the status line below it. All positions but the status line's centre come from the window's
// edges, so resizing the window moves the contents along.
void paintPart(SubForm& form, Graphics* g, int L, int T, int R, int B) {
    AppData* app = form.appData;
    // The tab is a place in the page's values, and the value found there is the index in the parts
    // table. The at call throws if the tab is out of range.
    PartsData* part = app->parts.get(form.values.at(static_cast<size_t>(form.tab)));
    PartScreens::drawIcon(form, g, part->getIcon(), L, T - 18);
    CardDrawing::drawAt(g, app->comPack, kRankBank, part->rank, L + 20, T - 16);
    CardDrawing::text(g, part->getName(), L + 38, T - 16, CardDrawing::kCaption);
    CardDrawing::text(g, String("研究ﾃﾞｰﾀ"), R - 10, T - 16, CardDrawing::kCaption, CardDrawing::kRight);

    const int top = T + 10;
    CardDrawing::text(g, String("性能"), L + 36, top + 3, CardDrawing::kCaption, CardDrawing::kCentre);
    form.drawLevelGauge(g, L + 64, R - 42, top + 3, part->upgradeLevel, part->maxUpgradeLevel, false);
    drawCost(form, g, part->getUpgradeCost(), R, top);
    drawTable(g, L, R, top, 1);
    PartScreens::drawPartDetails(form, g, part, {L + 10, R - 10, B - 37, 17, false, 2, true, B - 20});

    // The order of these tests matters. Work in progress hides the start button even when levels
    // remain, just as updatePartPage refuses to start then.
    if (app->findGroupIndexInState6(part->id) != -1) {
        CardDrawing::text(g, String("他のｸﾞﾙｰﾌﾟが改良を実行中です"), 120, B + 4, kWarning,
                          CardDrawing::kCentre);
    } else if (part->upgradeLevel < part->maxUpgradeLevel) {
        AppData::setNextButtonDefault();
        g->setColor(CardDrawing::kValue);
        form.drawTextButton(g, String("改良スタート"), 120, B + 4, CardDrawing::kCentre, true, 10, true);
    } else if (part->maxUpgradeLevel < 1) {
        // A part at level 0 with a maximum of 0 also fails the test above, so this one tells a
        // part that cannot be improved from one that is finished.
        CardDrawing::text(g, String("このパーツは改良出来ません"), 120, B + 4, CardDrawing::kCaption,
                          CardDrawing::kCentre);
    } else {
        CardDrawing::text(g, String("このパーツは最大まで改良済み"), 120, B + 4, CardDrawing::kCaption,
                          CardDrawing::kCentre);
    }
}

// Draws the four parameters twice: as table rows with gauge and cost, then as plain values in two
// columns beside the car.
void paintBody(SubForm& form, Graphics* g, int L, int T, int R, int B) {
    AppData* app = form.appData;
    CarData* body = app->carBodies.get(form.values.at(static_cast<size_t>(form.tab)));
    const bool english = MyFormBase::isEnglish();
    PartScreens::drawIcon(form, g, kBodyIcon, L, T - 18);
    CardDrawing::drawAt(g, app->comPack, kRankBank, body->rank, L + 20, T - 16);
    CardDrawing::text(g, body->getName(), L + 38, T - 16, CardDrawing::kCaption);
    CardDrawing::text(g, String("研究ﾃﾞｰﾀ"), R - 10, T - 16, CardDrawing::kCaption, CardDrawing::kRight);

    for (int p = 0; p < kBodyParams; ++p) {
        const int top = T + 10 + 16 * p;
        // The button's key carries the row number, which has to be the same numbering that
        // form.cursor uses.
        GameView::addButton(g, kRowButton, L + 10, top, R - 20, 16,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, p));
        // The highlight is filled before the name and gauge so that they stay visible on it. Its
        // width of 51 reaches from the line at L + 10 to the one at L + 60, both included.
        if (p == form.cursor) {
            g->setColor(AppData::accentColour);
            g->fillRect(static_cast<float>(L + 10), static_cast<float>(top), 51, 16);
        }
        CardDrawing::text(g, *CarData::paramShortNames.slots.at(static_cast<size_t>(p)), L + 36, top + 3,
                          CardDrawing::kCaption, CardDrawing::kCentre);
        form.drawLevelGauge(g, L + 64, R - 42, top + 3, BaseData::valueAt(body->upgradeLevels, p),
                            body->maxUpgradeLevel, p == form.cursor);
        drawCost(form, g, body->getUpgradeCost(p), R, top);
    }
    // The grid comes after the rows because the highlight would otherwise cover its lines.
    drawTable(g, L, R, T + 10, kBodyParams);
    CardDrawing::drawCurrent(g, app->comPack, kCursorBank, L + 4, T + 19 + 16 * form.cursor);

    // In English the value and its arrow move 8 to the right, which leaves more room for the name.
    const int e = english ? 8 : 0;
    for (int i = 0; i < kBodyParams; ++i) {
        // The remainder picks the column and the quotient the line: i = 3 goes to the right column
        // at B - 39 + 17, that is B - 22.
        const std::vector<int> span = app->getColumnSpan(L + 60, R - 10, 10, 2, i % 2);
        const int y = B - 39 + 17 * (i / 2);
        CardDrawing::text(g, *CarData::paramShortNames.slots.at(static_cast<size_t>(i)), span[0], y,
                          CardDrawing::kCaption);
        CardDrawing::text(g, String(std::to_string(body->getParam(-1, i))), span[1] - 12 + e, y,
                          CardDrawing::kValue, CardDrawing::kRight);
        // The arrow marks the value belonging to the parameter under the cursor, the one select
        // would improve.
        if (i == form.cursor)
            CardDrawing::drawAt(g, app->comPack, kArrowBank, kArrowFrame, span[1] - 10 + e, y + 1);
    }
    app->drawCar(g, L + 28, B - 18, body, 4, app->getTeamColour(0), -1, 0);

    // The level is that of the parameter under the cursor, while the test for work in progress
    // covers the whole body. A group improving one parameter therefore blocks the other three as
    // well.
    const int level = BaseData::valueAt(body->upgradeLevels, form.cursor);
    if (app->findGroupIndexInState5(body->id) != -1) {
        CardDrawing::text(g, String("他のｸﾞﾙｰﾌﾟが改良を実行中です"), 120, B + 4, kWarning,
                          CardDrawing::kCentre);
    } else if (level < body->maxUpgradeLevel) {
        CardDrawing::text(g, String("タッチで改良を始めます"), 120, B + 4, CardDrawing::kValue,
                          CardDrawing::kCentre);
    } else if (body->maxUpgradeLevel < 1) {
        CardDrawing::text(g, String("この車種は改良出来ません"), 120, B + 4, CardDrawing::kValue,
                          CardDrawing::kCentre);
    } else {
        // The name is localized before it goes into the sentence.
        const String name =
            MyFormBase::localize(*CarData::paramShortNames.slots.at(static_cast<size_t>(form.cursor)));
        CardDrawing::text(g, MyFormBase::format(String("<0>は最大まで改良済み"), name), 120, B + 4,
                          CardDrawing::kCaption, CardDrawing::kCentre);
    }
}

} // namespace

// Mode 36 draws a part and any other mode a body. An empty list draws nothing, which also keeps
// the painters from reading a value that is not there.
void PartScreens::paintImprovementPage(SubForm& form, Graphics* g) {
    const bool part = form.mode == kModePartPage;
    const int n = static_cast<int>(form.values.size());
    if (n == 0) return;
    // The part page needs a height of 134 for its single row, the body page 186 for its four.
    form.drawWindow(g, 218, part ? 134 : 186, improvementTitle(part ? "パーツの改良 " : "車種の改良 "), 8, 24,
                    21, 80, 4, form.tab, n);
    // Entries 4 to 7 are the top, right, bottom and left edges, read after the window has been
    // drawn. Both painters work from these four numbers.
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    if (part) {
        paintPart(form, g, L, T, R, B);
    } else {
        paintBody(form, g, L, T, R, B);
    }
}
