// The half-year sponsor payment (66), opened by the calendar in July
// (targetIndex 0, the first half) and January (1). Page 0 (tab 0) reveals a
// row {shown, fee, bonus} per sponsor under contract and the total; the
// select key takes the money. Page 1 pours each sponsor's period points into
// its rating gauge; select then starts the rewards of the gauges full for
// the first time and closes.
#include <algorithm>
#include <string>

#include "core/Property.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

// Runs the payment as a small state machine kept in the form: updatePayment passes each update to
// stepFees while tab is 0 and to stepRatings afterwards, and paintPayment draws what they leave in
// rows and rows2. form.cursor is the position: -1 is the opening pause, 0 to c - 1 the sponsor
// being revealed, c the total or the pouring, and c + 1 waits for the select key. setUpPayment
// must run first, as it sizes both tables to one row per sponsor plus a last row for the total.
// The first entry of a sponsor's row changes meaning between pages, from a shown flag to the
// points left to pour.
constexpr int kIncome = 0;
constexpr int kSponsorCategory = 1;
constexpr int kIconBank = 8;
constexpr int kFullMarkBank = 58;
constexpr int kGaugeBank = 66;
constexpr int kGaugeEmpty = 2;
constexpr int kGaugeFill = 3;
constexpr int kBusyFrames = 30;
// Start value for the wait counter of a gauge that was full beforehand. It lies above kBusyFrames,
// so the gauge does not hold up the page, and past the painter's slide, so the full mark stands in
// place at once.
constexpr int kAlreadyFull = 100;
constexpr int kRowPitch = 18;
constexpr int kScreenButton = 4;

// The contract list holds ids into the sponsor table, not records. A missing or out-of-range id
// gives null, which callers must test for.
SponsorData* contracted(AppData* app, int i) {
    Integer* id = app->contractedSponsors.elementAt(i);
    return id != nullptr && id->value >= 0 && id->value < app->sponsors.length ? app->sponsors.get(id->value)
                                                                               : nullptr;
}

bool confirmPressed(SubForm& form) {
    return form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK, KeyState::kSelect);
}

// The points poured in one frame: larger while many are left.
int pourStep(int left) {
    // The step shrinks as the points run out, so the count slows towards the end: 120 left goes to
    // 100, 80, 70, 60, 50, 40, then down by fives to 5 and by ones to 0.
    if (left <= 9) return 1;
    if (left <= 49) return 5;
    if (left <= 99) return 10;
    if (left <= 199) return 20;
    if (left <= 299) return 30;
    if (left <= 399) return 40;
    return 50;
}

// animStep counts updates and each reveal sets it back, so the thresholds below are delays. c is
// the number of sponsors; with none, the cursor goes from the opening pause straight to the total.
void stepFees(SubForm& form, int c) {
    AppData* app = form.appData;
    form.animStep += 1;
    if (form.cursor == -1 && form.animStep > 10) {
        form.cursor = 0;
        form.animStep = 0;
        form.subIndex = 0;
    }
    // A step needs animStep above 0, so the update that ends the opening pause reveals nothing
    // yet. After that, icon and name, fee and bonus come on three successive updates.
    if (form.cursor >= 0 && form.cursor < c && form.animStep > 0) {
        std::vector<int>& row = form.rows.at(static_cast<size_t>(form.cursor));
        SponsorData* s = contracted(app, form.cursor);
        switch (form.subIndex) {
        case 0:
            row.at(0) = 1;
            form.subIndex = 1;
            form.animStep = 0;
            break;
        case 1:
            // A sponsor that cannot be found still gets a 0, so the sequence moves on instead of
            // stopping at its row.
            row.at(1) = s != nullptr ? s->getPayment() : 0;
            form.subIndex = 2;
            form.animStep = 0;
            break;
        default:
            row.at(2) = s != nullptr ? s->getBonus() : 0;
            // Starting from -10 leaves a pause: the next sponsor's first step comes on the
            // eleventh update after this one.
            form.animStep = -10;
            form.subIndex = 0;
            form.cursor += 1;
            break;
        }
    }
    // Also reached in the update that revealed the last bonus, with animStep at -10 then. The
    // total therefore appears 12 updates later, at 2, and the key is accepted from 7 on.
    if (form.cursor == c) {
        if (form.animStep > 1) form.rows.at(static_cast<size_t>(c)).at(0) = form.option;
        if (form.animStep > 6) {
            form.animStep = 0;
            form.cursor += 1;
        }
    }
    // The money is booked once only, because tab becomes 1 in the same step and updatePayment then
    // stops calling stepFees. Ledger and balance both take form.option, the sum made at set-up and
    // shown as the total.
    if (form.cursor == c + 1 && confirmPressed(form)) {
        app->addLedger(kIncome, kSponsorCategory, form.option);
        app->addMoney(form.option);
        if (form.formManager != nullptr) form.formManager->repaintAll();
        form.tab = 1;
        form.animStep = 0;
        for (int i = 0; i < c; ++i) {
            SponsorData* s = contracted(app, i);
            const size_t r = static_cast<size_t>(i);
            form.rows2.at(r).at(0) = 0;
            // Replaces the three-entry row by a single entry, the points still to pour. It is a
            // working copy; periodPoints itself stays until the page is confirmed.
            form.rows.at(r) = {s != nullptr ? s->periodPoints : 0};
            // A gauge already at its maximum takes no points, so nothing is poured and no "+"
            // count appears for it.
            if (s != nullptr && s->gauge >= s->getRatingMax()) {
                form.rows.at(r).at(0) = 0;
                form.rows2.at(r).at(0) = kAlreadyFull;
            }
        }
        // Back from c + 1 to c, so that the select key is ignored until stepRatings has finished
        // pouring. Row c is left alone, since the painter still shows the total from it.
        form.cursor = c;
    }
}

