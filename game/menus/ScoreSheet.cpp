// The final score sheet (14), "クリアポイント": eleven rows on two pages, page
// A the money, research data and races won with their subtotal, page B the
// car bodies, parts, upgrades, sponsors and advertising with the total. Each
// row counts up on screen; select completes the row counting, and on a
// complete page turns it. The second page's select ends the game: the best
// score, the carry-over records and the notice of what was recorded.
#include <algorithm>
#include <string>

#include "core/Property.h"
#include "core/StringUtils.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kRows = 11;
constexpr int kMoneyRow = 0;
constexpr int kSubtotal = 4;
constexpr int kTotal = 10;
constexpr int kModeRecordList = 80;
constexpr int kEventNewBest = 102;
constexpr int kEventNoBest = 103;
constexpr int kEventGameOver = 106;
constexpr int kEventFirstBody = 266;
constexpr int kEventAfterFirstBody = 267;
constexpr int kEventRecorded = 268;
constexpr int kEventAfterRecorded = 269;
constexpr int kPointsColour = 0x00003c;
constexpr int kBestTeamName = 0;
constexpr int kScreenButton = 4;

const char* const kTemplates[kRows] = {
    "最終資金  <0>万", "研究ﾃﾞｰﾀ  <0>pt", "優勝ﾚｰｽ   <0>種", "優勝GP    <0>種",
    "小計 <0>P",       "車種      <0>種", "ﾊﾟｰﾂ      <0>種", "改良回数  <0>回",
    "ｽﾎﾟﾝｻｰ    <0>社", "累計宣伝  <0>pt", "合計 <0>P !!",
};

// Points above each threshold grow at half the rate of those below it.
long long capped(long long points) {
    // The thresholds are met in rising order by the value already reduced, not by the raw points.
    // 100,000 becomes 65,000 at the first, then 62,500 at the second, which is below the remaining
    // ones. 50,000 becomes 40,000 and meets no other.
    for (long long t : {30000LL, 60000LL, 100000LL, 150000LL, 200000LL})
        if (points > t) points = t + (points - t) / 2;
    return points;
}

String teamName(AppData* app) {
    return SponsorScreens::gameOf(app).strings.at(AppData::TEAM_NAME);
}

// Runs once, when the last page is turned. The best score is settled before the carry-over is
// recorded, and the game-over event comes last, whether or not there was anything to record.
int endGame(SubForm& form) {
    AppData* app = form.appData;
    const long long total = form.amounts.at(kTotal);
    int event = kEventNoBest;
    // Only a higher total counts; equalling the best leaves it and its team name as they were. The
    // two are written together, so that the name belongs to the score.
    if (app->getBestScore() < total) {
        app->setBestScore(total);
        app->settingsRecord.strings.at(kBestTeamName) = teamName(app);
        event = kEventNewBest;
    }
    // Two texts for the event in one string, split by a tab: the team name and the total with
    // commas.
    app->runEvent(event, String(teamName(app).text + "\t" + AppData::formatWithCommas(total).text), nullptr);
    const std::vector<std::vector<int>> notices = SponsorScreens::recordCarryOver(form);
    if (!notices.empty()) {
        // A first notice of {0, 0, 0} selects the pair of events for the first body. One event of
        // the pair is run before the list is opened and the other after it.
        const bool firstBody = notices.front() == std::vector<int>{0, 0, 0};
        app->runEvent(firstBody ? kEventFirstBody : kEventRecorded, String(""), nullptr);
        auto* list = new SubForm(kModeRecordList);
        for (const std::vector<int>& item : notices)
            list->objects.addElement(new NumArray<int>(item));
        form.openForm(list);
        app->runEvent(firstBody ? kEventAfterFirstBody : kEventAfterRecorded, String(""), nullptr);
    }
    app->runEvent(kEventGameOver, String(""), nullptr);
    return form.close();
}

} // namespace

