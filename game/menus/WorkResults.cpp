// The results of a group's work on a car: a new machine (68) and parts
// fitted (69). After an opening pause the rows count up one at a time to
// the car's values (68) or the fitted slots' percentages (69); once all are
// shown, select or a touch records the new bests, runs the commentary of
// the result against the design and closes.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/Easing.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CarScreens.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeMachine = 68;
// The slot of the stage picture (picture 2) in resourceManagers.
constexpr int kResultPicture = 2;
constexpr int kOpeningPause = 10;
constexpr int kMachineRows = 3;
constexpr int kSlotPercent = 3;
constexpr int kScreenButton = 4;
// Common banks: the next marker, the rise and fall arrows, the best mark
// and the result digits.
constexpr int kNextBank = 4;
constexpr int kArrowBank = 51;
constexpr int kBestBank = 64;
constexpr int kDigitBank = 23;
// Banks of the stage picture.
constexpr int kBackdropBank = 0;
constexpr int kStageBank = 1;
constexpr int kSideBank = 2;
constexpr int kLetDownBank = 4;
// The figures' poses: at work, and let down.
constexpr int kWorkPose = 3;
constexpr int kLetDownPose = 4;
// Distances from the middle, x 120. After the driver's place the six others alternate left and
// right, moving outward.
constexpr int kOffsets[] = {23, -47, 47, -62, 62, -77, 77};
constexpr int kBoxColour = 0x999999;

// The commentary of a result of ratio per cent of the design.
int commentaryOf(long long ratio) {
    // ratio was cut to a whole number, so 99.9 per cent counts as 99 and gives 174, while anything
    // from 100 to just under 101 gives 173.
    if (ratio <= 84) return 175;
    if (ratio <= 99) return 174;
    if (ratio == 100) return 173;
    if (ratio <= 115) return 172;
    return 171;
}

// targetIndex is the index of a group, and the car shown is that group's.
Car* carOf(SubForm& form) {
    return form.appData->groups.get(form.targetIndex)->car;
}

// For fitted parts tabScrollTops holds the car's slot numbers, one per row, so its size is the
// number of rows.
int rowCount(SubForm& form) {
    return form.mode == kModeMachine ? kMachineRows : static_cast<int>(form.tabScrollTops.size());
}

// Goes from row to slot to the part's index, the first number of the slot's entry. It is meant for
// mode 69, where tabScrollTops lists slots.
PartsData* partOfRow(SubForm& form, Car* car, int row) {
    const int slot = form.tabScrollTops.at(static_cast<size_t>(row));
    return form.appData->parts.get(car->parts.at(static_cast<size_t>(slot)).at(0));
}

// The value the row counts up or down to: one of the car's own params, or the slot's percentage.
int targetOf(SubForm& form, Car* car, int row) {
    if (form.mode == kModeMachine) return car->params.at(static_cast<size_t>(row));
    const int slot = form.tabScrollTops.at(static_cast<size_t>(row));
    return car->parts.at(static_cast<size_t>(slot)).at(kSlotPercent);
}

// A fifth of the gap, at least one, in the gap's direction.
int stepTowards(int value, int target) {
    // Division cuts towards zero, so gaps under 5 give 0 and the minimum of one takes over. From 0
    // to 100 the values run 20, 36, 48, 58; from 100 to 97 they fall by one. The caller must rule
    // out equal values, which would step down by one.
    const int step = (target - value) / 5;
    if (target > value) return value + std::max(step, 1);
    return value + std::min(step, -1);
}

// The design value row's result is measured against.
int referenceOf(SubForm& form, Car* car, int row) {
    // Fitted parts are measured against 100 per cent, a machine against its design for the car's
    // drive type.
    if (form.mode != kModeMachine) return 100;
    return car->getCarData()->getParam(car->driveType, row);
}

// Copies the displayed values, so it has to wait until the rows have reached their targets. A best
// is raised and not lowered; if two rows share a part, the higher one stays.
void recordBests(SubForm& form, Car* car) {
    for (int i = 0; i < rowCount(form); ++i) {
        const int shown = form.values.at(static_cast<size_t>(i));
        int& best = form.mode == kModeMachine ? car->getCarData()->bestMarks.at(static_cast<size_t>(i))
                                              : partOfRow(form, car, i)->bestFitPercent;
        best = std::max(best, shown);
    }
}

// cursor is the row being counted and also the number of rows completed, so it reaches rowCount
// when the last is done.
bool allShown(SubForm& form) {
    return form.cursor >= rowCount(form);
}

int bestOf(SubForm& form, Car* car, int row) {
    if (form.mode == kModeMachine) return car->getCarData()->bestMarks.at(static_cast<size_t>(row));
    return partOfRow(form, car, row)->bestFitPercent;
}

// The frame starts 2 above the given y and is 16 high, equal to the row spacing, so neighbouring
// rows share an edge.
void drawBox(Graphics* g, int x, int y, int w) {
    g->setColor(kBoxColour);
    g->drawRect(static_cast<float>(x), static_cast<float>(y - 2), static_cast<float>(w), 16);
}

