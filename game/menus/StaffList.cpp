// The staff lists: the group member list (57), the hiring list (60) and the
// members page of the group screen (43). One row a person, with the
// headings and the rows that offer a hire, and pages of columns.
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

// Paints a window of person rows from two vectors of the form: values holds one code a row,
// values2 the kind of columns for each page, and tab picks the page. paintList draws the window,
// copies its edges into a List and hands that to the helpers, so headings and cells are placed
// from the same edges. A code of 0 or more is a person's index, -1 and -2 are offers to hire, and
// codes of -10 and below are headings, which are never highlighted. Painting also registers the
// touch areas and, on the hiring list, counts how often new people were shown.
constexpr int kModeGroup = 43;
constexpr int kModeHiring = 60;
constexpr int kVisibleRows = 7;
constexpr int kRowButton = 11;
// A heading's area only moves the highlight: it opens nobody.
constexpr int kHeadingButton = 7;
constexpr int kCursorArrow = 1;
constexpr int kNewBadge = 16;
constexpr int kGroupBadge = 30;
constexpr int kResearchIcon = 45;
constexpr int kCostDigits = 44;
constexpr int kDriverDigits = 60;
constexpr int kShortDigits = 63;
constexpr int kBar = 0xff9900;
constexpr int kBand = 0xffffc8;
// These slot numbers serve both caption and getSkill, so a heading and the values under it come
// from the same slot. kAllSlots is the driver slots followed by the mechanic slots.
constexpr int kMechanicSlots[] = {6, 8, 10};
constexpr int kDriverSlots[] = {0, 2, 4};
constexpr int kAllSlots[] = {0, 2, 4, 6, 8, 10};

String caption(int slot) {
    return *Character::skillNames.slots.at(static_cast<size_t>(slot));
}

String amount(long long value) {
    return MyFormBase::formatMoney(String("万"), value);
}

// What the painting helpers share. paintList fills it by position, so the order of the fields
// matters: the edges go in as left, top, right, bottom. form is a plain reference, so a helper
// holding a const List can still change the form, as paintPersonRow does.
struct List {
    SubForm& form;
    Graphics* g;
    AppData* app;
    int L, T, R, B;
    int kind;
};

// Each caption is placed by its distance from the right edge, with the same column step as the
// cells in paintPersonRow: 29 for kinds 1 and 3, 35 for kind 2. A new step here needs the same
// change there.
void paintHeadings(const List& c) {
    Graphics* g = c.g;
    const int h = c.T - 16;
    const bool english = MyFormBase::isEnglish();
    // Kind 3 has no name heading because its rows paint no name: the first of its six columns is
    // centred as far left as R - 163.
    if (c.kind != 3) CardDrawing::text(g, String("名前"), c.L + 30, h, CardDrawing::kCaption);
    switch (c.kind) {
    case 1:
        // In English moved apart from "Appeal", which is wider than a column.
        for (int i = 0; i < 3; ++i) {
            MyFormBase::setEnglishFontSize(g, 10);
            constexpr int kEnglishShifts[] = {-3, 2, 6};
            const int shift = english ? kEnglishShifts[i] : 0;
            // Without a shift the centres are R - 76, R - 47 and R - 18; the values below end 8
            // pixels further right, at R - 68, R - 39 and R - 10.
            CardDrawing::text(g, caption(kMechanicSlots[i]), c.R + 11 - 29 * (3 - i) + shift, h,
                              CardDrawing::kCaption, CardDrawing::kCentre);
            MyFormBase::restoreFontSize(g);
        }
        break;
    case 2:
        for (int i = 0; i < 3; ++i)
            CardDrawing::text(g, caption(kDriverSlots[i]), c.R + 5 - 35 * (3 - i), h, CardDrawing::kCaption,
                              CardDrawing::kRight);
        break;
    case 3:
        // Six columns 29 apart: in English the headings moved apart from
        // "Appeal", which is wider than a column, a blank between each two.
        for (int i = 0; i < 6; ++i) {
            MyFormBase::setEnglishFontSize(g, 10);
            const int slot = kAllSlots[i];
            constexpr int kEnglishShifts[] = {-4, -3, -2, 3, 8, 6};
            const int shift = english ? kEnglishShifts[i] : 0;
            CardDrawing::text(g, caption(slot), c.R + 11 - 29 * (6 - i) + shift, h, CardDrawing::kCaption,
                              CardDrawing::kCentre);
            MyFormBase::restoreFontSize(g);
        }
        break;
    case 4:
        CardDrawing::text(g, String("現在"), c.R - 40, h, CardDrawing::kCaption, CardDrawing::kRight);
        CardDrawing::drawCurrent(g, c.app->comPack, kResearchIcon, c.R - 24, h - 2);
        break;
    case 5:
        // updateStaffList opens the hiring list with 1 for a driver and 2 for a mechanic, so this
        // heading follows the kind of person sought.
        CardDrawing::text(g, String(c.form.targetIndex <= 1 ? "契約金" : "月給"), c.R - 10, h,
                          CardDrawing::kCaption, CardDrawing::kRight);
        break;
    default:
        break;
    }
}

