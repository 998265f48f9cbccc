// The picture of the driver training (41) and the mechanic's level-up (42):
// the person in the training scene, the list of trainings while choosing,
// the status line with its progress bar, the result word, and the skill
// grid in which the gains pop up and the new values rise into place.
// Everything follows from state, animStep and frameCount.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Easing.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/TrainingData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeTraining = 41;
constexpr int kPageRows = 5;
constexpr int kRowHeight = 16;
constexpr int kRowButton = 11;
constexpr int kScreenButton = 4;
constexpr int kCursorColour = 0xff9900;
// Room banks: the training backdrop, the gauges (0 and 1 the progress bar,
// 2 and 3 the stamina gauge).
constexpr int kBackdropBank = 11;
constexpr int kGaugeBank = 6;
// Common banks: the row pointer, the next marker, the rise and fall arrows
// and digits, the skill digits, the rising digits, the level-up banner.
constexpr int kPointerBank = 0;
constexpr int kNextBank = 5;
constexpr int kRiseBank = 24;
constexpr int kFallBank = 25;
constexpr int kSkillDigits = 60;
constexpr int kRisingDigits = 62;
constexpr int kBannerBank = 56;
constexpr int kArrowFrame = 11;
// Pop-up labels: the training aura, the great success.
constexpr int kAuraLabel = 22;
constexpr int kGreatLabel = 0;
// Poses: standing, cheering, drooping, the driver's seat in a car, the
// training poses, the equipment drawn over kind 1's person.
constexpr int kStandPose = 1;
constexpr int kCheerPose = 3;
constexpr int kDroopPose = 4;
constexpr int kSeatedCheerPose = 5;
constexpr int kSeatedPose = 2;
constexpr int kLevelUpPose = 17;
constexpr int kBenchPose = 18;
constexpr int kEquipmentPose = 27;
constexpr int kCarTraining = 4;
constexpr int kSkillCells = 6;
constexpr int kStamina = Character::STAMINA;

// The training poses while growing and in the result, by the training's kind.
constexpr int kGrowPose[] = {17, 18, 20, 19, 1};
// Same as kGrowPose but for kind 1: pose 18 is left at the end and the person stands again.
constexpr int kResultPose[] = {17, 1, 20, 19, 1};

// A missing training counts as kind 0, while a kind outside 0 to 4 falls back to the standing pose
// instead of reading past the table.
int poseByKind(const int (&poses)[5], const TrainingData* t) {
    const int kind = t != nullptr ? t->kind : 0;
    return kind >= 0 && kind < 5 ? poses[kind] : kStandPose;
}

// What the painters share for one frame. paintTraining fills it by position, so the order of the
// fields must match the initialiser there. t is null on the level-up screen. fx and fy are the
// person's foot of the scene, y0 the top of the status area.
struct Scene {
    SubForm& form;
    Graphics* g;
    AppData* app;
    Character* p;
    TrainingData* t;
    int L, T, R, y0, outerRight, outerBottom;
    int fx, fy;
    int colour;
};

// Takes the first number of the effects row; a missing training, a row out of range or an empty
// row gives 0, for which the grid draws no arrow.
int amountOf(const TrainingData* t, int row) {
    if (t == nullptr || row < 0 || row >= static_cast<int>(t->effects.size())) return 0;
    const std::vector<int>& r = t->effects[static_cast<size_t>(row)];
    return r.empty() ? 0 : r[0];
}

// A slot the person has no entry for reads as 0, so callers need no range check.
int skill(const Character* p, int slot) {
    return slot >= 0 && slot < static_cast<int>(p->skills.size()) ? p->skills[static_cast<size_t>(slot)] : 0;
}

