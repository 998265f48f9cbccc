// The practice run's window (65): the car drives along a strip of road
// under a sky, with the best time so far; the three setting values flicker
// and settle one after another under the car's parameters; once all have
// settled the grade pops up over the car with the lap time the setting
// gives. A driver holding an aura gets the button that spends it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Easing.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/ChipModel.h"
#include "game/data/Human.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kCornerBank = 2;
constexpr int kArrowBank = 5;
constexpr int kBoxBank = 24;
constexpr int kValueDigits = 24;
constexpr int kParamDigits = 60;
constexpr int kBestBank = 64;
constexpr int kRoadModel = 25;
// Equal to the aura kind the practice run's update passes to useAura and compares with
// activeAuraKind; the two must stay the same.
constexpr int kAuraSetting = 4;
constexpr int kCentred = 2;
constexpr int kWhite = 0xffffff;
constexpr int kTimeOutline = 0x0000ff;
constexpr int kDark = 0x1e1e1e;
// The grade's popup label: grade 0 to 3.
constexpr int kGradeLabels[4] = {4, 2, 3, 5};
constexpr int kAuraLabel = 21;

// The cast turns a negative set into a huge number, so one comparison covers both ends of the
// list.
ResourceManager* chipSet(AppData* app, int set) {
    return static_cast<size_t>(set) < app->chipPacks.size() ? app->chipPacks[static_cast<size_t>(set)]
                                                            : nullptr;
}

void paintRoad(SubForm& form, Graphics* g, int L, int T, int R, int B) {
    AppData* app = form.appData;
    const int n = (B - 40) - T;
    for (int y = T; y <= B - 41; ++y) {
        // The sky is drawn line by line, red and green easing from the top colour towards the
        // paler one at the road while blue stays at 255.
        g->setColor(ease(107, 229, n, y - T, 0), ease(224, 251, n, y - T, 0), 255);
        g->drawLine(static_cast<float>(L), static_cast<float>(y), static_cast<float>(R),
                    static_cast<float>(y));
    }
    const int yr = B - 45;
    // Brings the scroll into 0 to 59 even when it is negative: 130 gives 10, and -10 gives 50.
    const int s = ((form.scrollX % 60) + 60) % 60;
    ChipModel* road = kRoadModel < app->chips.length ? app->chips.get(kRoadModel) : nullptr;
    // Tiles repeat every 60, so shifting the start by the remainder looks like endless scrolling.
    // Starting 30 or more left of the window keeps its left edge covered; the caller's clip cuts
    // off the excess.
    for (int x = (L - 30) - s; x < R; x += 60) {
        drawSpriteFrame(g, chipSet(app, 1), 0, 8, x, yr);
        drawSpriteFrame(g, chipSet(app, 1), 0, 0, x + 30, yr + 15);
        drawSpriteFrame(g, chipSet(app, 1), 0, 0, x, yr + 30);
        // Comes after the ground tiles of the same step so that the road lies on top of them.
        if (road != nullptr) drawSpriteFrame(g, chipSet(app, 0), road->sebId % 1000, 7, x, yr);
    }
}

// A value still rolling: a number near its range, at least half the value.
int flicker(const std::vector<int>& range, int v) {
    const int lo = range.at(0);
    const int d = range.at(1) - lo;
    int base = 0;
    int span = 0;
    if (d < 5) {
        // A range narrower than 5 would hardly move, so the number is taken around the value
        // itself, from v - 2 to v + 4.
        base = v - 2 + AppData::random(3);
        span = 5;
    } else {
        // The range is extended downwards by at least 10, but not by more than lo, so base does
        // not fall below 0. For a range of 20 to 30, s is 10 and the number runs from 10 to 29.
        const int s = std::min(std::max(d / 5, 10), lo);
        base = lo - s;
        span = s + d;
    }
    int r = AppData::random(span) + base;
    // With v at 25 the half is 12: a 10 is lifted to 22, a 12 stays.
    if (r < v / 2) r += v / 2;
    return r;
}

} // namespace

