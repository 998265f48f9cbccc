// The group card: one work group with its people on their plates, its
// driver's record, what it does or how long the work would take it, the
// screen's choice and its six team skills. Page 0 of the group screen (43)
// and the group pickers 46 to 51.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Draws the card from a Card, a bundle of the form, the group, its driver and the window's edges
// that the paint functions share. paintGroupCard finds the group and title by the form's mode,
// draws the window, and only then fills the Card from the window's rectangle. Members and driver's
// record are placed from the top edge, task line, choices and skills from the bottom edge, so a
// window of another height keeps both ends in order. The group is never null in these functions,
// while the driver may be.
constexpr int kModeGroup = 43;
constexpr int kModeResearch = 46;
constexpr int kModeDevelop = 47;
constexpr int kModeImprove = 48;
constexpr int kModeAssign = 49;
constexpr int kModeFitting = 50;
constexpr int kModeRaceGroup = 51;
constexpr int kPlateBank = 19;
constexpr int kSkillDigits = 60;
constexpr int kDriverPose = 1;
constexpr int kIdlePose = 8;
constexpr int kWorkPose = 14;
constexpr int kHeldAura = 8;
constexpr int kTrainKey = 0xe0000;
// A driver's record: races, wins, sponsors won, prize money.
constexpr int kRaces = 0;
constexpr int kWins = 1;
constexpr int kSponsorsWon = 2;
constexpr int kPrize = 3;
constexpr long long kLongPrize = 1000000;
// The slots of the six skills shown; each number indexes both the name table and getSkill.
constexpr int kSkillSlots[] = {0, 2, 4, 6, 8, 10};

// Group, driver, item and part indices may point at nothing; an index outside the table gives
// null, and the callers test for it.
template <class T> T* recordAt(const Ary<T>& table, int index) {
    return index >= 0 && index < table.length ? table.get(index) : nullptr;
}

String words(const char* text) {
    return MyFormBase::localize(String(text));
}

// q per cent of a whole, 0 for a whole of 0.
int percentOf(int part, int whole) {
    // Widened before the multiplication, as a part above about 21 million times 100 would overflow
    // an int. The division cuts off: 2 of 3 gives 66.
    return whole > 0 ? static_cast<int>(static_cast<long long>(part) * 100 / whole) : 0;
}

// Lives for one paint and owns nothing. It is filled by position, so the order of the fields must
// match the braces in paintGroupCard.
struct Card {
    SubForm& form;
    Graphics* g;
    AppData* app;
    Group* group;
    Character* driver;
    int L, T, R, B;
};

void paintMembers(const Card& c) {
    AppData* app = c.app;
    Graphics* g = c.g;
    const int tick = c.form.frameCount;
    const int y0 = c.T + 7;
    const int colour = app->getTeamColour(0);
    const bool busy = c.group->isBusy();
    const int pose = busy ? kWorkPose : kIdlePose;
    // At work the figures alternate between frames 4 and 5; the idle pose takes its frame from the
    // app's own animation.
    const int frame =
        busy ? 4 + (tick / CardDrawing::ticksPerFrame(kWorkPose)) % 2 : app->getAnimFrame(kIdlePose, tick);
    // One plate for the driver and one for each place of the capacity. The row is centred on x
    // 120: with 4 plates x0 is 120 - 81 / 2 = 80, and the plates stand at 80, 107, 134 and 161.
    const int n = app->getGarageCapacity() + 1;
    const int x0 = 120 - (27 * n - 27) / 2;
    // Plate 0 is the driver's and plate i belongs to member i - 1. The plate is drawn first so the
    // figure stands on it, and it stays empty when there is nobody for it.
    for (int i = 0; i < n; ++i) {
        const int x = x0 + 27 * i;
        CardDrawing::drawAt(g, app->roomPack, kPlateBank, i == 0 ? 1 : 0, x + 4, y0 + 30);
        if (i == 0) {
            if (c.driver != nullptr)
                app->drawFigureLayer(g, x, y0 + 30, kDriverPose, app->getAnimFrame(kDriverPose, tick),
                                     c.driver->id, kHeldAura, colour);
        } else if (i - 1 < c.group->members.size()) {
            app->drawFigureLayer(g, x, y0 + 30, pose, frame, c.group->members.elementAt(i - 1)->value,
                                 kHeldAura, colour);
        }
    }
    CardDrawing::line(g, c.L + 2, y0 + 33, c.R - 3, y0 + 33, CardDrawing::kRule);
}