// The pose and its frame of the person this frame.
void poseOf(const Scene& s, int& pose, int& frame) {
    SubForm& form = s.form;
    AppData* app = s.app;
    const bool training = form.mode == kModeTraining;
    // These defaults stand while choosing (state 0): the standing pose, animated by frameCount
    // because animStep belongs to the running scene.
    pose = kStandPose;
    frame = app->getAnimFrame(kStandPose, form.frameCount);
    if (form.state == 1) {
        pose = training ? poseByKind(kGrowPose, s.t) : kLevelUpPose;
        // A pose without frames is counted as one frame long, which keeps cycle from becoming zero
        // in the division below.
        const int n = spriteFrameCount(app->bodyPack, pose);
        const int f = CardDrawing::ticksPerFrame(pose);
        const int cycle = std::max(n, 1) * f;
        // Whole cycles only: within 40 steps, or one within 50.
        const int limit = (cycle <= 40 ? 40 : 50) / cycle * cycle;
        // The +1 makes a cycle start on frame 1 and end on frame 0, the frame held afterwards, so
        // the stop shows no jump. With 3 frames of 5 ticks the cycle is 15 and limit 40 / 15 * 15
        // = 30: frames 1, 2, 0 run twice, then 0 stays. A cycle longer than 50 gives limit 0 and a
        // still picture.
        frame = n > 0 && form.animStep < limit ? (form.animStep / f + 1) % n : 0;
        // Pose 18 is held on frame 0 for three more steps before the person stands up, ready for
        // the result pose of kind 1.
        if (pose == kBenchPose && form.animStep >= limit + 3) {
            pose = kStandPose;
            frame = 0;
        }
    } else if (form.state == 2) {
        // The three tests in this branch run from weakest to strongest, each later one overwriting
        // the pose chosen before it.
        if (training) {
            pose = poseByKind(kResultPose, s.t);
            frame = 0;
        }
        // A level-up cheers every time, a training when flag2 is set.
        if (!training || form.flag2) {
            pose = kCheerPose;
            // Adding 1 before the remainder swaps the two cheering frames, so frame 1 shows where
            // the animation gives 0.
            frame = (app->getAnimFrame(kCheerPose, form.animStep - 4) + 1) % 2;
        }
        // Drooping needs counter and value3 both below 1. A training with a negative cost pays the
        // person and is left out, as it shows a reward instead.
        if (training && s.t != nullptr && form.counter < 1 && s.t->cost >= 0 && s.t->value3 < 1) {
            pose = kDroopPose;
            frame = app->getAnimFrame(kDroopPose, form.animStep - 4) % 2;
        }
    }
}

// The person (in a car for a practice drive); returns the point the labels
// rise from.
void paintPerson(const Scene& s, int& px, int& py) {
    SubForm& form = s.form;
    AppData* app = s.app;
    int pose = 0;
    int frame = 0;
    poseOf(s, pose, frame);
    const int flags = s.p->activeAuraKind == 0 ? 0 : 8;
    // The labels rise from the scene's own point unless the kind 1 branch moves it.
    px = s.fx;
    py = s.fy;
    // While choosing this is false, so the person stands on foot whatever training the cursor is
    // on.
    const bool running = form.mode == kModeTraining && form.state != 0 && s.t != nullptr;
    // A drooping person is drawn outside the car by the last branch. The length test guards the
    // get(0) that follows, and without car bodies the person is drawn on foot as well.
    if (running && s.t->kind == kCarTraining && pose != kDroopPose && app->carBodies.length > 0) {
        CarData* body = app->carBodies.get(0);
        // The car shows frame 1 up to step 30, frame 2 for steps 31 to 35, then frame 3, which the
        // result keeps, so the change of state is not visible.
        const int carFrame = form.state == 2 ? 3 : form.animStep <= 30 ? 1 : form.animStep <= 35 ? 2 : 3;
        // Inside the car just two poses are used: the cheer's frame 1 becomes the seated cheer,
        // and everything else is plain sitting.
        const int driverPose = pose == kCheerPose && frame == 1 ? kSeatedCheerPose : kSeatedPose;
        app->drawCar(s.g, s.fx, s.fy, body, carFrame, s.colour, s.p->id, form.frameCount, body->image,
                     driverPose, flags);
    } else if (running && s.t->kind == 1 && pose != kBenchPose) {
        // The person is moved 6 right and 3 up to fit the equipment, which is drawn second to lie
        // over them and stays at the scene's point. px and py move too, so labels follow the
        // person.
        px = s.fx + 6;
        py = s.fy - 3;
        app->drawFigureLayer(s.g, px, py, pose, frame, s.p->id, flags, s.colour);
        app->drawFigureLayer(s.g, s.fx, s.fy, kEquipmentPose, 0, s.p->id, 0, s.colour);
    } else {
        app->drawFigureLayer(s.g, s.fx, s.fy, pose, frame, s.p->id, flags, s.colour);
    }
}

