// The person card: the member page (58), the hiring page (61), the
// dismissal page (62) and the contract expiry dialog (74). One person with
// the figure, role, home or level, fee, six skills and the screen's choices.
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

// Paints one person's card for four screens that differ only by form.mode. paintCard finds the
// person, draws the window and packs person, window edges and money into a Card, which it hands to
// four painters working from the head down to the buttons below the window. Each painter picks its
// wording, colours and layout from the mode and from whether the person is a driver or a mechanic.
// No choice is carried out here; the painters only show what is on offer and count the paints of
// people marked as new.
constexpr int kModeMember = 58;
constexpr int kModeHiring = 61;
constexpr int kModeDismissal = 62;
constexpr int kModeContract = 74;
constexpr int kNewBadge = 16;
constexpr int kGroupBadge = 30;
constexpr int kResearchIcon = 45;
constexpr int kSkillDigits = 60;
constexpr int kCostDigits = 44;
constexpr int kShortDigits = 63;
constexpr int kDriverPose = 1;
constexpr int kIdlePose = 8;
constexpr int kFigureFlags = 8;
// The card shows every second skill slot. The same slot number picks both the value and its name,
// and the order here is the order on the card, left to right in two rows of three.
constexpr int kSkillSlots[] = {0, 2, 4, 6, 8, 10};

const char* titleOf(int mode) {
    switch (mode) {
    case kModeHiring:
        return "人材雇用";
    case kModeDismissal:
        return "解雇";
    case kModeMember:
        return "ﾒﾝﾊﾞｰ";
    default:
        return "契約更新";
    }
}

String amount(long long value) {
    return MyFormBase::formatMoney(String("万"), value);
}

// A person without a farewell line of its own says one of the shared ones.
String farewellLine(Character* p) {
    if (!p->releaseText.text.empty()) return p->releaseText;
    const int n = Character::releaseLines.length;
    return n > 0 ? *Character::releaseLines.slots.at(static_cast<size_t>(p->id % n)) : String("");
}

// Lives for one paint and owns nothing. L, T, R and B are the window's edges. money is read once,
// so the fee and the buttons are judged against the same sum. p is never null, as paintCard
// returns early without a person.
struct Card {
    SubForm& form;
    Graphics* g;
    AppData* app;
    Character* p;
    int L, T, R, B;
    long long money;
};