void paintDriverRecord(const Card& c) {
    Graphics* g = c.g;
    const int y1 = c.T + 7 + 39;
    const int y2 = y1 + 18;
    const std::vector<int>* counters = c.driver != nullptr ? &c.driver->raceCounters : nullptr;
    // Reads 0 for every counter when the group has no driver, so the prize can be looked up before
    // the driver is tested.
    auto counter = [&](int i) { return counters != nullptr ? BaseData::valueAt(*counters, i) : 0; };
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("成績"), c.L + 10, y1, CardDrawing::kCaption);
    CardDrawing::text(g, String("ｽﾎﾟﾝｻｰ獲得"), 125, y1, CardDrawing::kCaption);
    const long long prize = counter(kPrize);
    // From 1000000 on the amount grows long enough to need room, and the caption moves 6 to the
    // left.
    CardDrawing::text(g, String("賞金"), prize >= kLongPrize ? c.L + 4 : c.L + 10, y2, CardDrawing::kCaption);
    CardDrawing::text(g, String("更新料"), 125, y2, CardDrawing::kCaption);
    // Without a driver the captions stay and their values are left blank.
    if (c.driver != nullptr) {
        const std::string record = std::to_string(counter(kRaces)) + "\t" + std::to_string(counter(kWins));
        CardDrawing::text(g, MyFormBase::format(String("<0>戦<1>勝"), String(record)), 115, y1,
                          CardDrawing::kValue, CardDrawing::kRight);
        CardDrawing::text(g, String(std::to_string(counter(kSponsorsWon))), c.R - 10, y1, CardDrawing::kValue,
                          CardDrawing::kRight);
        CardDrawing::text(g, MyFormBase::formatMoney(String("万"), prize), 115, y2, CardDrawing::kValue,
                          CardDrawing::kRight);
        CardDrawing::text(g, MyFormBase::formatMoney(String("万"), c.driver->getRenewalFee()), c.R - 10, y2,
                          CardDrawing::kValue, CardDrawing::kRight);
    }
    MyFormBase::restoreFontSize(g);
}

// The marked-up progress line of the group screen; empty when there is none.
String progressLine(const Card& c) {
    AppData* app = c.app;
    Group* group = c.group;
    Car* car = group->car;
    // A repair is measured by the car itself, its durability against parameter 3: 45 of 60 gives
    // 75. The other tasks, and a repair without a car, use the group's progress against its work.
    const int q = group->task == Group::REPAIR && car != nullptr
                      ? percentOf(car->durability, car->getParam(3))
                      : percentOf(group->progress, group->work);
    const char* pattern = nullptr;
    String name;
    // A record that can't be found leaves the name empty but still gives a line. Tasks without a
    // case, such as SET_UP_PARTS, give an empty string, which the caller doesn't draw.
    switch (group->task) {
    case Group::DEVELOP_CAR:
        pattern = "<0>の開発 <co=1e1e1e><1>%</co> 完了";
        if (car != nullptr) name = car->getCarData()->getName();
        break;
    case Group::RESEARCH:
        pattern = "<0>の研究 <co=1e1e1e><1>%</co> 完了";
        if (ItemData* item = recordAt(app->items, group->itemIndex)) name = item->name;
        break;
    case Group::REPAIR:
        pattern = "<0>の修理 <co=1e1e1e><1>%</co> 達成";
        if (car != nullptr) name = car->name;
        break;
    case Group::DESIGN_BODY:
        pattern = "<0>の改良 <co=1e1e1e><1>%</co> 完了";
        if (CarData* body = recordAt(app->carBodies, group->bodyIndex)) name = body->getName();
        break;
    case Group::DEVELOP_PART:
        pattern = "<0>の改良 <co=1e1e1e><1>%</co> 完了";
        if (PartsData* part = recordAt(app->parts, group->partIndex)) name = part->getName();
        break;
    default:
        return String("");
    }
    // The tab parts the two values: the name fills <0> and the percentage <1>. The name is
    // localized before it is joined, since the joined text is no entry of its own.
    return MyFormBase::format(String(pattern),
                              String(MyFormBase::localize(name).text + "\t" + std::to_string(q)));
}

// What a picker says of a group that can't be chosen because it is at work; the last line serves
// DEVELOP_PART.
const char* busyLine(int task) {
    switch (task) {
    case Group::DEVELOP_CAR:
        return "マシンを開発しています";
    case Group::SET_UP_PARTS:
        return "パーツを組み込んでいます";
    case Group::RESEARCH:
        return "研究しています";
    case Group::DESIGN_BODY:
        return "車種を改良しています";
    default:
        return "パーツを改良しています";
    }
}

// For lines that carry colour tags: the colour set here holds for the text outside the tags.
void markup(Graphics* g, const String& text, int y, int colour) {
    g->setColor(colour);
    g->drawText(text, 120, static_cast<float>(y), CardDrawing::kCentre);
}