// Follows the phase and frame that updatePracticeRun keeps in tab and animStep: value i flickers
// until the phase passes i, and phase 4 shows the result. Painting also has state of its own: the
// car's way in subIndex, the road's scroll and the hop counters in tabScrollTops move on with each
// paint, so painting twice per update would double their speed.
void RaceScreens::paintPracticeRun(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Human* racer = form.car;
    Car* car = racer != nullptr ? racer->car : nullptr;
    Character* driver = racer != nullptr && racer->driver >= 0 && racer->driver < app->characters.length
                            ? app->characters.get(racer->driver)
                            : nullptr;
    if (car == nullptr || driver == nullptr || form.values.size() < 3 || form.rows.size() < 3 ||
        app->gameRecord == nullptr)
        return;
    const int phase = form.tab;
    const int frame = form.animStep;
    const bool auraInUse = driver->activeAuraKind == kAuraSetting;
    // Room for the aura line. The same 16 is added to y below and stays there after the button has
    // gone, so the values do not jump.
    const int a = form.option == 1 ? 16 : 0;
    form.drawWindow(g, 202, 155 + a,
                    MyFormBase::format(String("<0> 走行中"), MyFormBase::localize(driver->name)), 8, 8,
                    58 + a, 80, 4);
    const std::vector<int>& w = form.windowRect;
    const int L = w.at(7);
    const int T = w.at(4);
    const int R = w.at(5);
    const int B = w.at(6);

    g->setClip(static_cast<float>(L + 2), static_cast<float>(T + 2), static_cast<float>(R - L - 4),
               static_cast<float>(B - T - 4));
    paintRoad(form, g, L, T, R, B);
    // The car's place on screen is its way less the scroll. Once the road scrolls, the difference
    // stays at middle: with L 20 and R 220, middle is 80 and the car stands at 70.
    const int xc = L + form.subIndex - 30 - form.scrollX;
    const int yc = B - 45 + 39;
    app->drawCar(g, xc, yc, car->getCarData(), 1, racer->colour, driver->id, form.frameCount,
                 car->getBodyImage(), 2, auraInUse ? 0 : 16);
    if (phase == 4) {
        app->drawPopupLabel(g, xc, yc - 30, kGradeLabels[std::clamp(form.state, 0, 3)], 1);
    } else if (phase == 0 && auraInUse && frame > 12 && frame < 42) {
        app->drawPopupLabel(g, xc, yc - 30, kAuraLabel, 1);
    }
    // The lap time waits for the same frame after which the update accepts the confirming press.
    if (phase == 4 && frame > 20) {
        g->setColor(kWhite);
        g->drawOutlinedString(AppData::formatLapTime(form.result), 120, static_cast<float>(yc - 23),
                              kTimeOutline, CardDrawing::kCentre);
    }
    g->setColor(kWhite);
    g->drawOutlinedString(String("ﾄｯﾌﾟﾀｲﾑ"), static_cast<float>(R - 61), static_cast<float>(T + 5),
                          CardDrawing::kCaption, CardDrawing::kRight);
    g->drawOutlinedString(form.targetIndex3 == -1 ? String("--:--:--")
                                                  : AppData::formatLapTime(form.targetIndex3),
                          static_cast<float>(R - 5), static_cast<float>(T + 5), kDark, CardDrawing::kRight);
    g->clearClip();
    drawSpriteFrame(g, app->comPack, kCornerBank, 4, L + 2, T + 2);
    drawSpriteFrame(g, app->comPack, kCornerBank, 5, R - 4, T + 2);

    form.subIndex += 13;
    const int middle = L - 40 + (R - L) / 2;
    // From frame 10 of the last phase the scroll stands still while subIndex keeps growing, so the
    // car drives off to the right.
    if (form.subIndex > middle && (phase < 4 || frame < 10)) form.scrollX = form.subIndex - middle;

    int y = B + 4;
    // The same phases and frames in which the update accepts the aura, so the button is not
    // offered once a press would do nothing.
    if (form.option == 1 && (phase < 3 || (phase == 3 && frame < 10))) {
        if (auraInUse) {
            CardDrawing::text(g, String("ｵｰﾗを発動しました!!"), 120, y, CardDrawing::kCaption,
                              CardDrawing::kCentre);
        } else {
            AppData::setNextButtonDefault();
            g->setColor(CardDrawing::kValue);
            form.drawTextButton(g, String("ｵｰﾗを使ってﾎﾞｰﾅｽ上昇"), 120, y, CardDrawing::kCentre, true, 5,
                                false);
        }
    }
    if (form.option == 1) y += 16;
    CardDrawing::text(g, String("ﾏｼﾝ性能"), L + 8, y + 16, CardDrawing::kCaption);
    CardDrawing::text(g, String(" ﾎﾞｰﾅｽ"), L + 5, y + 32, CardDrawing::kCaption);
    // applySetting zeroes these counters too, so the settled values hop anew after a roll with the
    // aura.
    if (form.tabScrollTops.size() < 3) form.tabScrollTops.assign(3, 0);
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        const std::vector<int> span = app->getColumnSpan(L + 60, R, 0, 3, i);
        const int xi = span[0] + (span[1] - span[0]) / 2;
        CardDrawing::text(g, *CarData::paramNames.slots.at(k), xi, y, CardDrawing::kCaption,
                          CardDrawing::kCentre);
        app->drawNumber(g, kParamDigits, car->getParam(i, true, false), xi, y + 19, 0, kCentred);
        const int yb = y + 33;
        drawSpriteFrame(g, app->comPack, kBoxBank, 11, xi - 21, yb);
        const int v = form.values[k];
        // The first value settles in phase 1, the third in phase 3.
        if (i < phase) {
            const int c = form.tabScrollTops[k];
            // A small hop on settling: for counts 0 to 4 the value rises 5 from its box, from 5 on
            // it comes back down.
            const int vy = c <= 4 ? ease(yb, y + 28, 5, c, 80) : ease(y + 28, yb, 5, c - 5, -80);
            app->drawNumber(g, kValueDigits, v, xi, vy, 0, kCentred);
            const int best = app->gameRecord->ints.at(static_cast<size_t>(GameInt::BEST_SETTING1 + i));
            // Marks a new best after the hop. The record is raised on confirming, so the mark
            // lasts while the window is open; a best of 0 means there is nothing to beat.
            if (c > 9 && best > 0 && best < v)
                drawSpriteFrame(g, app->comPack, kBestBank, 0, xi - 11, vy + 12);
            form.tabScrollTops[k] = MyFormBase::nextCount(c);
        } else {
            int shake = 0;
            // A short jolt as the aura takes hold: useAura restarts phase 0 at frame 13, and the
            // bonus joins the values at frame 15.
            if (phase == 0 && auraInUse) shake = frame == 13 ? 1 : frame == 14 ? 2 : frame == 15 ? -1 : 0;
            app->drawNumber(g, kValueDigits, flicker(form.rows[k], v), xi, yb + shake, 0, kCentred);
        }
    }
    // Blinks in steps of 12 frames: shown for 21 to 31, hidden for 32 to 43, then shown again.
    if (phase == 4 && frame > 20 && ((frame - 20) / 12) % 2 == 0)
        drawSpriteFrame(g, app->comPack, kArrowBank, 2, w.at(1) - 12, w.at(2) - 8);
    GameView::addScreenButton(4);
}
