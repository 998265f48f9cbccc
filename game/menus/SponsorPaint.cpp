// The sponsor menu's window (a small scene, the sponsors under contract with
// their fees and the free places, as two touch rows) and the sponsor card of
// the candidates, the sponsors under contract and an introduction.
#include <algorithm>
#include <string>

#include "core/Property.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/TeamData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeCandidates = 27;
constexpr int kModeContracted = 28;
constexpr int kModeIntroduction = 75;
// Common banks: the category icons, the new mark, the reward mark and the
// rating gauge (frame 2 empty, 3 the fill).
constexpr int kIconBank = 8;
constexpr int kNewBank = 16;
constexpr int kRewardBank = 39;
constexpr int kGaugeBank = 66;
constexpr int kGaugeEmpty = 2;
constexpr int kGaugeFill = 3;
// Room banks of the scene: the desk and the three visitors; the portrait
// bank of the resident pack.
constexpr int kDeskBank = 8;
constexpr int kVisitorBank = 7;
constexpr int kPortraitBank = 0;

String teamName(AppData* app) {
    TeamData* team = app->playerTeam();
    return team != nullptr ? team->name : String("");
}

String money(long long amount) {
    return MyFormBase::formatMoney(String("万"), amount);
}

void fontSize(Graphics* g, int size) {
    if (Font* font = g->getFont()) font->setSize(size);
}

int fontSize(Graphics* g) {
    Font* font = g->getFont();
    return font != nullptr ? font->getSize() : 0;
}

// The left margin that takes a value button, right-aligned at R - 10, out
// to the caption of its row at L + 10 (the button's own box begins 18
// units left of its text).
int rowReach(Graphics* g, const String& value, int L, int R) {
    Font* font = g->getFont();
    const int w = font != nullptr ? font->stringWidth(value) : 0;
    return std::max(0, (R - 10 - w - 19) - (L + 4));
}

} // namespace

void SponsorScreens::paintSponsorMenu(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool en = MyFormBase::isEnglish();
    form.drawWindow(g, 202, en ? 166 : 150, MyFormBase::format(String("<0> ｽﾎﾟﾝｻｰ"), teamName(app)), 8, 8, 21,
                    80, 4);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int R = form.windowRect.at(5);

    const int scene = B - (en ? 70 : 50);
    CardDrawing::drawAt(g, app->roomPack, kDeskBank, 0, 120, scene);
    const int visitorX[] = {70, 90, 150};
    for (int f = 0; f < 3; ++f)
        CardDrawing::drawAt(g, app->roomPack, kVisitorBank, f, visitorX[f], scene);
    if (app->residentPack != nullptr) app->drawSebWithImage(g, 170, scene, kPortraitBank, 0, 0);

    const int n = app->contractedSponsors.size();
    long long fees = 0;
    for (int i = 0; i < n; ++i) {
        SponsorData* s = app->sponsors.get(app->contractedSponsors.elementAt(i)->value);
        if (s != nullptr) fees += s->getPayment();
    }
    const int limit = SponsorScreens::gameOf(app).ints.at(GameInt::SPONSOR_LIMIT);

    // Each row is a touch row from its caption to its value, so that the
    // search for a new sponsor is found by its caption, not only by the
    // small count of free places.
    const int y0 = B - 37;
    CardDrawing::text(g, MyFormBase::format(String("契約ｽﾎﾟﾝｻｰ(<0>社)"), n), L + 10, en ? y0 - 26 : y0,
                      CardDrawing::kCaption);
    const String feesText = money(fees);
    AppData::setNextButtonMargins(20, 0, rowReach(g, feesText, L, R), 0);
    AppData::setNextButtonKey(0);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, feesText, R - 10, en ? y0 - 10 : y0, CardDrawing::kRight, form.cursor == 0,
                        form.cursor == 0);

    const int y1 = y0 + 17;
    CardDrawing::text(g, String("残りｽﾎﾟﾝｻｰ枠"), L + 10, en ? y1 - 14 : y1, CardDrawing::kCaption);
    const String placesText = MyFormBase::format(String("<0>社"), limit - n);
    AppData::setNextButtonMargins(0, 20, rowReach(g, placesText, L, R), 0);
    AppData::setNextButtonKey(1);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, placesText, R - 10, y1, CardDrawing::kRight, form.cursor == 1, form.cursor == 1);

    const bool anyNew = std::any_of(app->sponsors.data.begin(), app->sponsors.data.end(), [](SponsorData* s) {
        return s != nullptr && s->isAvailable() && s->state == 1 && s->isNew;
    });
    if (anyNew) CardDrawing::drawCurrent(g, app->comPack, kNewBank, R - (en ? 104 : 52), y1 + 2);

    CardDrawing::text(g, String(form.cursor == 0 ? "現在のｽﾎﾟﾝｻｰが見れます" : "新しいｽﾎﾟﾝｻｰを探します"), 120,
                      B + 4, CardDrawing::kCaption, CardDrawing::kCentre);
}

