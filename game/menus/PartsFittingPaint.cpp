// The painter of parts fitting (67): the car's part slots with the part in
// each (a fitted part's performance ratio, or "in work" while it is being
// fitted; a chosen part's difficulty for the group), the work group, the
// cost with the group's technical skill, and the start button.
#include <algorithm>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

// The window lays out four row places whatever the number of rows. Rows past the fourth are not
// painted, though their cost still counts.
constexpr int kRowPlaces = 4;
constexpr int kEmptySlotIcon = 18;
constexpr int kTechSkill = 8;
constexpr int kRowButton = 3;
// Common banks: the list cursor and the marker of a slot just emptied.
constexpr int kCursorBank = 1;
constexpr int kMarkerBank = 47;
// Positions inside one entry of car->parts: the ratio in per cent, and a value that is 0 while the
// part is still being fitted.
constexpr int kSlotPercent = 3;
constexpr int kSlotDone = 4;

// The difficulty of a part's rank for the group, by forecast row: words in
// Japanese, stars in the other languages.
const char* const kDifficultyWords[] = {"絶望的", "絶望的", "難しい", "普通", "簡単", "楽々"};
// Six entries here and in the words, one for each level from 0 to 5 that difficultyOf can look up;
// levels 0 and 1 read the same.
const char* const kDifficultyStars[] = {"★★★★★", "★★★★★", "★★★★", "★★★", "★★", "★"};

String difficultyOf(Group* group, int rank) {
    // The clamp keeps the index inside both tables: a level of 7 reads entry 5, one of -1 reads
    // entry 0.
    const int level = std::clamp(group->getForecastLevel(rank, false), 0, 5);
    return String(MyFormBase::isEnglish() ? kDifficultyStars[level] : kDifficultyWords[level]);
}

// The fitted part's ratio against 100: "+5%", "+0%", "-12%".
std::string ratioText(int percent) {
    // Negative numbers bring their own sign from to_string, so the plus alone is added by hand: 93
    // gives -7 and "-7%".
    const int v = percent - 100;
    return (v >= 0 ? "+" : "") + std::to_string(v) + "%";
}

} // namespace

