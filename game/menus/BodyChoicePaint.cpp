// The body and drive choice: the body page (new car development in its
// steps 0 and 1, and the carried-over body choice 78) and the drive page
// (new car development in steps 2 and 3), with the body's figures as the
// shown drive type changes them, its grades and its cost.
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeNewCar = 31;
// Common banks: the level caption and digits, the rank marks, the rise and
// fall arrows; the room's drive type pictures.
constexpr int kLevelCaptionBank = 50;
// In these two banks the frame is the level or the rank itself, so a body's values are passed on
// as they are.
constexpr int kLevelBank = 35;
constexpr int kRankBank = 34;
constexpr int kRiseBank = 24;
constexpr int kFallBank = 25;
constexpr int kArrowFrame = 11;
constexpr int kDriveBank = 18;
constexpr int kRise = 0x0000c8;
constexpr int kFall = 0xc80000;
constexpr int kCost = 14;
// The one figure of the right grid that is written as a number on the body page; the others there
// become rating marks.
constexpr int kExpansion = 4;
constexpr int kFacing = 3;
constexpr int kLeftColumn[] = {3, 0, 1, 2};
// Numbers of the car's parameters, listed column by column: the first three fill the left column
// from top to bottom, the last three the right one.
constexpr int kRightGrid[] = {4, 5, 6, 11, 12, 13};

// Compares the value with the drive to the body's own. Equal values draw no arrow.
void drawArrow(Graphics* g, AppData* app, int base, int value, int x, int y) {
    if (value > base) CardDrawing::drawAt(g, app->comPack, kRiseBank, kArrowFrame, x, y);
    if (value < base) CardDrawing::drawAt(g, app->comPack, kFallBank, kArrowFrame, x, y);
}

const String& shortName(int k) {
    return *CarData::paramShortNames.slots.at(static_cast<size_t>(k));
}

} // namespace