// Label and badge come from the code alone. For -10 to -19 the badge is the remainder by 5 less
// one, and remainder 0 means no badge: -12 gives badge 1, -10 and -15 give none. -100 and -101 are
// mapped directly to badges 0 and 1, because their remainders 0 and 1 would give none and 0.
void paintHeadingRow(const List& c, int v, int y, int t) {
    Graphics* g = c.g;
    g->setColor(kBand);
    g->fillRect(static_cast<float>(c.L + 7), static_cast<float>(y - 1), static_cast<float>(c.R - c.L - 14),
                16);
    const char* label = v <= -10 && v >= -14     ? "ﾄﾞﾗｲﾊﾞｰ"
                        : v <= -15 && v >= -19   ? "ﾒｶﾆｯｸ"
                        : v == -100 || v == -101 ? "ｸﾞﾙｰﾌﾟ"
                                                 : nullptr;
    if (label != nullptr) CardDrawing::text(g, String(label), c.L + 30, t, CardDrawing::kCaption);
    CardDrawing::line(g, c.L + 7, y + 15, c.R - 8, y + 15, CardDrawing::kRule);
    const int rest = (-v) % 5;
    const int badge = v == -100 ? 0 : v == -101 ? 1 : rest - 1;
    // The picture holds two frames for each team colour: badge 1 with colour 3 draws frame 1 + 2 *
    // 3 = 7. With a single group there is nothing to tell apart, so no badge is drawn.
    if ((v == -100 || v == -101 || rest != 0) && badge >= 0 && c.app->groups.length > 1)
        CardDrawing::drawAt(g, c.app->roomPack, kGroupBadge, badge + 2 * c.app->getTeamColour(0), c.R - 21,
                            y - 1);
}