// The rewards of the gauges full for the first time, 60 room steps apart.
void scheduleRewards(AppData* app, int c) {
    // Counts the rewards really scheduled, not the sponsors passed, so the delays run 20, 80, 140
    // without gaps for those skipped.
    int n = 0;
    for (int i = 0; i < c; ++i) {
        SponsorData* s = contracted(app, i);
        if (s == nullptr || s->gauge < s->getRatingMax() || s->rewardGiven) continue;
        SponsorScreens::gameOf(app).ints.at(GameInt::EVENT_STAMP) = s->rewardValue;
        AppData::Script* script =
            app->checkConditions(s->rewardConditions) ? &s->rewardScript : &s->otherRewardScript;
        app->scheduleScript(script, String(MyFormBase::localize(s->name).text + "\t" + s->subText.text),
                            nullptr, 20 + 60 * n);
        // Set whichever of the two scripts was chosen, so a sponsor whose conditions failed does
        // not get a second try at the next payment.
        s->rewardGiven = true;
        n += 1;
    }
}

// Pours all the sponsors' points side by side. rows holds the points left and rows2 the updates
// since a row ran out; the page is ready only when each row has run out and waited its time.
int stepRatings(SubForm& form, int c) {
    AppData* app = form.appData;
    form.animStep += 1;
    // Holds the new page still for ten updates before the gauges start to move.
    if (form.animStep <= 10) return 1;
    bool busy = false;
    for (int i = 0; i < c; ++i) {
        const size_t r = static_cast<size_t>(i);
        int& left = form.rows.at(r).at(0);
        int& waited = form.rows2.at(r).at(0);
        if (left <= 0) {
            waited += 1;
            // Keeps the page busy until the counter reaches 30, which gives the painter time to
            // slide in the final value, done at 20.
            if (waited < kBusyFrames) busy = true;
            continue;
        }
        busy = true;
        const int step = std::min(pourStep(left), left);
        // Lowered before the null test below, so a row without a sponsor still runs out and cannot
        // keep the page busy for good.
        left -= step;
        SponsorData* s = contracted(app, i);
        if (s == nullptr) continue;
        s->gauge = std::min(s->gauge + step, s->getRatingMax());
        // Points beyond the maximum are dropped. With 95 of 100 and 40 left, the step of 5 fills
        // the gauge and the other 35 are not poured.
        if (s->gauge >= s->getRatingMax()) left = 0;
    }
    // With no sponsors the loop never sets busy, so the key is accepted as soon as the opening
    // pause is over.
    if (!busy) form.cursor = c + 1;
    if (form.cursor == c + 1 && confirmPressed(form)) {
        for (int i = 0; i < c; ++i)
            if (SponsorData* s = contracted(app, i)) s->periodPoints = 0;
        // Must come after the pouring has ended, since it judges each sponsor by its final gauge.
        scheduleRewards(app, c);
        return form.close();
    }
    return 1;
}