void SponsorScreens::paintSponsorCard(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool en = MyFormBase::isEnglish();
    const char* title = form.mode == kModeCandidates   ? "ｽﾎﾟﾝｻｰ候補"
                        : form.mode == kModeContracted ? "現在のｽﾎﾟﾝｻｰ"
                                                       : "ｽﾎﾟﾝｻｰの紹介";
    const int pages = static_cast<int>(form.values.size());
    // The page numbers follow the title in the device's language.
    form.drawWindow(g, 198, 166, MyFormBase::localize(String(title)), 8, 24, 21, 80, 4, form.tab, pages);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    if (form.tab < 0 || form.tab >= pages) return;
    const int id = form.values[static_cast<size_t>(form.tab)];
    SponsorData* s = id >= 0 && id < app->sponsors.length ? app->sponsors.get(id) : nullptr;
    if (s == nullptr) return;

    CardDrawing::drawAt(g, app->comPack, kIconBank, s->categoryCode, L + 4, T - 18);
    const String& category = *SponsorData::CATEGORY_NAMES.slots.at(static_cast<size_t>(s->category));
    const bool small = en && (category.text == "ｶｰ用品" || category.text == "技術系");
    const int size = fontSize(g);
    if (small) fontSize(g, 10);
    CardDrawing::text(g, category, L + 30, T - 16 + (small ? 1 : 0), CardDrawing::kCaption);
    if (small) fontSize(g, size);
    CardDrawing::text(g, s->name, 150, T - 16, CardDrawing::kValue, CardDrawing::kCentre);
    if (s->isNew) CardDrawing::drawCurrent(g, app->comPack, kNewBank, L, T - 1);
    TextLayout::drawText(g, s->text, static_cast<float>(L + 10), static_cast<float>(T + 20),
                         static_cast<float>(R - L - 20), 32, CardDrawing::kValue, 6);

    const int ye = B - 36;
    const bool contracted = form.mode == kModeContracted;
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String(contracted ? "宣伝効果" : "期待効果"), L + 10, ye, CardDrawing::kCaption);
    CardDrawing::text(g, String(std::to_string(contracted ? s->periodPoints : s->pointsTarget)), 115, ye,
                      CardDrawing::kValue, CardDrawing::kRight);
    MyFormBase::restoreFontSize(g);

    // A sponsor without an expected effect shows an empty gauge.
    const long long v = form.mode == kModeCandidates ? 0 : s->periodPoints;
    const long long fill = s->pointsTarget > 0 ? v * 1000 / s->pointsTarget : 0;
    CardDrawing::drawAt(g, app->comPack, kGaugeBank, kGaugeEmpty, 125, B - 35);
    CardDrawing::drawCropped(g, app, app->comPack, kGaugeBank, kGaugeFill, 125, B - 35,
                             static_cast<int>(std::clamp<long long>(fill, 0, 1000)));
    CardDrawing::drawAt(g, app->comPack, kRewardBank, s->rewardGiven ? 1 : 0, R - 24, B - 38);

    const int yf = B - 20;
    CardDrawing::text(g, String("ｽﾎﾟﾝｻｰ料"), L + 10, yf, CardDrawing::kCaption);
    CardDrawing::text(g, money(s->getPayment()), R - 10, yf, CardDrawing::kValue, CardDrawing::kRight);

    const char* action = form.mode == kModeCandidates     ? "契約を申請する"
                         : form.mode == kModeIntroduction ? "紹介してもらう"
                                                          : "契約を解除する";
    AppData::setNextButtonDefault();
    g->setColor(form.mode == kModeCandidates ? CardDrawing::kValue : CardDrawing::kRed);
    form.drawTextButton(g, String(action), 120, B + 4, CardDrawing::kCentre, true, 10, true);

    if (!form.values2.empty() && static_cast<size_t>(id) < form.values2.size())
        form.values2[static_cast<size_t>(id)] += 1;
}
