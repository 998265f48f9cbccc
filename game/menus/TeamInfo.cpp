// Team information (22): page 0 the team's name and category, its staff as
// a line-up of figures, the staff count, the pay, the prize money, the
// record and what it owns; page 1 every car body, the obtained ones as cars
// and the others as shadows. Either arrow turns the page.
#include <string>

#include "core/Property.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/TeamData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kDriverPose = 3;
constexpr int kMechanicPose = 12;
constexpr int kDriverFlag = 4;
constexpr int kShadowLayer = 2;
constexpr int kFacing = 4;
constexpr int kCarFigureBase = 1000;
constexpr int kColumns = 5;

// Without a player team the figures and cars are drawn in colour 0.
int teamColour(AppData* app) {
    TeamData* team = app->playerTeam();
    return team != nullptr ? team->colour : 0;
}

// Paints page 0 from top to bottom: name, category, line-up, then three rows of figures. The
// line-up was laid out beforehand by setUpTeamInfo(); the totals are counted anew at each
// painting.
void paintSummary(SubForm& form, Graphics* g, int L, int T, int R) {
    AppData* app = form.appData;
    const std::vector<int>& ints = SponsorScreens::gameOf(app).ints;
    TeamData* team = app->playerTeam();
    CardDrawing::text(g, team != nullptr ? team->name : String(""), 120, T - 16, CardDrawing::kValue,
                      CardDrawing::kCentre);
    CardDrawing::text(g, String("所属ｶﾃｺﾞﾘ"), L + 10, T + 12, CardDrawing::kCaption);
    const int league = ints.at(GameInt::LEAGUE);
    // An index outside the entries, a null entry or one in state 0 shows dashes in place of a
    // category.
    EntryData* entry = league >= 0 && league < app->entries.length ? app->entries.get(league) : nullptr;
    const String category = entry != nullptr && entry->state != 0 ? entry->name : String("--------");
    CardDrawing::text(g, category, R - 10, T + 12, CardDrawing::kValue, CardDrawing::kRight);

    // The line-up, centred on x 120; without staff there is none.
    const int half = form.values.size() >= 2 ? (form.values[1] - form.values[0]) / 2 : 0;
    const int colour = teamColour(app);
    for (int i = 0; i < form.objects.size(); ++i) {
        auto* figure = dynamic_cast<NumArray<int>*>(form.objects.elementAt(i));
        // Each figure is {character id, x, y} as stored by setUpTeamInfo(). Entries whose
        // character is gone are passed over, so the others keep their places.
        if (figure == nullptr || figure->values.size() < 3) continue;
        const int id = figure->values[0];
        if (id < 0 || id >= app->characters.length || app->characters.get(id) == nullptr) continue;
        const int pose = app->characters.get(id)->hasFlag(kDriverFlag) ? kDriverPose : kMechanicPose;
        // Figures are painted in list order. The drivers were added last, so they cover the
        // members where the two overlap.
        app->drawFigureLayer(g, figure->values[1] + 120 - half, figure->values[2] + T + 72, pose, 0, id, 0,
                             colour);
    }

    // Staff and pay are summed over the groups, with empty group slots left out.
    int staff = 0;
    long long pay = 0;
    for (Group* group : app->groups.data) {
        if (group == nullptr) continue;
        staff += group->getMemberCount();
        pay += group->getTotalFee();
    }
    // Only state 1 counts as owned here, whereas paintBodies() draws a shadow for state 0 alone.
    int bodies = 0;
    for (CarData* body : app->carBodies.data)
        if (body != nullptr && body->state == 1) ++bodies;
    int parts = 0;
    for (PartsData* part : app->parts.data)
        if (part != nullptr && part->state == PartsData::STATE_OWNED) ++parts;

    // The font size set here holds for the three rows and is undone by restoreFontSize() below, so
    // no return may come between the two.
    MyFormBase::setEnglishFontSize(g, 10);
    const String unit("万");
    // Paints one line with two caption and value pairs. The left value ends at x 120 and the right
    // caption starts at 125, which keeps the halves apart whatever the length of the left number.
    auto row = [&](int y, const char* left, const String& leftValue, const char* right,
                   const String& rightValue) {
        CardDrawing::text(g, String(left), L + 10, y, CardDrawing::kCaption);
        CardDrawing::text(g, leftValue, 120, y, CardDrawing::kValue, CardDrawing::kRight);
        CardDrawing::text(g, String(right), 125, y, CardDrawing::kCaption);
        CardDrawing::text(g, rightValue, R - 10, y, CardDrawing::kValue, CardDrawing::kRight);
    };
    row(T + 79, "総勢", MyFormBase::format(String("<0>人"), staff), "月給",
        MyFormBase::formatMoney(unit, pay));
    // The tab separates the values for the two placeholders: 12 races and 3 wins travel as 12,
    // tab, 3.
    row(T + 101, "賞金", MyFormBase::formatMoney(unit, SponsorScreens::gameOf(app).longs.at(2)), "成績",
        MyFormBase::format(String("<0>戦<1>勝"), String(std::to_string(ints.at(GameInt::RACES_RUN)) + "\t" +
                                                        std::to_string(ints.at(GameInt::RACES_WON)))));
    row(T + 117, "車種", MyFormBase::format(String("<0>種"), bodies), "ﾊﾟｰﾂ",
        MyFormBase::format(String("<0>種"), parts));
    MyFormBase::restoreFontSize(g);
}