// Paints the figure, then the cells of the current column kind at fixed distances from the right
// edge. p must not be null; paintList checks that before the call.
void paintPersonRow(const List& c, Character* p, int y, int t) {
    Graphics* g = c.g;
    AppData* app = c.app;
    const int R = c.R;
    app->drawFigureLayer(g, c.L + 15, y + 13, 0, 0, p->id, 0, app->getTeamColour(0));
    const bool driver = p->hasFlag(Character::FLAG_DRIVER);
    const bool mechanic = p->hasFlag(Character::FLAG_MECHANIC);
    const int x = c.L + 30;
    // The name, fitted by size (not below 9 pixels) into the room left of the
    // caption right-aligned at R - 58.
    auto name = [&](const char* caption) {
        Font* font = g->getFont();
        const String shown = MyFormBase::localize(p->name);
        // Without a font nothing can be measured, and without a caption there is no text to keep
        // clear of, so the name is painted at the current size.
        if (font == nullptr || caption == nullptr) {
            CardDrawing::text(g, shown, x, t, CardDrawing::kValue);
            return;
        }
        const int size = font->getSize();
        // The room ends 4 pixels short of the caption. With R - 58 at 150, a caption 20 wide and
        // the name starting at 40, it is 150 - 20 - 4 - 40 = 86.
        const int room = R - 58 - font->stringWidth(MyFormBase::localize(String(caption))) - 4 - x;
        font->setSize(NameFit::sizeWithin(font, shown, room));
        CardDrawing::text(g, shown, x, t, CardDrawing::kValue);
        // The size was changed on the font the Graphics object itself uses, so it has to be put
        // back before the next cell is painted.
        font->setSize(size);
    };
    switch (c.kind) {
    case 0:
        // The caption passed here has to be the one painted below, or the name would be fitted to
        // the wrong room and could run into it.
        name(driver ? "残り" : "月給");
        if (driver) {
            CardDrawing::text(g, String("残り"), R - 58, t, CardDrawing::kCaption, CardDrawing::kRight);
            CardDrawing::text(g, MyFormBase::format(String("<0>ヶ月"), p->contractMonths), R - 10, t,
                              CardDrawing::kValue, CardDrawing::kRight);
        } else {
            CardDrawing::text(g, String("月給"), R - 58, t, CardDrawing::kCaption, CardDrawing::kRight);
            CardDrawing::text(g, amount(p->fee), R - 10, t, CardDrawing::kValue, CardDrawing::kRight);
        }
        break;
    case 1:
        CardDrawing::text(g, p->name, x, t, CardDrawing::kValue);
        for (int i = 0; i < 3; ++i)
            CardDrawing::text(g, String(std::to_string(p->getSkill(kMechanicSlots[i]))),
                              R + 19 - 29 * (3 - i), t, CardDrawing::kValue, CardDrawing::kRight);
        break;
    case 2:
        // This page shows text1 in grey where most others show the name. A person without the
        // driver flag keeps the row but gets a dash in each column.
        CardDrawing::text(g, p->text1, x, t, CardDrawing::kGrey);
        for (int i = 0; i < 3; ++i) {
            const int at = R + 1 - 35 * (3 - i);
            if (driver) {
                app->drawNumber(g, kDriverDigits, p->getSkill(kDriverSlots[i]), at, y + 3, 0, 4);
            } else {
                CardDrawing::text(g, String("－"), at, t, CardDrawing::kGrey, CardDrawing::kRight);
            }
        }
        break;
    case 3:
        for (int i = 0; i < 6; ++i) {
            const int value = p->getSkill(kAllSlots[i]);
            // Only a mechanic's zero becomes a dash; for anyone else a zero is shown as the figure
            // 0.
            CardDrawing::text(g, String(mechanic && value == 0 ? "－" : std::to_string(value)),
                              R + 19 - 29 * (6 - i), t, CardDrawing::kValue, CardDrawing::kRight);
        }
        break;
    case 4:
        CardDrawing::text(g, p->name, x, t, CardDrawing::kValue);
        if (mechanic) {
            CardDrawing::text(g, String("Lv." + std::to_string(p->level)), R - 40, t, CardDrawing::kValue,
                              CardDrawing::kRight);
            // At the highest level there is no further cost to show. Below it, research data equal
            // to the cost is enough, as in updateMemberPage: 50 against 50 keeps the normal
            // digits.
            if (!p->isMaxLevel()) {
                const int cost = p->getLevelUpCost();
                const int research = app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
                app->drawNumber(g, research < cost ? kShortDigits : kCostDigits, cost, R - 10, t, 0, 4);
            }
        }
        break;
    case 5:
        // A negative fee is money the person brings along. A mechanic in a list headed 契約金 gets
        // the caption 月給, since the heading does not fit that amount. In the remaining case no
        // caption is painted and the name is not shrunk.
        name(p->fee < 0 ? "持込" : c.form.targetIndex <= 1 && mechanic ? "月給" : nullptr);
        if (p->fee < 0) {
            CardDrawing::text(g, String("持込"), R - 58, t, CardDrawing::kBlue, CardDrawing::kRight);
            // A fee of -300 is shown as 300. It is widened before the minus is applied, so that
            // even the lowest int could be negated without overflow.
            CardDrawing::text(g, amount(-static_cast<long long>(p->fee)), R - 10, t, CardDrawing::kBlue,
                              CardDrawing::kRight);
        } else {
            if (c.form.targetIndex <= 1 && mechanic)
                CardDrawing::text(g, String("月給"), R - 58, t, CardDrawing::kCaption, CardDrawing::kRight);
            // Money equal to the fee is enough; only a smaller sum turns the amount red.
            const bool short_ = app->gameRecord->longs.at(AppData::MONEY) < p->fee;
            CardDrawing::text(g, amount(p->fee), R - 10, t, short_ ? CardDrawing::kRed : CardDrawing::kValue,
                              CardDrawing::kRight);
        }
        break;
    default:
        break;
    }
    // Painting changes the form here: each paint of a new person's row adds one to the counter at
    // that person's index. Rows scrolled out of sight are not painted and so not counted, and an
    // index beyond tabCursors gets the badge but no count.
    if (c.form.mode == kModeHiring && p->isNew) {
        CardDrawing::drawCurrent(g, app->comPack, kNewBadge, c.L + 10 - 6, y - 1);
        if (p->id >= 0 && p->id < static_cast<int>(c.form.tabCursors.size()))
            ++c.form.tabCursors[static_cast<size_t>(p->id)];
    }
}

} // namespace