// The gauge shows while choosing and during the first 40 steps of a training, the same span as the
// progress bar in paintStatus.
void paintStamina(const Scene& s) {
    SubForm& form = s.form;
    if (form.mode != kModeTraining || !(form.state == 0 || (form.state == 1 && form.animStep < 40))) return;
    const int x = s.L + 22;
    const int y = s.T + 29;
    drawSpriteFrame(s.g, s.app->roomPack, kGaugeBank, 2, x, y);
    const int m = skill(s.p, kStamina);
    int v = s.p->stamina;
    // The gauge slides down by the training's strain over 30 steps. This is for display: the
    // person's stamina is not written here. With 60 of 80 and a strain of 15 it goes from 750 to
    // 562 per mille.
    if (form.state == 1 && s.t != nullptr) v = ease(v, v - s.t->strain, 30, form.animStep, 0);
    // A person without stamina shows the gauge empty.
    const int perMille = m > 0 ? static_cast<int>(static_cast<long long>(v) * 1000 / m) : 0;
    if (perMille > 0) CardDrawing::drawCropped(s.g, s.app, s.app->roomPack, kGaugeBank, 3, x, y, perMille);
}

// form.values holds indices into app->trainings, one per row. Colour alone marks a training that
// can't be taken; nothing here blocks choosing it.
void paintTrainingList(const Scene& s) {
    SubForm& form = s.form;
    AppData* app = s.app;
    Graphics* g = s.g;
    const int n = static_cast<int>(form.values.size());
    // Integer division finds the first row of the cursor's page: cursor 7 gives 7 / 5 * 5 = 5, so
    // rows 5 to 9 are drawn.
    const int first = form.cursor / kPageRows * kPageRows;
    const long long money = app->gameRecord->longs.at(AppData::MONEY);
    // Rows become touchable just while this form is the current one, so a form opened over it
    // doesn't share touches with the list.
    const bool onTop = app->isCurrentForm(&form);
    const int x = s.L + 65;
    const int w = (s.R - 9) - x;
    for (int r = first; r < std::min(first + kPageRows, n); ++r) {
        const int y = s.T + 9 + kRowHeight * (r - first);
        // The bar is filled before the row's texts, which would otherwise be covered.
        if (r == form.cursor) {
            g->setColor(kCursorColour);
            g->fillRect(static_cast<float>(s.L + 64), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(kRowHeight));
        }
        const int v = form.values[static_cast<size_t>(r)];
        TrainingData* t = v >= 0 && v < app->trainings.length ? app->trainings.get(v) : nullptr;
        // The row number is packed into the button's key, so it must stay within the bits
        // KEY_CURSOR leaves clear. A row without a training still gets its button, but no confirm
        // option.
        if (onTop)
            GameView::addButton(g, kRowButton, s.L + 64, y, w, kRowHeight, SubForm::KEY_CURSOR | r,
                                t != nullptr
                                    ? TouchOption::create(TouchOption::kConfirm)->setHitMargin(10, 20, 0, 0)
                                    : nullptr);
        // An index outside the list leaves the row blank; the cursor bar and the button above are
        // already in place.
        if (t == nullptr) continue;
        // Both tests are strict: money equal to the cost, or stamina equal to the strain, still
        // shows the row in normal colour.
        const bool grey = t->cost > money || s.p->stamina < t->strain;
        CardDrawing::text(g, t->name, x, y + 2, grey ? CardDrawing::kGrey : CardDrawing::kValue);
        // A negative cost is income. It is negated before formatting and given a plus sign, so -20
        // reads as +20, in blue unless the row is grey.
        const String cost = t->cost >= 0 ? MyFormBase::formatMoney(String("万"), t->cost)
                                         : String("+" + MyFormBase::formatMoney(String("万"), -t->cost).text);
        const int costColour = grey          ? CardDrawing::kGrey
                               : t->cost < 0 ? CardDrawing::kBlue
                                             : CardDrawing::kValue;
        CardDrawing::text(g, cost, s.R - 10, y + 2, costColour, CardDrawing::kRight);
        if (r == form.cursor) CardDrawing::drawCurrent(g, app->comPack, kPointerBank, s.R - 5, y + 8);
    }
}