void paintHead(const Card& c) {
    Graphics* g = c.g;
    AppData* app = c.app;
    const int mode = c.form.mode;
    const int x0 = c.L + 10;
    const int y0 = c.T + 15;
    const int centre = (c.R - 130) / 2;
    const int y1 = y0 + 20;
    const int y2 = y1 + 16;
    const bool driver = c.p->hasFlag(Character::FLAG_DRIVER);
    const bool mechanic = c.p->hasFlag(Character::FLAG_MECHANIC);
    if (mode == kModeHiring && c.p->isNew) {
        CardDrawing::drawCurrent(g, app->comPack, kNewBadge, c.L, c.T - 1);
        // Counts paints by person id, not by page; an id outside values2 is left uncounted.
        if (c.p->id >= 0 && c.p->id < static_cast<int>(c.form.values2.size()))
            ++c.form.values2[static_cast<size_t>(c.p->id)];
    }
    const int pose = driver ? kDriverPose : kIdlePose;
    app->drawFigureLayer(g, x0 + 30, y0 + 47, pose, app->getAnimFrame(pose, c.form.frameCount), c.p->id,
                         kFigureFlags, app->getTeamColour(0));
    // A long name is fitted by its width, a line lower as it is smaller.
    Font* font = g->getFont();
    // Without a font the size is 0 and the checks below leave the font alone.
    const int size = font != nullptr ? font->getSize() : 0;
    const NameFit fit = NameFit::of(font, MyFormBase::localize(c.p->name));
    if (font != nullptr && fit.size != size) font->setSize(fit.size);
    CardDrawing::text(g, c.p->name, x0 + 35, y0 + fit.shift, CardDrawing::kValue, CardDrawing::kCentre);
    // Puts the old size back, or the rest of the card would be written in the size fitted to the
    // name.
    if (font != nullptr && font->getSize() != size) font->setSize(size);
    // The badge needs more than one group and a person who belongs to one. Images come in pairs
    // per team colour, so colour 3 with group 1 gives image 7.
    const int group = c.p->findGroupIndex();
    if ((mode == kModeDismissal || mode == kModeMember) && app->groups.length > 1 && group >= 0)
        CardDrawing::drawAt(g, app->roomPack, kGroupBadge, 2 * app->getTeamColour(0) + group, centre + 90,
                            y0 - 2);
    CardDrawing::text(g, String(mechanic ? "ﾒｶﾆｯｸ" : "ﾄﾞﾗｲﾊﾞｰ"), centre + 110, y0, CardDrawing::kCaption);

    // The second line depends on person and screen: a level for anyone who is not a driver, the
    // home town for a driver being hired or renewed, and the months left for a driver on the
    // member and dismissal pages.
    if (!driver) {
        CardDrawing::text(g, String("  ﾚﾍﾞﾙ"), 111, y1, CardDrawing::kCaption);
        CardDrawing::text(g, String("Lv." + std::to_string(c.p->level)), c.R - 10, y1, CardDrawing::kValue,
                          CardDrawing::kRight);
    } else if (mode == kModeHiring || mode == kModeContract) {
        // A person without a home town leaves the line empty.
        if (*c.p->text3.trim() != '\0')
            CardDrawing::text(g, MyFormBase::format(String("<0>出身"), MyFormBase::localize(c.p->text3)),
                              centre + 120, y1, CardDrawing::kCaption, CardDrawing::kCentre);
    } else {
        const bool english = MyFormBase::isEnglish();
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, String("残り契約"), 120, y1 + (english ? 1 : 0), CardDrawing::kCaption);
        MyFormBase::restoreFontSize(g);
        CardDrawing::text(g, MyFormBase::format(String("<0>ヶ月"), c.p->contractMonths), c.R - 10, y1,
                          CardDrawing::kValue, CardDrawing::kRight);
    }

    // Only hiring warns in red. On the other screens this fee is not about to be paid, so it keeps
    // the normal colour.
    const bool shortOfMoney = mode == kModeHiring && c.money < c.p->fee;
    const int valueColour = shortOfMoney ? CardDrawing::kRed : CardDrawing::kValue;
    // Tested before the sign of the fee, so a mechanic's amount always reads as monthly pay.
    if (mechanic) {
        CardDrawing::text(g, String("  月給"), 111, y2, CardDrawing::kCaption);
        CardDrawing::text(g, amount(c.p->fee), c.R - 10, y2, valueColour, CardDrawing::kRight);
    } else if (c.p->fee < 0) {
        CardDrawing::text(g, String("持込金"), 120, y2, CardDrawing::kCaption);
        // A negative fee is money the driver brings along, shown as a positive amount: -300
        // appears as 300 in blue. Widening before the minus keeps the lowest int from overflowing.
        CardDrawing::text(g, amount(-static_cast<long long>(c.p->fee)), c.R - 10, y2, CardDrawing::kBlue,
                          CardDrawing::kRight);
    } else {
        CardDrawing::text(g, String("契約金"), 120, y2, CardDrawing::kCaption);
        CardDrawing::text(g, amount(c.p->fee), c.R - 10, y2, valueColour, CardDrawing::kRight);
    }
}

void paintSkills(const Card& c) {
    Graphics* g = c.g;
    const bool english = MyFormBase::isEnglish();
    const bool mechanic = c.p->hasFlag(Character::FLAG_MECHANIC);
    for (int i = 0; i < 6; ++i) {
        const int slot = kSkillSlots[i];
        const int value = c.p->getSkill(slot);
        // A mechanic's skill of 0 leaves its place blank; the others do not move up. A driver's 0
        // is drawn.
        if (mechanic && value == 0) continue;
        const std::vector<int> span = c.app->getColumnSpan(c.L + 10, c.R - 10, 10, 3, i % 3);
        // Index 4 falls in the middle column of the second row, at B - 54 + 16, that is B - 38.
        // The name starts from span[0] and the number is placed from span[1].
        const int y = c.B - 54 + (i / 3) * 16;
        MyFormBase::setEnglishFontSize(g, 10); // clear of a three-digit value ("Appeal 108")
        CardDrawing::text(g, *Character::skillNames.slots.at(static_cast<size_t>(slot)),
                          span[0] - (english && i % 3 == 0 ? 4 : 0), y, CardDrawing::kCaption);
        MyFormBase::restoreFontSize(g);
        c.app->drawNumber(g, kSkillDigits, value, span[1] + (english ? 4 : 0), y + 2, 0, 4);
    }
}