// Paints from form.rows, where row k belongs to the car's slot k and holds the part id (-1 for
// none) and then 1 if the part is chosen but not yet started. Cursor positions 0 to n - 1 are the
// rows, n is the work group and n + 1 the start button; the button keys follow the same numbering,
// so all three must change together. Without a car nothing is drawn.
void PartScreens::paintFitting(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Car* car = app->cars.get(form.targetIndex);
    if (car == nullptr) return;
    const bool english = MyFormBase::isEnglish();
    form.drawWindow(g, 218, 186, MyFormBase::format(String("<0> パーツ"), MyFormBase::localize(car->name)), 8,
                    8, 21, 80, 4);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);
    const int Xi = L + 10;
    const int Xt = L + 34;
    const int Xr = R - 76;
    const int Xd = R - 26;
    const int Yh = T + 8;
    const int n = static_cast<int>(form.rows.size());
    // No group is a normal state: the null leads to a question mark for the difficulty, dashes for
    // the worker, no skill value and a greyed start button.
    Group* group =
        form.subIndex >= 0 && form.subIndex < app->groups.length ? app->groups.get(form.subIndex) : nullptr;

    // In English a size smaller: "Difficulty" reaches the frame at the full size.
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("パーツ"), Xi, Yh, CardDrawing::kCaption);
    CardDrawing::text(g, String("性能比"), Xr, Yh, CardDrawing::kCaption, CardDrawing::kCentre);
    CardDrawing::text(g, String("難易度"), Xd, Yh, CardDrawing::kCaption, CardDrawing::kCentre);
    MyFormBase::restoreFontSize(g);
    CardDrawing::line(g, L + 7, Yh + 13, R - 8, Yh + 13, CardDrawing::kRule);

    long long cost = 0;
    int chosen = 0;
    for (int k = 0; k < n; ++k) {
        const std::vector<int>& row = form.rows[static_cast<size_t>(k)];
        // Parts already fitted or in work have another value in row[1] and are not charged again.
        // The loop runs over all n rows, not just the four painted.
        if (row.at(1) == 1 && row.at(0) != -1) {
            cost += app->parts.get(row.at(0))->price;
            chosen += 1;
        }
    }
    // With nothing to pay the cost is not marked as short, even if the money is below zero.
    const bool short_ = cost > 0 && app->gameRecord->longs.at(AppData::MONEY) < cost;

    const int barW = (R - 9) - (L + 30);
    for (int k = 0; k < std::min(n, kRowPlaces); ++k) {
        // Rows are 18 apart, so row 0 starts at Yh + 19 and row 3 at Yh + 73.
        const int y = Yh + 19 + 18 * k;
        const std::vector<int>& row = form.rows[static_cast<size_t>(k)];
        // The bar is filled before the icon and the texts, which would otherwise be covered by it.
        if (form.cursor == k) {
            g->setColor(AppData::accentColour);
            g->fillRect(static_cast<float>(L + 30), static_cast<float>(y - 1), static_cast<float>(barW), 14);
        }
        // The touch area starts 3 above the text and is as high as the row step, so neighbouring
        // rows meet without a gap or an overlap.
        GameView::addButton(g, kRowButton, L + 30, y - 3, barW, 18,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, k));
        if (row.at(0) == -1) {
            drawIcon(form, g, kEmptySlotIcon, Xi, y - 2);
            // Here tabScrollTops is a pair, not a list of scroll positions: the slot just emptied
            // and the marker's frame. Once the first entry matches, the second must exist, as at()
            // throws otherwise.
            if (!form.tabScrollTops.empty() && form.tabScrollTops.at(0) == k)
                CardDrawing::drawAt(g, app->comPack, kMarkerBank, form.tabScrollTops.at(1), L + 18, y + 6);
            CardDrawing::text(g, String("------------"), Xt, y, CardDrawing::kValue);
        } else {
            PartsData* part = app->parts.get(row.at(0));
            drawIcon(form, g, part->getIcon(), Xi, y - 2);
            const bool planned = row.at(1) == 1;
            drawName(g, part->getName(), Xt, y, planned ? CardDrawing::kValue : CardDrawing::kGrey);
            // Looked up by row number, not by part id, so the car needs a slot for every painted
            // row that holds a part.
            const std::vector<int>& slot = car->parts.at(static_cast<size_t>(k));
            if (planned && group == nullptr) {
                CardDrawing::text(g, String("？"), Xd, y, CardDrawing::kValue, CardDrawing::kCentre);
            } else if (planned) {
                if (english) MyFormBase::setEnglishFontSize(g, 9);
                // The stars are set one size smaller and 4 to the left; the font size is restored
                // at once so that the next row's name is not affected.
                CardDrawing::text(g, difficultyOf(group, part->rank), english ? Xd - 4 : Xd, y,
                                  CardDrawing::kValue, CardDrawing::kCentre);
                if (english) MyFormBase::restoreFontSize(g);
            } else if (BaseData::valueAt(slot, kSlotDone) == 0) {
                // Work in progress has neither ratio nor difficulty yet, so the words stand midway
                // between the two columns: with Xr at R - 76 and Xd at R - 26 that is R - 51.
                CardDrawing::text(g, String("開発中"), (Xd - Xr) / 2 + Xr, y, CardDrawing::kGrey,
                                  CardDrawing::kCentre);
            } else {
                CardDrawing::text(g, String(ratioText(BaseData::valueAt(slot, kSlotPercent))), Xr + 6, y,
                                  CardDrawing::kGrey, CardDrawing::kCentre);
            }
        }
        if (form.cursor == k) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, L, y + 6);
    }
    // Measured from the fourth row place rather than from n, so the lower lines stay put when the
    // car has fewer slots.
    const int y3 = Yh + 19 + 18 * (kRowPlaces - 1);
    CardDrawing::line(g, L + 7, y3 + 20, R - 8, y3 + 20, CardDrawing::kRule);
    const int Yw = y3 + 26;

    // The captions of the lower lines are smaller in English, beside long
    // values.
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("作業者"), Xi, Yw, CardDrawing::kCaption);
    MyFormBase::restoreFontSize(g);
    std::string worker = "-----------";
    if (group != nullptr) {
        worker = MyFormBase::localize(group->getName(true)).text + (english ? " " : "");
        const int leader = group->getLeaderId();
        if (leader != -1) worker += " - " + MyFormBase::localize(app->characters.get(leader)->name).text;
    }
    // A long group and leader name is drawn smaller, to keep clear of the
    // caption.
    Font* font = g->getFont();
    // Remembered before the worker's name may shrink the font, and put back after it is drawn.
    const int size = font != nullptr ? font->getSize() : 0;
    MyFormBase::setEnglishFontSize(g, 10);
    // The caption is measured at the English size it was drawn with; at the full size the room
    // left for the name would come out wrong.
    const int captionRight = Xi + (font != nullptr ? font->stringWidth(String("作業者")) : 0);
    MyFormBase::restoreFontSize(g);
    // The name ends at R - 10 and may reach left to 6 past the caption. With R at 220 and the
    // caption ending at 60, that leaves 210 - 66 = 144.
    const int fitted = NameFit::sizeWithin(font, String(worker), (R - 10) - (captionRight + 6));
    if (font != nullptr && fitted != size) font->setSize(fitted);
    // Must come before the button is drawn, since it sets the key for the next one.
    AppData::setNextButtonKey(n);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String(worker), R - 10, Yw, CardDrawing::kRight, form.cursor == n, 1,
                        form.cursor == n);
    if (font != nullptr && font->getSize() != size) font->setSize(size);

    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("開発費"), Xi, Yw + 16, CardDrawing::kCaption);
    MyFormBase::restoreFontSize(g);
    CardDrawing::text(g, MyFormBase::formatMoney(String("万"), cost), 135, Yw + 16,
                      short_ ? CardDrawing::kRed : CardDrawing::kValue, CardDrawing::kRight);
    CardDrawing::text(g, String("技術力"), R - 39, Yw + 16, CardDrawing::kCaption, CardDrawing::kRight);
    if (group != nullptr)
        CardDrawing::text(g, String(std::to_string(group->getSkill(kTechSkill))), R - 10, Yw + 16,
                          CardDrawing::kValue, CardDrawing::kRight);

    // Grey changes the colour alone: the button is still drawn with its key, so whether a start is
    // allowed has to be decided where the press is handled.
    const bool greyed = short_ || chosen == 0 || group == nullptr;
    AppData::setNextButtonKey(n + 1);
    g->setColor(greyed ? CardDrawing::kGrey : CardDrawing::kValue);
    form.drawTextButton(g, String("開発スタート"), 120, B + 4, CardDrawing::kCentre, form.cursor == n + 1, 1,
                        form.cursor == n + 1);
}