// Runs in states 1 and 2. A training keeps its caption in both, and its outcome comes from
// paintResultWord; a level-up tells its outcome here in three stages.
void paintStatus(const Scene& s) {
    SubForm& form = s.form;
    AppData* app = s.app;
    Graphics* g = s.g;
    // The middle between L + 65 and R - 10. paintResultWord computes the same value, which keeps
    // the word centred under this caption.
    const int cx = ((s.R - 10) - (s.L + 65)) / 2 + (s.L + 65);
    const bool training = form.mode == kModeTraining;
    const String name = s.t != nullptr ? MyFormBase::localize(s.t->name) : String("");
    const String running = training ? MyFormBase::format(String("<0>中"), name) : String("レベルアップ中");
    if (form.state == 1) {
        CardDrawing::text(g, running, cx, s.y0 + 20, CardDrawing::kCaption, CardDrawing::kCentre);
        // The bar fills over 30 steps, step 15 giving 500 per mille, and is gone from step 40,
        // before the result word starts to slide into the same place.
        if (form.animStep < 40) {
            drawSpriteFrame(g, app->roomPack, kGaugeBank, 0, 107, s.y0 + 50);
            CardDrawing::drawCropped(g, app, app->roomPack, kGaugeBank, 1, 107, s.y0 + 50,
                                     form.animStep * 1000 / 30);
        }
        return;
    }
    if (training) {
        CardDrawing::text(g, running, cx, s.y0 + 20, CardDrawing::kCaption, CardDrawing::kCentre);
        return;
    }
    // Level-up result: the caption with the word for completion up to step 39, the banner for
    // steps 40 to 51, then the new level and pay.
    if (form.animStep < 40) {
        CardDrawing::text(g, running, cx, s.y0 + 20, CardDrawing::kCaption, CardDrawing::kCentre);
        CardDrawing::text(g, String("完了"), cx, s.y0 + 50, CardDrawing::kCaption, CardDrawing::kCentre);
    } else if (form.animStep <= 51) {
        CardDrawing::drawCurrent(g, app->comPack, kBannerBank, s.fx, s.fy - 50);
    } else {
        g->setColor(CardDrawing::kValue);
        // The person still has the old level while this is painted, hence the + 1.
        g->drawText(MyFormBase::format(String("ﾚﾍﾞﾙが Lv.<0>にｱｯﾌﾟ!!"), s.p->level + 1),
                    static_cast<float>(cx), static_cast<float>(s.y0 + 26), CardDrawing::kCentre);
        // The old and the new pay are joined by a tab to fill <0> and <1>. On this screen
        // form.option holds the new pay; for a paid training it holds the reward.
        const String pay = MyFormBase::format(
            String("月給 <0> → <1>"), String(MyFormBase::formatMoney(String("万"), s.p->fee).text + "\t" +
                                             MyFormBase::formatMoney(String("万"), form.option).text));
        g->drawText(pay, static_cast<float>(cx),
                    static_cast<float>(s.y0 + (MyFormBase::isEnglish() ? 52 : 44)), CardDrawing::kCentre);
    }
}