void CarScreens::paintBodyChoice(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool newCar = form.mode == kModeNewCar;
    const std::vector<int>& bodies = form.values;
    // The new car screen keeps its place in tabCursors, the other one in form.tab. Either may
    // point outside the list, for one when the list is empty, and then nothing is painted.
    const int bodyEntry = newCar ? form.tabCursors.at(0) : form.tab;
    if (bodyEntry < 0 || bodyEntry >= static_cast<int>(bodies.size())) return;
    CarData* body = app->carBodies.get(bodies[static_cast<size_t>(bodyEntry)]);
    // Steps 0 and 1 give page 0, steps 2 and 3 give page 1, so the numbering of the steps in the
    // new car development matters here.
    const int page = newCar ? form.state / 2 : 0;
    DriveData* drive = nullptr;
    if (page == 1) {
        const int entry = form.tabCursors.at(1);
        if (entry < 0 || entry >= static_cast<int>(form.values2.size())) return;
        drive = app->drives.get(form.values2[static_cast<size_t>(entry)]);
    }
    // An index of -1 asks getParam for the body without a drive. On the body page value and base
    // are therefore equal, and no rise or fall is shown. The drive pointer is set on page 1 alone,
    // and the uses below test for that page first.
    const int driveIndex = drive != nullptr ? form.values2[static_cast<size_t>(form.tabCursors.at(1))] : -1;

    // The title counts from 1 within the list being paged, so the second of five entries reads
    // 2/5.
    const int shown = page == 1 ? form.tabCursors.at(1) : bodyEntry;
    const int count = static_cast<int>(page == 1 ? form.values2.size() : bodies.size());
    String title(page == 1 ? "駆動方式の選択" : newCar ? "車種の選択" : "引き継ぐ車種の選択");
    title = String(MyFormBase::localize(title).text + " " + std::to_string(shown + 1) + "/" +
                   std::to_string(count));
    form.drawWindow(g, 218, 186, title, 8, 24, 21, 80, count >= 2 ? 7 : 4);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int B = form.windowRect.at(6);
    const int L = form.windowRect.at(7);

    const int e = MyFormBase::isEnglish() ? -8 : 0;
    const int y = T - 16;
    CardDrawing::text(g, String(page == 1 ? "駆動" : "車種"), L + 5, y, CardDrawing::kCaption);
    CardDrawing::text(g, page == 1 ? drive->name : body->getName(), 100, y, CardDrawing::kValue,
                      CardDrawing::kCentre);
    CardDrawing::drawCurrent(g, app->comPack, kLevelCaptionBank, R - 70 + e, y);
    CardDrawing::drawAt(g, app->comPack, kLevelBank, body->expLevel, R - 50 + e, y);
    CardDrawing::text(g, String("ﾗﾝｸ"), R - 17, y, CardDrawing::kCaption, CardDrawing::kRight);
    CardDrawing::drawAt(g, app->comPack, kRankBank, body->rank, R - 13, y);

    if (page == 0) {
        // A new car is shown in the colour of team 0, the other screen in the colour held in
        // targetIndex. The car has no driver (-1), and frameCount serves as its tick, which keeps
        // the wheels turning.
        const int colour = newCar ? app->getTeamColour(0) : form.targetIndex;
        app->drawCar(g, L + 30, T + 36, body, kFacing, colour, -1, form.frameCount);
    } else {
        CardDrawing::drawAt(g, app->roomPack, kDriveBank, driveIndex, L + 18, T + 6);
    }
    TextLayout::drawText(g, MyFormBase::localize(page == 1 ? drive->text4 : body->text2),
                         static_cast<float>(L + 65), static_cast<float>(T + 4),
                         static_cast<float>((R - 5) - (L + 65)), 44, CardDrawing::kCaption, 4);
    CardDrawing::line(g, L + 2, T + 49, R - 3, T + 49, CardDrawing::kRule);
    CardDrawing::line(g, L + 60, T + 2, L + 60, B - 3, CardDrawing::kRule);

    const bool english = MyFormBase::isEnglish();
    for (int r = 0; r < 4; ++r) {
        const int k = kLeftColumn[r];
        // Rows are 17 pixels apart, at T + 54, T + 71, T + 88 and T + 105. The right grid uses the
        // first three of these heights.
        const int ry = T + 54 + 17 * r;
        const int base = body->getParam(-1, k);
        const int value = body->getParam(driveIndex, k);
        // The captions start at L + 4 in every language (English in size
        // 12): the values reach three digits.
        if (english) MyFormBase::setEnglishFontSize(g, 12);
        CardDrawing::text(g, shortName(k), L + 4, ry, CardDrawing::kCaption);
        // Put back before the value is drawn, so the smaller size applies to the caption alone.
        if (english) MyFormBase::restoreFontSize(g);
        const int colour = value > base ? kRise : value < base ? kFall : CardDrawing::kValue;
        CardDrawing::text(g, String(std::to_string(value)), L + 56, ry, colour, CardDrawing::kRight);
        drawArrow(g, app, base, value, L + 57, ry);
    }
    for (int i = 0; i < 6; ++i) {
        const int k = kRightGrid[i];
        // The remainder picks the row and the quotient the column: i = 4 is parameter 12 in the
        // second row of the right column.
        const int ry = T + 54 + 17 * (i % 3);
        std::vector<int> span = app->getColumnSpan(L + 70, R - 10, 10, 2, i / 3);
        if (i / 3 == 0) {
            // Both inner edges move 6 pixels to the left, so the gap keeps its width while the
            // right column gains room at the cost of the left one.
            span[1] -= 6;
        } else {
            span[0] -= 6;
        }
        CardDrawing::text(g, shortName(k), span[0], ry, CardDrawing::kCaption);
        const int base = body->getParam(-1, k);
        const int value = body->getParam(driveIndex, k);
        // The drive page shows just the direction of change in this grid; the numbers and marks
        // belong to the body page.
        if (page == 1) {
            drawArrow(g, app, base, value, span[1] - 10, ry);
        } else if (k == kExpansion) {
            CardDrawing::text(g, String(std::to_string(value)), span[1], ry, CardDrawing::kValue,
                              CardDrawing::kRight);
        } else {
            CardDrawing::text(g, *AppData::ratingMarks.slots.at(static_cast<size_t>(AppData::gradeOf(value))),
                              span[1], ry, CardDrawing::kValue, CardDrawing::kRight);
        }
    }

    CardDrawing::line(g, L + 60, T + 103, R - 3, T + 103, CardDrawing::kRule);
    CardDrawing::text(g, String("開発費"), L + 70, T + 107, CardDrawing::kCaption);
    // With driveIndex -1 this is the body's own cost, on the drive page the cost with that drive.
    // These are the same amounts updateDevelopment and chooseDrive compare with the money.
    const int cost = body->getParam(driveIndex, kCost);
    // This only turns the cost red. The choice itself is refused in the update code, and the
    // carried-over body is not measured against the money at all.
    const bool short_ = newCar && app->gameRecord->longs.at(AppData::MONEY) < cost;
    CardDrawing::text(g, MyFormBase::formatMoney(String("万"), cost), R - 10, T + 107,
                      short_ ? CardDrawing::kRed : CardDrawing::kValue, CardDrawing::kRight);

    AppData::setNextButtonDefault();
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String(newCar ? "次へ進む" : "設定する"), 120, B + 4, CardDrawing::kCentre, true,
                        10, true);
}