void StaffScreens::paintList(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool group = form.mode == kModeGroup;
    const int pages = static_cast<int>(form.values2.size());
    const String title(form.mode == kModeHiring ? "契約可能な人材" : "ｸﾞﾙｰﾌﾟﾒﾝﾊﾞｰ");
    form.drawWindow(g, 218, group ? 186 : 196, title, 8, 24, group ? 8 : 21, 80, 4, form.tab, pages);
    const std::vector<int>& w = form.windowRect;
    // A tab outside the pages, or a form without any pages, falls back to kind 0 instead of
    // reading past values2.
    const int kind = form.tab >= 0 && form.tab < pages ? form.values2[static_cast<size_t>(form.tab)] : 0;
    // The edges are picked from windowRect by index: 7 is left, 4 top, 5 right and 6 bottom.
    List c{form, g, app, w.at(7), w.at(4), w.at(5), w.at(6), kind};
    const int n = static_cast<int>(form.values.size());
    const int x0 = c.L + 10;
    const int y0 = c.T + (group ? 10 : 6);
    if (group) {
        form.addScrollBar(g, w, 2, 1, 0, SubForm::KEY_CURSOR);
    } else {
        const int total = n == 6 && form.values[0] <= -10 ? 5 : n;
        form.addScrollBar(g, w, total, kVisibleRows, 0, SubForm::KEY_CURSOR);
    }
    paintHeadings(c);
    if (n == 0 && form.mode == kModeHiring)
        CardDrawing::text(g, String("応募が一件もありません"), 120, y0 + 4, CardDrawing::kValue,
                          CardDrawing::kCentre);
    // {top, value} of the headings shown: registered after the rows, so that
    // a heading keeps its whole area where the rows' areas reach over it.
    std::vector<std::pair<int, int>> headings;
    const int first = group ? 0 : form.scrollTop;
    // On the group screen the rows start at cursor 1, so row 2 is highlighted at cursor 3. The
    // touch values below add the same 1; both have to change together.
    const int highlighted = group ? form.cursor - 1 : form.cursor;
    for (int i = first, k = 0; i < form.scrollTop + kVisibleRows && i < n; ++i, ++k) {
        const int v = form.values[static_cast<size_t>(i)];
        // k counts rows on the screen, i rows in the list: with scrollTop 3, row 5 has k = 2 and
        // stands 36 pixels below the first.
        const int y = y0 - 1 + 18 * k;
        const int t = y + 1;
        const bool selectable = v > -10;
        if (i == highlighted && selectable) {
            g->setColor(kBar);
            g->fillRect(static_cast<float>(x0 - 1), static_cast<float>(y), static_cast<float>(c.R - 8 - x0),
                        14);
        }
        if (selectable) {
            GameView::addButton(g, kRowButton, x0 - 1, y, c.R - 8 - x0, 14,
                                SubForm::KEY_CURSOR + i + (group ? 1 : 0),
                                TouchOption::create(TouchOption::kConfirm));
        } else {
            // A tap on a heading highlights the first row under it that can
            // be chosen; the row then opens on its own taps like every other.
            int under = i + 1;
            while (under < n && form.values[static_cast<size_t>(under)] <= -10)
                ++under;
            // When no row below can be chosen, the heading points to itself, because under would
            // otherwise equal n and lie outside the list.
            if (under >= n) under = i;
            headings.push_back({y, SubForm::KEY_CURSOR + under + (group ? 1 : 0)});
        }
        if (v == -1) {
            CardDrawing::text(g, String("ﾄﾞﾗｲﾊﾞｰと契約する"), c.L + 30, t, CardDrawing::kBlue);
        } else if (v == -2) {
            CardDrawing::text(g, String("ﾒｶﾆｯｸを雇用する"), c.L + 30, t, CardDrawing::kBlue);
        } else if (v < -2) {
            paintHeadingRow(c, v, y, t);
        } else if (v >= 0 && v < app->characters.length && app->characters.get(v) != nullptr) {
            // An index outside the people table, or an empty entry in it, leaves the row blank,
            // but its touch area and highlight remain.
            paintPersonRow(c, app->characters.get(v), y, t);
        }
        // Drawn after the row's content, so that the arrow lies on top of the bar and the figure.
        if (i == highlighted && selectable)
            CardDrawing::drawCurrent(g, app->comPack, kCursorArrow, x0 - 10, y + 7);
    }
    for (const auto& [y, value] : headings)
        GameView::addButton(g, kHeadingButton, x0 - 1, y, c.R - 8 - x0, 14, value);
    // The hint to tap a row is left out when the hiring list is empty, as there is nothing to tap.
    if (!group && (form.mode != kModeHiring || n > 0))
        CardDrawing::text(g, String("タッチで詳細を見ます"), 120, c.B + 4, CardDrawing::kCaption,
                          CardDrawing::kCentre);
}