void paintActionLine(const Card& c) {
    Graphics* g = c.g;
    AppData* app = c.app;
    const int y = c.B - 18;
    switch (c.form.mode) {
    case kModeMember: {
        // Levelling up with research data applies to mechanics, so for other members the line
        // stays empty.
        if (!c.p->hasFlag(Character::FLAG_MECHANIC)) return;
        const bool english = MyFormBase::isEnglish();
        const int e = english ? -32 : 0;
        CardDrawing::drawCurrent(g, app->comPack, kResearchIcon, c.L + 15, c.B - 20);
        CardDrawing::text(g, String("研究ﾃﾞｰﾀを"), e + 124 - (english ? 4 : 0), y, CardDrawing::kCaption,
                          CardDrawing::kRight);
        // At the highest level there is no next cost, so a dash stands in its place and
        // getLevelUpCost is not asked.
        if (!c.p->isMaxLevel()) {
            const int cost = c.p->getLevelUpCost();
            const int research = app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
            // Having exactly the cost is enough: 50 research data against a cost of 50 uses the
            // normal digits, 49 the ones for a shortage.
            app->drawNumber(g, research < cost ? kShortDigits : kCostDigits, cost, e + 145, y, 0, 4);
        } else {
            CardDrawing::text(g, String("--"), e + 145 - (english ? 7 : 0), y, CardDrawing::kValue,
                              CardDrawing::kRight);
        }
        CardDrawing::text(g, String("消費して"), e + 148, y, CardDrawing::kCaption);
        return;
    }
    case kModeDismissal:
        CardDrawing::text(g, farewellLine(c.p), 120, y, CardDrawing::kCaption, CardDrawing::kCentre);
        return;
    case kModeHiring:
        CardDrawing::text(g, c.p->text16, 120, y, CardDrawing::kCaption, CardDrawing::kCentre);
        return;
    default: {
        const int fee = c.p->getRenewalFee();
        CardDrawing::text(g, String("更新料"), 110, y, CardDrawing::kCaption, CardDrawing::kRight);
        // A renewal fee of 0 or less is never red, even when the balance is negative.
        CardDrawing::text(g, amount(fee), 130, y,
                          fee > 0 && c.money < fee ? CardDrawing::kRed : CardDrawing::kValue);
        return;
    }
    }
}

void oneButton(const Card& c, const char* label, int highlightColour) {
    // The setting applies to the next button drawn, so it has to come before drawTextButton.
    AppData::setNextButtonDefault();
    c.g->setColor(CardDrawing::kValue);
    c.form.drawTextButton(c.g, String(label), 120, c.B + 4, CardDrawing::kCentre, true, 10, true,
                          highlightColour);
}

void paintChoices(const Card& c) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    const int y = c.B + 4;
    switch (form.mode) {
    case kModeHiring:
        oneButton(c, "雇用する", AppData::textButtonTextColour);
        return;
    case kModeMember:
        if (c.p->hasFlag(Character::FLAG_DRIVER)) {
            oneButton(c, "訓練する", AppData::textButtonTextColour);
        } else if (!c.p->isMaxLevel()) {
            oneButton(c, "レベルアップする", AppData::textButtonTextColour);
        } else {
            // A mechanic at the highest level gets a line of text in place of a button.
            CardDrawing::text(g, String("最大レベルに達しています"), 120, y, CardDrawing::kValue,
                              CardDrawing::kCentre);
        }
        return;
    case kModeDismissal:
        oneButton(c, "解雇する", CardDrawing::kRed);
        return;
    default: {
        const int fee = c.p->getRenewalFee();
        // The same test that turns the renewal fee red, so the red amount and the grey button
        // appear together. Only renewing depends on money; ending the contract is never greyed.
        const bool grey = fee > 0 && c.money < fee;
        const char* labels[] = {"再契約する", "契約を解除"};
        const int xs[] = {70, 170};
        for (int i = 0; i < 2; ++i) {
            const bool greyed = i == 0 && grey;
            // Ties the button drawn next to choice i, the same number form.cursor uses for the
            // highlight. A greyed button can still be the highlighted one; only its colours
            // differ.
            AppData::setNextButtonKey(i);
            g->setColor(greyed ? CardDrawing::kGrey : CardDrawing::kValue);
            const bool on = form.cursor == i;
            form.drawTextButton(g, String(labels[i]), xs[i], y, CardDrawing::kCentre, on, 5, on,
                                greyed ? CardDrawing::kGrey : AppData::textButtonTextColour);
        }
        return;
    }
    }
}

} // namespace

void StaffScreens::paintCard(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Character* p = shownPerson(form);
    // Without a person nothing is painted, not even the window.
    if (p == nullptr) return;
    const String title(titleOf(form.mode));
    // The expiry dialog is drawn without page information; the other three pass the current page
    // and the number of people listed.
    if (form.mode == kModeContract) {
        form.drawWindow(g, 218, 170, title, 8, 8, 21, 80, 4);
    } else {
        form.drawWindow(g, 218, 170, title, 8, 8, 21, 80, 4, form.tab, static_cast<int>(form.values.size()));
    }
    const std::vector<int>& w = form.windowRect;
    // The window must have been drawn before its edges are read from windowRect. A game record is
    // required here, as the money is taken from it without a test.
    Card c{form, g, app, p, w.at(7), w.at(4), w.at(5), w.at(6), app->gameRecord->longs.at(AppData::MONEY)};
    paintHead(c);
    paintSkills(c);
    paintActionLine(c);
    paintChoices(c);
}