void paintTaskLine(const Card& c) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    const int y = c.B - 40;
    const int mode = form.mode;
    // These two pickers have no task line. The return has to stay ahead of the font change, which
    // is undone only at the end of the function.
    if (mode == kModeAssign || mode == kModeRaceGroup) return;
    MyFormBase::setEnglishFontSize(g, 10);
    if (mode == kModeGroup) {
        // An idle group says that it is waiting only if it has members; an empty one shows
        // nothing.
        if (c.group->task == Group::IDLE) {
            if (c.group->getMemberCount() > 0)
                CardDrawing::text(g, String("修理優先で待機しています"), 120, y, CardDrawing::kCaption,
                                  CardDrawing::kCentre);
        } else {
            const String line = progressLine(c);
            // In English the blank before the coloured percentage is widened.
            TextLayout::wideBlanks = MyFormBase::isEnglish();
            if (!line.text.empty()) markup(g, line, y, CardDrawing::kCaption);
            // The switch belongs to the whole text layout, so it is put back at once, before any
            // other text is laid out.
            TextLayout::wideBlanks = false;
        }
    } else if (c.group->getMemberCount() == 0) {
        // The obstacles come first: no members, then busy. Only a group that could start gets a
        // forecast, and in the fitting picker such a group gets no line.
        CardDrawing::text(g, String("メンバーがいません"), 120, y, CardDrawing::kRed, CardDrawing::kCentre);
    } else if (c.group->isBusy()) {
        CardDrawing::text(g, String(busyLine(c.group->task)), 120, y, CardDrawing::kRed,
                          CardDrawing::kCentre);
    } else if (mode == kModeDevelop) {
        // The sentence runs over two lines, this one 18 above the forecast, and speaks as "I" for
        // a single member and as "we" for more.
        const char* we =
            c.group->getMemberCount() == 1 ? "私の技術力で開発するなら、" : "私達の技術力で開発するなら、";
        CardDrawing::text(g, String(we), 120, c.B - 58, CardDrawing::kCaption, CardDrawing::kCentre);
        if (CarData* body = recordAt(c.app->carBodies, form.targetIndex))
            markup(g, c.group->getForecastText(body->rank, false), y, CardDrawing::kCaption);
    } else if (mode == kModeResearch || mode == kModeImprove) {
        // Stays 0 when the opener gave no subject. For an improvement param5 goes before param6 if
        // both are set. The numbers are printed as weeks just as they come, though the methods
        // speak of days.
        int weeks = 0;
        const char* word = "完成";
        if (mode == kModeResearch) {
            word = "研究完了";
            if (form.param4 != nullptr) weeks = c.group->getResearchDays(form.param4);
        } else if (form.param5 != nullptr) {
            weeks = c.group->getDevelopDays(form.param5);
        } else if (form.param6 != nullptr) {
            weeks = c.group->getDevelopDays(form.param6);
        }
        markup(g,
               MyFormBase::format(String("<0>まで約 <co=3c64c8><1>週間</co>必要です"),
                                  String(words(word).text + "\t" + std::to_string(weeks))),
               y, CardDrawing::kValue);
    }
    MyFormBase::restoreFontSize(g);
}

void paintChoices(const Card& c) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    const int y = c.B - 20;
    const bool members = c.group->getMemberCount() > 0;
    if (form.mode == kModeGroup) {
        const char* labels[] = {"訓練する", "修理の指示"};
        for (int i = 0; i < 2; ++i) {
            const std::vector<int> span = c.app->getColumnSpan(c.L + 10, c.R - 10, 10, 2, i);
            // Training needs members and a driver; the repair order needs members, a car that can
            // be repaired and a group that isn't busy. A grey button is still drawn and can still
            // be the highlighted one.
            const bool grey = !members || (i == 0 && c.driver == nullptr) ||
                              (i == 1 && (c.app->countRepairableCars() == 0 || c.group->isBusy()));
            // Made ahead of each button, with the button's number, which is also what form.option
            // holds for the highlighted one.
            AppData::setNextButtonKeys(kTrainKey, i);
            g->setColor(grey ? CardDrawing::kGrey : CardDrawing::kValue);
            const bool on = form.option == i;
            form.drawTextButton(g, String(labels[i]), span[0] + (span[1] - span[0]) / 2, y,
                                CardDrawing::kCentre, on, 5, on,
                                grey ? CardDrawing::kGrey : AppData::textButtonTextColour);
        }
        return;
    }
    // Fitting and the race group keep this label. Grey is worked out for research, development and
    // improvement only; assigning takes any group, so its button never turns grey.
    const char* label = "設定する";
    bool grey = false;
    switch (form.mode) {
    case kModeAssign:
        label = "配属する";
        break;
    case kModeResearch:
        label = "研究を開始する";
        grey = !members || c.group->isBusy();
        break;
    case kModeDevelop:
        label = "開発スタート";
        grey = !members || c.group->isBusy();
        break;
    case kModeImprove:
        label = "改良を開始する";
        grey = !members || c.group->isBusy();
        break;
    default:
        break;
    }
    AppData::setNextButtonDefault();
    g->setColor(grey ? CardDrawing::kGrey : CardDrawing::kValue);
    // A picker has a single button, so it is drawn as highlighted each time.
    form.drawTextButton(g, String(label), 120, y, CardDrawing::kCentre, true, 10, true);
}