// Draws the outcome of a training from step 43 of state 1 onward and through state 2.
void paintResultWord(const Scene& s) {
    SubForm& form = s.form;
    Graphics* g = s.g;
    if (form.mode != kModeTraining || s.t == nullptr) return;
    if (!(form.state == 2 || (form.state == 1 && form.animStep > 42))) return;
    const int cx = ((s.R - 10) - (s.L + 65)) / 2 + (s.L + 65);
    // The word slides up into a strip 12 high starting at y0 + 50. At step 46 it lies at y0 + 62,
    // just below the strip; at step 52 it is half in; from step 58 it rests at y0 + 50, where
    // state 2 draws it, so the change of state causes no jump.
    const int y = form.state == 2 ? s.y0 + 50 : s.y0 + 62 - std::min(form.animStep - 46, 12);
    g->setClip(0, static_cast<float>(s.y0 + 50), 240, 12);
    // The order decides the word: pay comes before great success, and failure is considered after
    // both.
    if (s.t->cost < 0) {
        CardDrawing::text(
            g, MyFormBase::format(String("報酬 <0>"), MyFormBase::formatMoney(String("万円"), form.option)),
            cx, y, CardDrawing::kValue, CardDrawing::kCentre);
    } else if (form.flag2) {
        CardDrawing::text(g, String("大成功!!"), cx, y, CardDrawing::kBlue, CardDrawing::kCentre);
    } else if (form.counter < 1 && s.t->value3 < 1) {
        CardDrawing::text(g, String("失敗…"), cx, y, CardDrawing::kValue, CardDrawing::kCentre);
    } else {
        CardDrawing::text(g, String("完了"), cx, y, CardDrawing::kValue, CardDrawing::kCentre);
    }
    // The clip has to go before paintSkillGrid runs, since the grid lies outside this strip.
    g->clearClip();
}

// Six cells in two rows of three. While choosing they show the value and an arrow for the
// training's effect, in state 1 just the names, and in state 2 the gains followed by the new
// values.
void paintSkillGrid(const Scene& s) {
    SubForm& form = s.form;
    AppData* app = s.app;
    Graphics* g = s.g;
    const bool english = MyFormBase::isEnglish();
    const int e = english ? 4 : 0;
    // A level-up starts at cell 3 and so draws the lower row alone.
    const int firstCell = form.mode == kModeTraining ? 0 : 3;
    for (int i = firstCell; i < kSkillCells; ++i) {
        // Cells stand for every second skill slot: cell 4 is slot 8, in the middle column of the
        // lower row. The gains in values2 use the slot number, while a training's effects use the
        // cell number.
        const int k = 2 * i;
        const int y = s.outerBottom - 33 + 16 * (i / 3);
        const std::vector<int> span = app->getColumnSpan(s.L + 2, s.R, 5, 3, i % 3);
        const int x1 = span.at(0);
        const int x2 = span.at(1);
        MyFormBase::setEnglishFontSize(g, 10);
        const String name = k < Character::skillNames.length
                                ? *Character::skillNames.slots.at(static_cast<size_t>(k))
                                : String("");
        CardDrawing::text(g, name, x1, y + (english ? 2 : 0), CardDrawing::kCaption);
        MyFormBase::restoreFontSize(g);
        if (form.state == 0) {
            app->drawNumber(g, kSkillDigits, skill(s.p, k), x2 - 10 + e, y + 2, 0, 4);
            const int amount = amountOf(StaffScreens::chosenTraining(form), i);
            if (amount != 0)
                drawSpriteFrame(g, app->comPack, amount > 0 ? kRiseBank : kFallBank, kArrowFrame, x2 - 8 + e,
                                y + 1);
            continue;
        }
        if (form.state != 2) continue;
        const int d = k < static_cast<int>(form.values2.size()) ? form.values2[static_cast<size_t>(k)] : 0;
        // The result begins at animStep 13; until then the cells hold names alone.
        const int step = form.animStep - 13;
        if (step < 0) continue;
        // The gain shows twice, at animStep 13 to 22 and again at 34 to 52. An unchanged value
        // appears at 53, and a changed one starts to rise at 58.
        if (d != 0 && (step <= 9 || (form.animStep >= 34 && form.animStep <= 52)))
            CardDrawing::text(g, String((d > 0 ? "+" : "") + std::to_string(d)), x2 - 10, y,
                              d > 0 ? CardDrawing::kBlue : CardDrawing::kRed, CardDrawing::kRight);
        // The new value is the old skill plus the gain, as the skills still hold the old numbers
        // during this scene. It rises from 12 below within a clip 12 high, which must be popped
        // again or the later cells would be cut to this strip.
        if (d != 0 && step > 44) {
            g->clipRect(0, static_cast<float>(y), 240, 12);
            app->drawNumber(g, d > 0 ? kRisingDigits : kFallBank, skill(s.p, k) + d, x2 - 10 + e,
                            y + 2 + ease(12, 0, 12, step - 44, 0), 0, 4);
            g->popClip();
        } else if (d == 0 && step > 39) {
            app->drawNumber(g, kSkillDigits, skill(s.p, k), x2 - 10 + e, y + 2, 0, 4);
        }
    }
}

} // namespace

