// The finance report (64): the income and expense of the six categories and
// their totals, for the month (page 0) and the year (page 1). Either arrow
// turns the page; back leaves.
#include <string>

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SubForm.h"

namespace {

// Keeps the page in the form's tab: the update flips it between 0 and 1, and the painting uses it
// to pick the period word and one of the two ledger tables. The painting draws the window first,
// reads its edges back from the form and places every text from them. The totals are summed afresh
// from the ledger cells on each paint.
constexpr int kCategories = 6;
constexpr int kIncomeColour = 0x1e1ee6;
constexpr int kExpenseColour = 0xe61e1e;
constexpr int kRowRule = 0xf0f0ff;
// Bits of a category's entry in financeColumnMask: 1 shows its income cell, 2 its expense cell, 3
// both.
constexpr int kIncomeShown = 1;
constexpr int kExpenseShown = 2;

String money(long long amount) {
    return MyFormBase::formatMoney(String("万"), amount);
}

} // namespace

int CarScreens::updateFinance(SubForm& form) {
    form.animStep = (form.animStep + 1) % 20;
    // With two pages a step either way is the same flip, 0 to 1 and 1 to 0, so left adds as well
    // and the tab can't turn negative.
    if (form.canvas->isKeyRepeat(KeyState::kLeft)) form.tab = (form.tab + 1) % 2;
    if (form.canvas->isKeyRepeat(KeyState::kRight)) form.tab = (form.tab + 1) % 2;
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

void CarScreens::paintFinance(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // Any tab other than 1 reads as the month, which keeps the ledger index below at 0 or 1.
    const int page = form.tab == 1 ? 1 : 0;
    const String span = MyFormBase::localize(String(page == 0 ? "月間" : "年間"));
    const String title = MyFormBase::format(String("収支報告(<0>) <1>/<2>"),
                                            String(span.text + "\t" + std::to_string(page + 1) + "\t2"));
    form.drawWindow(g, 218, 170, title, 8, 24, 21, 80, 7);
    // Entries 4 to 7 of the rectangle are used as top, right, bottom and left, in that order.
    const int T = form.windowRect.at(4);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int R = form.windowRect.at(5);
    CardDrawing::text(g, String("収入"), L + 83, T - 16, CardDrawing::kCaption);
    CardDrawing::text(g, String("支出"), L + 156, T - 16, CardDrawing::kCaption);

    // The page's table has the income cells in row 0 and the expense cells in row 1, one for each
    // category; at() throws if either row is shorter than six.
    const std::vector<std::vector<long long>>& ledger = app->ledger.at(static_cast<size_t>(page));
    long long income = 0;
    long long expense = 0;
    const int english = MyFormBase::isEnglish() ? 3 : 0;
    for (int i = 0; i < kCategories; ++i) {
        // r is the rule under the row and t the text 12 above it: row 0 has T + 21 and T + 9, row
        // 5 has T + 101 and T + 89.
        const int r = T + 21 + 16 * i;
        const int t = r - 12;
        const long long in = ledger.at(0).at(static_cast<size_t>(i));
        const long long out = ledger.at(1).at(static_cast<size_t>(i));
        // Every cell counts in the totals, shown or not.
        income += in;
        expense += out;
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, *AppData::financeCategoryNames.slots.at(static_cast<size_t>(i)),
                          L + 53 + english, t, CardDrawing::kCaption, CardDrawing::kRight);
        MyFormBase::restoreFontSize(g);
        const int columns = AppData::financeColumnMask.values.at(static_cast<size_t>(i));
        if ((columns & kIncomeShown) != 0)
            CardDrawing::text(g, money(in), L + 119, t, kIncomeColour, CardDrawing::kRight);
        if ((columns & kExpenseShown) != 0)
            CardDrawing::text(g, money(out), L + 197, t, kExpenseColour, CardDrawing::kRight);
        CardDrawing::line(g, L + 24, r, R - 6, r, kRowRule);
    }
    // The totals hang from the bottom edge, not from the last row, but share the right edges L +
    // 119 and L + 197 with the cells above.
    const int u = B + 4;
    CardDrawing::text(g, String("合計"), L + 53, u, CardDrawing::kValue, CardDrawing::kRight);
    CardDrawing::text(g, money(income), L + 119, u, kIncomeColour, CardDrawing::kRight);
    CardDrawing::text(g, money(expense), L + 197, u, kExpenseColour, CardDrawing::kRight);
}