// Paints page 1 as a grid of five columns. A null body leaves its cell blank, as the place comes
// from the index and not from a running count.
void paintBodies(SubForm& form, Graphics* g, int L, int T, int R) {
    AppData* app = form.appData;
    CardDrawing::text(g, String("手に入れた車種の一覧"), 120, T - 16, CardDrawing::kValue,
                      CardDrawing::kCentre);
    const int colour = teamColour(app);
    for (int i = 0; i < app->carBodies.length; ++i) {
        CarData* body = app->carBodies.get(i);
        if (body == nullptr) continue;
        const std::vector<int> span = app->getColumnSpan(L + 10, R - 10, 0, kColumns, i % kColumns);
        // The middle of the column: a span from 60 to 100 gives 80.
        const int x = span[0] + (span[1] - span[0]) / 2;
        // Rows are 40 apart: body 7 stands in column 2 of row 1, at T + 82.
        const int y = T + 42 + 40 * (i / kColumns);
        if (body->state == 0) {
            // The shadow is found by the body's index, so the order of carBodies must match the
            // figures from 1000 on.
            app->drawFigureLayer(g, x, y, kShadowLayer, kFacing, kCarFigureBase + i, 0, colour);
        } else {
            app->drawCar(g, x, y, body, kFacing, colour, -1, form.frameCount);
        }
    }
}

} // namespace

// Lays out the line-up for paintSummary(), all members first and then one driver for each group
// that has one. The old figures go first, so a second set-up does not double them.
void SponsorScreens::setUpTeamInfo(SubForm& form) {
    AppData* app = form.appData;
    form.objects.removeAllElements();
    int n = 0;
    for (Group* group : app->groups.data) {
        if (group == nullptr) continue;
        for (int k = 0; k < group->members.size(); ++k, ++n) {
            // Members stand in pairs 20 wide, the second of a pair 12 to the right and 8 higher.
            // Members 0 to 3 get x 0, 12, 20 and 32.
            const int x = ((n / 2) * 5 + (n % 2) * 3) * 4;
            form.objects.addElement(
                new NumArray<int>(3, group->members.elementAt(k)->value, x, -8 * (n % 2)));
        }
    }
    // The number of pairs, rounded up, so that the drivers begin to the right of the last pair.
    // Three members give 2, which puts the first driver at x 60.
    const int h = (n + 1) / 2;
    int k = 1;
    for (Group* group : app->groups.data) {
        // A driver id of -1 marks a group without a driver; k does not advance, so no gap is left.
        if (group == nullptr || group->getDriverId() == -1) continue;
        form.objects.addElement(new NumArray<int>(3, group->getDriverId(), (k + h) * 20, 0));
        ++k;
    }
    form.values.clear();
    const int count = form.objects.size();
    // A team without staff has no line-up to bound.
    if (count == 0) return;
    auto x = [&](int i) { return dynamic_cast<NumArray<int>*>(form.objects.elementAt(i))->values[1]; };
    // The x values rise along the list, so the first and last figures bound it, with 8 to spare on
    // each side. Three members and one driver give {-8, 68}.
    form.values = {x(0) - 8, x(count - 1) + 8};
}

int SponsorScreens::updateTeamInfo(SubForm& form) {
    if (form.canvas->isKeyRepeat(KeyState::kLeft)) {
        form.tab = (form.tab + 1) % 2;
    } else if (form.canvas->isKeyRepeat(KeyState::kRight)) {
        // With two pages, adding 3 turns the page just as adding 1 does, and the sum stays
        // positive for the remainder.
        form.tab = (form.tab + 3) % 2;
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

void SponsorScreens::paintTeamInfo(SubForm& form, Graphics* g) {
    // The page numbers follow the title in the device's language.
    form.drawWindow(g, 218, 186, MyFormBase::localize(String(" ﾁｰﾑ情報")), 8, 24, 8, 80, 4, form.tab, 2);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int L = form.windowRect.at(7);
    // The tab picks the one page painted inside the shared window.
    if (form.tab == 0) {
        paintSummary(form, g, L, T, R);
    } else {
        paintBodies(form, g, L, T, R);
    }
}