// Lays out the window, fills the Scene and runs the painters from back to front. Without a trainee
// nothing is drawn, not even the window.
void StaffScreens::paintTraining(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Character* p = trainee(form);
    if (p == nullptr) return;
    const bool training = form.mode == kModeTraining;
    if (training) {
        // The page is counted from 1: cursor 7 with five rows a page is page 2.
        const String title =
            MyFormBase::format(String("訓練 <0>/<1>"), String(std::to_string(form.cursor / kPageRows + 1) +
                                                              "\t" + std::to_string(form.tabCount)));
        form.drawWindow(g, 218, 158, title, 8, 8, 37, 80, form.state == 0 && form.tabCount >= 2 ? 7 : 4);
    } else {
        form.drawWindow(g, 218, 142, String("レベルアップ"), 8, 8, 21, 80, 4);
    }
    const std::vector<int>& w = form.windowRect;
    const int L = w.at(7);
    const int T = w.at(4);
    Scene s{form,
            g,
            app,
            p,
            training ? chosenTraining(form) : nullptr,
            L,
            T,
            w.at(5),
            T + 10,
            w.at(1),
            w.at(2),
            L + 34,
            T + 79,
            app->getTeamColour(0)};
    drawSpriteFrame(g, app->roomPack, kBackdropBank, 0, L + 10, T + 10);
    int px = 0;
    int py = 0;
    // Must run before the labels below, because it sets the px and py they are placed by.
    paintPerson(s, px, py);
    paintStamina(s);
    // The aura label accompanies the first 30 steps for a person with no aura active.
    if (form.state == 1 && p->activeAuraKind == 0 && form.animStep < 30)
        app->drawPopupLabel(g, px, py - 35, kAuraLabel, form.animStep);
    if (form.state == 2 && form.flag2) app->drawPopupLabel(g, px, py - 35, kGreatLabel, form.animStep);
    if (training && form.state == 0) paintTrainingList(s);
    if (form.state != 0) paintStatus(s);
    paintResultWord(s);
    paintSkillGrid(s);
    if (form.state == 2) {
        if (app->isCurrentForm(&form)) GameView::addScreenButton(kScreenButton);
        // The marker blinks in spans of 12 steps. At step 70 the quotient is 1 and it is hidden;
        // it first appears for steps 80 to 91, then hides for 12.
        if (form.animStep > 69 && ((form.animStep - 56) / 12) % 2 == 0)
            drawSpriteFrame(g, app->comPack, kNextBank, 2, s.outerRight - 12, s.outerBottom - 8);
    }
}