String money(long long amount) {
    return MyFormBase::formatMoney(String("万"), amount);
}

} // namespace

void SponsorScreens::setUpPayment(SubForm& form) {
    AppData* app = form.appData;
    const int c = app->contractedSponsors.size();
    // -1 marks an entry as not yet revealed, which lets a fee or bonus of 0 still be drawn. The
    // zeros in rows2 mean not yet painted.
    form.rows.assign(static_cast<size_t>(c + 1), std::vector<int>(3, -1));
    form.rows2.assign(static_cast<size_t>(c + 1), std::vector<int>(3, 0));
    form.cursor = -1;
    form.option = 0;
    for (int i = 0; i < c; ++i)
        if (SponsorData* s = contracted(app, i)) form.option += s->getTotalPayment();
}

int SponsorScreens::updatePayment(SubForm& form) {
    // The count comes from the table made at set-up, not from the contract list, so the row
    // indices stay valid. An empty table means there was no set-up, and the form closes.
    const int c = static_cast<int>(form.rows.size()) - 1;
    if (c < 0) return form.close();
    if (form.tab == 0) {
        stepFees(form, c);
        return 1;
    }
    return stepRatings(form, c);
}

// Painting also changes state: it raises counters in rows2 for the amounts it draws, so that an
// amount's first paint can be offset slightly. Those counters advance per paint, not per update.
void SponsorScreens::paintPayment(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool en = MyFormBase::isEnglish();
    const String title(MyFormBase::localize(String("ｽﾎﾟﾝｻｰ料 ")).text + " " +
                       MyFormBase::localize(String(form.targetIndex == 0 ? "上半期" : "下半期")).text);
    form.drawWindow(g, 232, 162, title, 8, 8, 21, 80, 4);
    // Read only after drawWindow; entries 4 to 7 serve as the top, right, bottom and left edges.
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int C1 = R - 106;
    const int C2 = R - 54;
    const int X0 = L + 5;
    const int Yh = T + 6;
    const bool fees = form.tab == 0;
    const int c = static_cast<int>(form.rows.size()) - 1;

    CardDrawing::text(g, String("ｽﾎﾟﾝｻｰ"), (C1 - L) / 2 + L, Yh, CardDrawing::kCaption, CardDrawing::kCentre);
    if (fees) {
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, String("基本料"), (C2 - C1) / 2 + C1 - (en ? 3 : 0), Yh, CardDrawing::kCaption,
                          CardDrawing::kCentre);
        MyFormBase::restoreFontSize(g);
        CardDrawing::text(g, String("ﾎﾞｰﾅｽ"), (R - C2) / 2 + C2, Yh, CardDrawing::kCaption,
                          CardDrawing::kCentre);
    } else {
        CardDrawing::text(g, String("評価"), C2, Yh, CardDrawing::kCaption, CardDrawing::kCentre);
    }
    CardDrawing::line(g, L + 2, Yh + 14, R - 3, Yh + 14, CardDrawing::kRule);

    for (int i = 0; i < c; ++i) {
        const int y = Yh + 19 + kRowPitch * i;
        SponsorData* s = contracted(app, i);
        std::vector<int>& row = form.rows.at(static_cast<size_t>(i));
        std::vector<int>& counters = form.rows2.at(static_cast<size_t>(i));
        if (s == nullptr || row.empty()) continue;
        if (!fees || row.at(0) >= 0) {
            CardDrawing::drawAt(g, app->comPack, kIconBank, s->categoryCode, X0, y - 2);
            CardDrawing::text(g, s->name, X0 + 20, y, CardDrawing::kValue);
        }
        if (fees) {
            MyFormBase::setEnglishFontSize(g, 10);
            const int down = en ? 1 : 0;
            if (row.size() > 1 && row[1] >= 0) {
                // Amounts above 9999 end two pixels further right, and a first paint sits one
                // pixel to the left. 12000 outside English is drawn at R - 56 once and at R - 55
                // from then on.
                const int edge = R - (row[1] > 9999 ? 55 : 57) - (en ? 1 : 0) - (counters.at(1) == 0 ? 1 : 0);
                CardDrawing::text(g, money(row[1]), edge, y + down, CardDrawing::kValue, CardDrawing::kRight);
                counters.at(1) += 1;
            }
            if (row.size() > 2 && row[2] >= 0) {
                const int edge = R - (row[2] > 9999 ? 3 : 5) - (counters.at(2) == 0 ? 1 : 0);
                CardDrawing::text(g, money(row[2]), edge, y + down, CardDrawing::kValue, CardDrawing::kRight);
                counters.at(2) += 1;
            }
            MyFormBase::restoreFontSize(g);
            continue;
        }
        const int max = s->getRatingMax();
        // A gauge over a maximum of 0 stays empty.
        const long long fill = max > 0 ? static_cast<long long>(s->gauge) * 1000 / max : 0;
        CardDrawing::drawAt(g, app->comPack, kGaugeBank, kGaugeEmpty, C1 + 4, y + 1);
        // The fill is in thousandths of the maximum, so 30 of 120 gives 250.
        CardDrawing::drawCropped(g, app, app->comPack, kGaugeBank, kGaugeFill, C1 + 4, y + 1,
                                 static_cast<int>(std::clamp<long long>(fill, 0, 1000)));
        // While points remain, the row shows them as "+n"; the rating takes their place only after
        // they have run out.
        if (row.at(0) >= 1) {
            CardDrawing::text(g, String("+" + std::to_string(row[0])), R - 29, y, CardDrawing::kBlue);
            continue;
        }
        const int waited = counters.at(0);
        if (waited <= 8) continue;
        // From the ninth waiting update the value rises one pixel per update: at 9 it is drawn 11
        // pixels low, at 20 it reaches its line.
        const int d = std::min(waited - 8, 12);
        // Limits drawing to this row's 12 pixels, so the rising value emerges from the row's lower
        // edge and does not cover the row beneath. It has to be lifted again before the next row.
        g->setClip(0, static_cast<float>(y), 240, 12);
        if (s->gauge < max) {
            CardDrawing::text(g, String(std::to_string(s->gauge)), R - 5, y + 12 - d, CardDrawing::kValue,
                              CardDrawing::kRight);
        } else {
            CardDrawing::drawCurrent(g, app->comPack, kFullMarkBank, R - 30, y + 14 - d);
        }
        g->clearClip();
    }

    CardDrawing::line(g, en ? C1 - 6 : C1, T + 2, en ? C1 - 6 : C1, B - 3, CardDrawing::kRule);
    if (fees) CardDrawing::line(g, en ? C2 - 2 : C2, T + 2, en ? C2 - 2 : C2, B - 21, CardDrawing::kRule);
    CardDrawing::line(g, L + 2, B - 21, R - 3, B - 21, CardDrawing::kRule);

    const int Yt = B - 17;
    CardDrawing::text(g, String("合計"), (C1 - L) / 2 + L, Yt, CardDrawing::kCaption, CardDrawing::kCentre);
    if (c >= 0) {
        std::vector<int>& total = form.rows.at(static_cast<size_t>(c));
        std::vector<int>& counters = form.rows2.at(static_cast<size_t>(c));
        // On the second page the total is shown without the test, as it was revealed before the
        // page could change.
        if (!total.empty() && (!fees || total[0] >= 0)) {
            CardDrawing::text(g, money(total[0]), (R - C1) / 2 + C1, Yt - (counters.at(2) == 0 ? 2 : 0),
                              CardDrawing::kValue, CardDrawing::kCentre);
            counters.at(2) += 1;
        }
    }
    // The same condition under which both step functions accept the key, so the button appears
    // just when confirming works.
    if (form.cursor >= c + 1) {
        // As on the result screens, a tap anywhere confirms too.
        GameView::addScreenButton(kScreenButton);
        AppData::setNextButtonDefault();
        g->setColor(CardDrawing::kValue);
        form.drawTextButton(g, String(fees ? "受け取る" : "了解"), 120, B + 4, CardDrawing::kCentre, true, 10,
                            true);
    }
}