// Works in two stages: v gathers the raw figures of the rows, then amounts turns them into points.
// The texts show v and the counting runs towards amounts, so both must be filled for the two sum
// rows as well.
void SponsorScreens::setUpScoreSheet(SubForm& form) {
    AppData* app = form.appData;
    std::vector<long long> v(kRows, 0);
    Property& record = gameOf(app);
    v[0] = record.longs.at(AppData::MONEY);
    v[1] = record.ints.at(GameInt::RESEARCH_DATA);
    // The advertising points of every race, added up.
    v[9] = record.ints.at(GameInt::RACE_TOTAL50);
    for (EntryData* entry : app->entries.data) {
        // A best result of 0 is the win, so entries with any other value are left out. Each entry
        // counts once, however often it was won.
        if (entry == nullptr || entry->bestResult != 0) continue;
        v[entry->kind == 1 ? 3 : 2] += 1;
    }
    for (CarData* body : app->carBodies.data) {
        if (body == nullptr || body->state != 1) continue;
        v[5] += 1;
        // The upgrade levels of bodies and parts share row 7: a body with levels 2, 0, 1 and a
        // part at level 3 make 6.
        for (int level : body->upgradeLevels)
            v[7] += level;
    }
    for (PartsData* part : app->parts.data) {
        if (part == nullptr || part->state != PartsData::STATE_OWNED) continue;
        v[6] += 1;
        v[7] += part->upgradeLevel;
    }
    for (SponsorData* s : app->sponsors.data)
        if (s != nullptr && s->state == 1) v[8] += 1;

    form.amounts.assign(kRows, 0);
    form.amounts2.assign(kRows, 0);
    // The rates are hundredths of a point, and the division drops the rest: a rate of 250 and a
    // figure of 3 give 750 / 100 = 7. The sum rows are still 0 in v here and get their points
    // below.
    for (int i = 0; i < kRows; ++i)
        form.amounts[static_cast<size_t>(i)] =
            SubForm::scoreRate.values.at(static_cast<size_t>(i)) * v[static_cast<size_t>(i)] / 100;
    // Money and advertising are reduced before the sums are made, so that subtotal and total agree
    // with the rows shown.
    form.amounts[0] = capped(form.amounts[0]);
    form.amounts[9] = capped(form.amounts[9]);
    v[kSubtotal] = form.amounts[0] + form.amounts[1] + form.amounts[2] + form.amounts[3];
    form.amounts[kSubtotal] = v[kSubtotal];
    v[kTotal] = v[kSubtotal];
    // Rows 5 to 9 are added to the subtotal; starting after row 4 keeps the first page from
    // counting twice.
    for (int i = 5; i < kTotal; ++i)
        v[kTotal] += form.amounts[static_cast<size_t>(i)];
    form.amounts[kTotal] = v[kTotal];

    // The templates are shared by all forms and not part of this one, so they are emptied first;
    // otherwise each opening would add eleven more.
    SubForm::scoreRowTemplates.clear();
    for (const char* t : kTemplates)
        SubForm::scoreRowTemplates.push_back(MyFormBase::localize(String(t)));
    form.texts2.clear();
    for (int i = 0; i < kRows; ++i) {
        if (i == kMoneyRow) {
            // The money in the player's currency, its unit with it.
            const String unit("<0>万"); // untranslated: taken off the Japanese pattern
            const String pattern(replaceAll(SubForm::scoreRowTemplates[0], unit, String("<0>")));
            form.texts2.push_back(
                MyFormBase::format(pattern, MyFormBase::formatMoney(String("万"), v[kMoneyRow])));
            // The money row has its text already; going on would add a second one and shift all
            // later rows against their points.
            continue;
        }
        form.texts2.push_back(MyFormBase::format(SubForm::scoreRowTemplates[static_cast<size_t>(i)],
                                                 AppData::formatWithCommas(v[static_cast<size_t>(i)])));
    }
    form.cursor = 0;
    form.tab = 0;
}

int SponsorScreens::updateScoreSheet(SubForm& form) {
    // Without a full set of rows there is nothing to count, and the sheet closes before any index
    // is used.
    if (form.amounts.size() < kRows || form.amounts2.size() < kRows) return form.close();
    const bool select = form.canvas->isKeyPressed(KeyState::kSelect);
    const int end = SubForm::scorePageEnd.values.at(static_cast<size_t>(std::clamp(form.tab, 0, 1)));
    if (form.cursor < end) {
        const size_t r = static_cast<size_t>(form.cursor);
        long long& shown = form.amounts2[r];
        const long long target = form.amounts[r];
        // The last step is cut to the target: with a target of 250 and a step of 100 the row shows
        // 100, 200, 250, and the third call moves on to the next row. A target of 0 is done in one
        // call.
        shown = std::min(shown + SubForm::scoreStep.values.at(r), target);
        // Select completes the current row alone; the next one starts counting from 0.
        if (shown < target && !select) return 1;
        shown = target;
        form.cursor += 1;
        return 1;
    }
    if (!select) return 1;
    // The cursor is not reset on turning the page: it already stands on the first row of the
    // second page. Turning past that page ends the game.
    form.tab += 1;
    if (form.tab < 2) return 1;
    return endGame(form);
}

void SponsorScreens::paintScoreSheet(SubForm& form, Graphics* g) {
    form.drawWindow(g, 228, 156, String("クリアポイント"), 8, 24, 21, 80, 4);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int page = std::clamp(form.tab, 0, 1);
    CardDrawing::text(g, MyFormBase::format(String("ｸﾘｱﾎﾟｲﾝﾄの計算 <0>"), String(std::string(1, 'A' + page))),
                      120, T - 16, CardDrawing::kValue, CardDrawing::kCentre);
    if (form.texts2.size() < kRows || form.amounts2.size() < kRows) return;
    const int end = SubForm::scorePageEnd.values.at(static_cast<size_t>(page));
    const int first = page == 0 ? 0 : SubForm::scorePageEnd.values.at(0);
    int p = 0;
    // Rows appear one by one as the cursor reaches them. Once the page is complete the cursor
    // equals end, and the second condition stops the loop.
    for (int r = first; r <= form.cursor && r < end; ++r) {
        const size_t i = static_cast<size_t>(r);
        // The last row of a page is its sum and goes below the window. Its text is ready made, so
        // the full figure stands there while the row is still counting unseen.
        if (r == end - 1) {
            CardDrawing::text(g, form.texts2[i], 120, B + 4, CardDrawing::kValue, CardDrawing::kCentre);
            break;
        }
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, form.texts2[i], L + 10, T + 10 + 16 * p, CardDrawing::kCaption);
        // A row marked 2 takes two lines: its points go one line below the text, and the rows
        // after it move down by 16 pixels more.
        if (SubForm::scoreRowLines.values.at(i) == 2) p += 1;
        CardDrawing::text(g, String("= + " + AppData::formatWithCommas(form.amounts2[i]).text + "P"), R - 10,
                          T + 10 + 16 * p, kPointsColour, CardDrawing::kRight);
        MyFormBase::restoreFontSize(g);
        p += 1;
    }
    // As on the result screens, a tap anywhere is the select key: it
    // completes the counting row, or turns the complete page.
    GameView::addScreenButton(kScreenButton);
    // The button to go on appears only when every row of the page is counted, which is when select
    // turns the page.
    if (form.cursor == end) {
        AppData::setNextButtonDefault();
        g->setColor(CardDrawing::kValue);
        form.drawTextButton(g, String("次へ"), R - 1, B + 4, CardDrawing::kRight, true, 1, false);
    }
}