// The change of a completed row against its reference, with its arrow.
void drawDifference(SubForm& form, Graphics* g, int row, int y, int d) {
    if (d == 0) return;
    const bool machine = form.mode == kModeMachine;
    // values2 counts the paints since the row was completed. The arrow starts 3 away from its
    // place and settles within 5: an upward arrow from below, a downward one from above.
    const int lift = ease(3, 0, 5, form.values2.at(static_cast<size_t>(row)), 80);
    if (d > 0) {
        CardDrawing::text(g, String("+" + std::to_string(d)), machine ? 145 : 150, y + 1, CardDrawing::kBlue);
        CardDrawing::drawAt(g, form.appData->comPack, kArrowBank, 0, machine ? 180 : 178, y + lift);
    } else {
        CardDrawing::text(g, String(std::to_string(d)), machine ? 145 : 150, y + 1, CardDrawing::kRed);
        CardDrawing::drawAt(g, form.appData->comPack, kArrowBank, 1, machine ? 175 : 173, y - lift);
    }
}

void paintMachineTable(SubForm& form, Graphics* g, Car* car, int y0) {
    AppData* app = form.appData;
    drawBox(g, 68, y0, 37);
    drawBox(g, 105, y0, 103);
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("設計"), 88, y0 + 1, CardDrawing::kCaption, CardDrawing::kCentre);
    MyFormBase::restoreFontSize(g);
    CardDrawing::text(g, String("開発結果"), 158, y0 + 1, CardDrawing::kCaption, CardDrawing::kCentre);
    for (int i = 0; i < kMachineRows; ++i) {
        const int y = y0 + 16 * (i + 1);
        drawBox(g, 32, y, 36);
        drawBox(g, 68, y, 37);
        drawBox(g, 105, y, 103);
        MyFormBase::setEnglishFontSize(g, i == 0 ? 10 : 11);
        CardDrawing::text(g, *CarData::paramNames.slots.at(static_cast<size_t>(i)), 52, y + 1,
                          CardDrawing::kCaption, CardDrawing::kCentre);
        MyFormBase::restoreFontSize(g);
        const int design = referenceOf(form, car, i);
        CardDrawing::text(g, String(std::to_string(design)), 100, y + 1, CardDrawing::kValue,
                          CardDrawing::kRight);
        const int shown = form.values.at(static_cast<size_t>(i));
        app->drawNumber(g, kDigitBank, shown, 140, y + 2, 0, 4);
        const int best = bestOf(form, car, i);
        // The mark needs an earlier best, so a first result gets none. It appears during the
        // count, as soon as the number passes the old best.
        if (best > 0 && best < shown) CardDrawing::drawAt(g, app->comPack, kBestBank, 0, 201, y + 3);
        // Rows still counting have no difference yet, since theirs would change with each update.
        if (i < form.cursor) drawDifference(form, g, i, y, shown - design);
    }
}

void paintFittingTable(SubForm& form, Graphics* g, Car* car, int y0) {
    AppData* app = form.appData;
    const int n = rowCount(form);
    drawBox(g, 111, y0, 97);
    CardDrawing::text(g, String("性能発揮率"), 161, y0 + 1, CardDrawing::kCaption, CardDrawing::kCentre);
    // At least three rows of boxes are drawn, those beyond n staying empty, so a single fitted
    // part still gives a full table.
    for (int r = 0; r < std::max(n, 3); ++r) {
        const int y = y0 + 16 * (r + 1);
        drawBox(g, 32, y, 79);
        drawBox(g, 111, y, 97);
        if (r >= n) continue;
        PartsData* part = partOfRow(form, car, r);
        CardDrawing::text(g, part->getName(), 73, y + 1, CardDrawing::kCaption, CardDrawing::kCentre);
        const int shown = form.values.at(static_cast<size_t>(r));
        CardDrawing::text(g, String(std::to_string(shown) + "%"), 145, y + 1, CardDrawing::kValue,
                          CardDrawing::kRight);
        if (part->bestFitPercent > 0 && part->bestFitPercent < shown)
            CardDrawing::drawAt(g, app->comPack, kBestBank, 0, 201, y + 3);
        if (r < form.cursor) drawDifference(form, g, r, y, shown - 100);
    }
}