void paintSkills(const Card& c) {
    Graphics* g = c.g;
    const bool english = MyFormBase::isEnglish();
    for (int i = 0; i < 6; ++i) {
        const int slot = kSkillSlots[i];
        // Two rows of three: skill 4 falls in column 4 % 3 = 1 and row 4 / 3 = 1, at B + 22.
        const std::vector<int> span = c.app->getColumnSpan(c.L + 10, c.R - 10, 10, 3, i % 3);
        const int y = c.B + 4 + 18 * (i / 3);
        MyFormBase::setEnglishFontSize(g, 10); // clear of a three-digit value ("Appeal 180")
        // English names are longer, so the first column starts 4 further left, and below each
        // number moves 4 to the right.
        CardDrawing::text(g, *Character::skillNames.slots.at(static_cast<size_t>(slot)),
                          span[0] - (english && i % 3 == 0 ? 4 : 0), y, CardDrawing::kCaption);
        MyFormBase::restoreFontSize(g);
        c.app->drawNumber(g, kSkillDigits, c.group->getSkill(slot), span[1] + (english ? 4 : 0), y + 2, 0, 4);
    }
}

} // namespace

void CarScreens::paintGroupCard(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // The group screen's member list is another page.
    if (form.mode == kModeGroup && form.scrollTop != 0) {
        StaffScreens::paintList(form, g);
        return;
    }
    // The group is found in three ways: by subIndex on the group screen, through the opener's list
    // for a race, and by the page itself in the other pickers.
    const int groups = app->groups.length;
    Group* group = nullptr;
    String title;
    // 4 is the window without paging; the pickers raise it to 7 once there are two or more groups
    // to page through.
    int flags = 4;
    if (form.mode == kModeGroup) {
        group = recordAt(app->groups, form.subIndex);
        if (group == nullptr) return;
        // Each part in the player's language: the joined title is not a
        // text of the tables.
        title = MyFormBase::localize(group->getName());
        // A group without a driver keeps its bare name as the title.
        if (Character* d = recordAt(app->characters, group->driverId))
            title = String(title.text + " - " + MyFormBase::localize(d->name).text);
    } else if (form.mode == kModeRaceGroup) {
        const int n = static_cast<int>(form.values.size());
        // The page is checked against the opener's list here, and the group number found in it by
        // recordAt, so a stale number ends in the null test below.
        if (form.tab < 0 || form.tab >= n) return;
        group = recordAt(app->groups, form.values[static_cast<size_t>(form.tab)]);
        title = String(words("出場するグループ").text + " " + std::to_string(form.tab + 1) + "/" +
                       std::to_string(n));
        flags = n < 2 ? 4 : 7;
    } else {
        group = recordAt(app->groups, form.tab);
        const char* word = form.mode == kModeResearch  ? "研究する"
                           : form.mode == kModeImprove ? "改良する"
                           : form.mode == kModeAssign  ? "配属する"
                                                       : "開発する";
        // "研究するグループ  1/2": the word runs on into "グループ " in Japanese.
        const std::string glue = MyFormBase::isEnglish() ? " " : "";
        title = String(words(word).text + glue + words("グループ ").text + " " +
                       std::to_string(form.tab + 1) + "/" + std::to_string(groups));
        flags = groups < 2 ? 4 : 7;
    }
    // The last guard before anything is drawn: an empty table or a bad index leaves the card out
    // altogether.
    if (group == nullptr) return;
    // The development card is 18 less high because it has no driver's record; paintTaskLine puts
    // its extra line at B - 58 in that mode alone.
    form.drawWindow(g, 218, form.mode == kModeDevelop ? 168 : 186, title, 8, 8, 37, 80, flags);
    const std::vector<int>& w = form.windowRect;
    // Must follow drawWindow, whose rectangle gives the edges. Left, top, right and bottom are
    // entries 7, 4, 5 and 6.
    Card c{form,    g,       app,     group,  recordAt(app->characters, group->driverId),
           w.at(7), w.at(4), w.at(5), w.at(6)};
    if (form.mode == kModeGroup) form.addScrollBar(g, w, 2, 1, 0, SubForm::KEY_CURSOR);
    paintMembers(c);
    if (form.mode != kModeDevelop) paintDriverRecord(c);
    paintTaskLine(c);
    paintChoices(c);
    paintSkills(c);
}