// The group's people around the car: the driver at the first place, the
// mechanics from the second on.
void paintGroup(SubForm& form, Graphics* g, int top, int pose) {
    AppData* app = form.appData;
    Group* group = app->groups.get(form.targetIndex);
    const int colour = app->getTeamColour(0);
    // The offset of one frame's ticks less 4 shifts where in the animation the figures start.
    const int frame = app->getAnimFrame(pose, form.animStep - 4 + CardDrawing::ticksPerFrame(pose));
    // A driverId of -1 means the group has no driver; the first place is then left empty.
    if (group->driverId != -1)
        app->drawFigureLayer(g, 120 + kOffsets[0], top + 77, pose, frame, group->driverId, 0, colour);
    // One place is the driver's, leaving six. Further members are not drawn, which keeps i + 1
    // within kOffsets.
    const int places = static_cast<int>(std::size(kOffsets)) - 1;
    for (int i = 0; i < std::min(group->members.size(), places); ++i)
        app->drawFigureLayer(g, 120 + kOffsets[i + 1], top + 82, pose, frame,
                             group->members.elementAt(i)->value, 0, colour);
}

} // namespace

// Runs once per update through pause, count and wait. It returns 1 to stay open and passes on the
// result of close() at the end.
int CarScreens::updateWorkResult(SubForm& form) {
    form.animFrame += 1;
    // The first nine updates end here; counting begins with the tenth.
    if (form.animFrame < kOpeningPause) return 1;
    Car* car = carOf(form);
    const int n = rowCount(form);
    if (form.cursor < n) {
        int& shown = form.values.at(static_cast<size_t>(form.cursor));
        const int target = targetOf(form, car, form.cursor);
        // Reaching the target and moving on are separate updates, so a finished number stands for
        // one update before its difference appears.
        if (shown == target) {
            form.cursor += 1;
        } else {
            shown = stepTowards(shown, target);
        }
        // When the last row has just been completed, control falls through and the waiting part
        // starts in the same update.
        if (form.cursor < n) return 1;
    }
    // animStep stays put during the count and advances from here on, so the figures in
    // paintWorkResult start moving once all rows are shown.
    form.animStep += 1;
    if (Seb* next = spriteBank(form.appData->comPack, kNextBank)) next->nextFrame();
    // Select is read after the count has ended, so pressing it earlier does not skip the rows.
    if (!form.canvas->isKeyPressed(KeyState::kSelect)) return 1;
    recordBests(form, car);
    // Nothing to measure against counts as meeting the design.
    const int total = form.tabCursors.at(1);
    // tabCursors holds the achieved total first and the design total second. 230 against 200 gives
    // 115 and commentary 172. The product is widened to long long so that times 100 can't
    // overflow.
    const long long ratio = total != 0 ? static_cast<long long>(form.tabCursors.at(0)) * 100 / total : 100;
    form.appData->runEvent(commentaryOf(ratio), String(""), nullptr);
    return form.close();
}

void CarScreens::paintWorkResult(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // Skipped while another form is on top, so the values2 counters below pause as well.
    if (!app->isCurrentForm(&form)) return;
    Car* car = carOf(form);
    const bool machine = form.mode == kModeMachine;
    // The fourth row of fitted parts needs 16 more, one row's height.
    const int height = machine || form.tabScrollTops.size() < 4 ? 190 : 206;
    form.drawWindow(g, 203, height, String(machine ? "マシンの開発結果" : "パーツの組み込み結果"), 8, 8, 8, 0,
                    4);
    const int top = form.windowRect.at(4);
    const int left = form.windowRect.at(7);
    const int bottom = form.windowRect.at(6);
    // Until all rows are shown the scene stays neutral, so car and figures don't give the outcome
    // away early.
    const bool done = allShown(form);
    const int achieved = form.tabCursors.at(0);
    const int design = form.tabCursors.at(1);

    ResourceManager* picture = form.resourceManagers.get(kResultPicture);
    drawSpriteFrame(g, picture, kBackdropBank, 0, left + 4, top + 4);
    CardDrawing::drawCurrent(g, picture, kStageBank, 120, top + 44);
    // The car is animated just for a result above the design; otherwise it gets a constant 0.
    app->drawCar(g, 120, top + 68, car->getCarData(), 4, car->paint, -1,
                 done && achieved > design ? form.animStep : 0);
    // Falling short switches both side pictures and, below, the people's pose. Meeting the design
    // exactly keeps the normal ones.
    const int sides = done && achieved < design ? kLetDownBank : kSideBank;
    CardDrawing::drawAt(g, picture, sides, form.animStep, 60, top + 82);
    CardDrawing::drawAt(g, picture, sides, form.animStep, 180, top + 82);
    paintGroup(form, g, top, done && achieved < design ? kLetDownPose : kWorkPose);

    if (machine) {
        paintMachineTable(form, g, car, top + 90);
    } else {
        paintFittingTable(form, g, car, top + 91);
    }
    // Advances the arrow counters of completed rows. It happens in paint, so the arrows' pace
    // follows the paints, and it comes after the tables, so a row's first arrow is drawn with
    // counter 0 if it started there.
    for (int i = 0; i < std::min(form.cursor, static_cast<int>(form.values2.size())); ++i)
        form.values2[static_cast<size_t>(i)] += 1;
    if (done) CardDrawing::drawCurrent(g, app->comPack, kNextBank, 203, bottom + 3);
    GameView::addScreenButton(kScreenButton);
}
