// The results of an improvement and of a race's level-ups: a part improved
// (70), a car body improved (71) and the levels gained in a race (72, one
// result after the other). One timeline of 76 frames: the flash at 24, the
// changes, the new values rising in at 64, then the closing line; select or
// a touch dismisses the result.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Easing.h"
#include "core/NumArray.h"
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

// The slot of the stage picture (picture 2) in resourceManagers.
constexpr int kResultPicture = 2;
// The three modes must stay consecutive, since paintLevelResult picks the title with mode -
// kModePart: 70 gives 0, 71 gives 1 and 72 gives 2.
constexpr int kModePart = 70;
constexpr int kModeBody = 71;
constexpr int kModeLevels = 72;
// Updates up to step 75 return before the keys are read, so a result can be dismissed from step 76
// on.
constexpr int kDismissable = 75;
// paintRows counts its own time from this step, and the sound of the part and body results plays
// on it.
constexpr int kFlashStep = 24;
constexpr int kBannerStep = 40;
// This is 40 steps after the flash, the moment paintRows starts showing the final values (t of
// 40), so the cheer and the values belong together.
constexpr int kCheerStep = 64;
constexpr int kFlashSound = 7;
constexpr int kScreenButton = 4;
// Common banks: the next marker, the part icons, the level-up banner; the
// room's flash.
constexpr int kNextBank = 4;
constexpr int kIconBank = 8;
constexpr int kBannerBank = 56;
constexpr int kFlashBank = 32;
// Banks of the stage picture.
constexpr int kBackdropBank = 0;
constexpr int kStageBank = 1;
constexpr int kPedestalBank = 3;
constexpr int kWaitPose = 14;
constexpr int kCheerPose = 10;

// What one result is about: a car body or a part, its rows and the colour
// the body is shown in.
struct Subject {
    // subjectOf fills one of the two pointers. Readers test body first and otherwise take part as
    // set, so both must not be filled at once.
    CarData* body = nullptr;
    PartsData* part = nullptr;
    int colour = 0;
    // A row holds the parameter number, the value before and the value after, in that order.
    std::vector<std::vector<int>> rows;
};

// A table of another type, or none, gives no rows, and null rows are dropped, so painting needs no
// checks of its own.
std::vector<std::vector<int>> rowsOf(Object* table) {
    std::vector<std::vector<int>> rows;
    if (auto* ary = dynamic_cast<Ary<NumArray<int>>*>(table))
        for (NumArray<int>* row : ary->data)
            if (row != nullptr) rows.push_back(row->values);
    return rows;
}

// The subject of the result on screen; false when the level-up list is
// empty.
bool subjectOf(SubForm& form, Subject& s) {
    AppData* app = form.appData;
    if (form.mode == kModeLevels) {
        // The two lists run in parallel: the head of objects says what levelled up, and the head
        // of objects2 holds its rows.
        if (form.objects.size() == 0 || form.objects2.size() == 0) return false;
        auto* entry = dynamic_cast<NumArray<int>*>(form.objects.elementAt(0));
        if (entry == nullptr) return false;
        const std::vector<int>& e = entry->values;
        // An entry holds the kind (0 for a car body, else a part), the index in that table and the
        // colour. For example 0, 5, 2 is car body 5 in colour 2.
        if (BaseData::valueAt(e, 0) == 0) {
            s.body = app->carBodies.get(BaseData::valueAt(e, 1));
        } else {
            s.part = app->parts.get(BaseData::valueAt(e, 1));
        }
        s.colour = BaseData::valueAt(e, 2);
        s.rows = rowsOf(form.objects2.elementAt(0));
        return true;
    }
    if (form.mode == kModeBody) {
        s.body = app->carBodies.get(form.targetIndex2);
        s.colour = app->getTeamColour(0);
    } else {
        s.part = app->parts.get(form.targetIndex2);
    }
    s.rows = form.rows;
    return true;
}

// The closing line of the result.
String closingLine(SubForm& form, const Subject& s) {
    if (form.mode == kModePart) {
        int bonus = 0;
        // Levels count from 1 and the bonus table from 0, so level 3 reads entry 2. Level 0 or a
        // level past the table leaves the sum at 0 and gives the plainer wording.
        const int level = s.part->upgradeLevel - 1;
        if (level >= 0 && static_cast<size_t>(level) < s.part->upgradeBonus.size())
            for (int v : s.part->upgradeBonus[static_cast<size_t>(level)])
                bonus += v;
        return String(bonus >= 1 ? "性能が大きく向上しました!!" : "性能が向上しました!!");
    }
    if (form.mode == kModeBody) {
        // targetIndex3 is a position in the list of upgradable parameters, not a parameter number,
        // so it is translated before the name is looked up.
        const int p = BaseData::valueAt(CarData::upgradableParams.values, form.targetIndex3);
        const String name = MyFormBase::localize(*CarData::paramShortNames.slots.at(static_cast<size_t>(p)));
        // The stronger wording depends on lastUpgradeExtra, which therefore has to survive until
        // updateLevelResult dismisses the result.
        return MyFormBase::format(
            String(s.body->lastUpgradeExtra >= 1 ? "<0>が大きく向上しました!!" : "<0>が向上しました!!"),
            name);
    }
    // The maximum is tested first, so a level-up that reaches it shows this line in place of the
    // level-up line.
    const bool atMaximum =
        s.body != nullptr ? s.body->expLevel >= s.body->maxExpLevel : s.part->expLevel >= s.part->maxExpLevel;
    if (atMaximum) return String("最大レベルに達しました!!");
    const String name = MyFormBase::localize(s.body != nullptr ? s.body->getName() : s.part->getName());
    return MyFormBase::format(String("<0> がﾚﾍﾞﾙｱｯﾌﾟ!!"), name);
}

// For level-ups targetIndex is already the person; for the improvements it is a group, whose
// leader is shown.
int personOf(SubForm& form) {
    if (form.mode == kModeLevels) return form.targetIndex;
    return form.appData->groups.get(form.targetIndex)->getLeaderId();
}

// The columns of the rows: two for a car body; for a part three, two for
// four rows, fewer for fewer.
int columnsOf(const Subject& s) {
    const int n = static_cast<int>(s.rows.size());
    if (s.body != nullptr) return 2;
    // The lower bound of 1 keeps the divisor in paintRows above zero. Four part rows make two
    // lines of two, while five give three columns.
    return n == 4 ? 2 : std::max(std::min(n, 3), 1);
}

void paintRows(SubForm& form, Graphics* g, const Subject& s, int left, int top, int right) {
    AppData* app = form.appData;
    const int n = static_cast<int>(s.rows.size());
    const int c = columnsOf(s);
    const int y0 = s.part != nullptr && n <= 3 ? top + 96 : top + 90;
    // Negative before the flash; 0 at step 24 and 40 at step 64.
    const int t = form.animStep - kFlashStep;
    for (int k = 0; k < n; ++k) {
        const std::vector<int>& row = s.rows[static_cast<size_t>(k)];
        int line = k / c;
        // Five rows: two on the first line and three on the second.
        if (n == 5 && k == c - 1) line = 1;
        const int y = y0 + 17 * line;
        const std::vector<int> span = s.body != nullptr
                                          ? app->getColumnSpan(left + 30, right - 30, 10, c, k % c)
                                          : app->getColumnSpan(left + 7, right - 7, 5, c, k % c);
        const int p = BaseData::valueAt(row, 0);
        const StringArray& names = s.body != nullptr ? CarData::paramShortNames : PartsData::PARAM_NAMES;
        if (p >= 0 && p < names.length)
            CardDrawing::text(g, *names.slots.at(static_cast<size_t>(p)), span[0], y, CardDrawing::kCaption);
        // Until the flash a row shows its caption alone, so the outcome is not given away.
        if (form.animStep < kFlashStep) continue;
        const int after = BaseData::valueAt(row, 2);
        const int d = after - BaseData::valueAt(row, 1);
        const String value(std::to_string(after));
        // An unchanged value has no difference to show and appears at step 64 without a colour.
        if (d == 0) {
            if (t >= 40) CardDrawing::text(g, value, span[1], y, CardDrawing::kValue, CardDrawing::kRight);
            continue;
        }
        const int colour = d > 0 ? CardDrawing::kBlue : CardDrawing::kRed;
        // The difference shows at steps 24 to 33, disappears, and returns from 45 to 63. A plus
        // sign is added by hand because to_string writes just the minus: 12 to 15 gives +3, 15 to
        // 12 gives -3.
        if (t < 10 || (form.animStep >= 45 && form.animStep <= 63))
            CardDrawing::text(g, String((d > 0 ? "+" : "") + std::to_string(d)), span[1], y, colour,
                              CardDrawing::kRight);
        if (t >= 41) {
            // The new value starts below its place and moves up into it. The clip, one text line
            // of 12 pixels, hides what is still below, and it must be popped before the next row
            // is drawn.
            g->clipRect(0, static_cast<float>(y), 240, 12);
            CardDrawing::text(g, value, span[1], y + ease(12, 0, 12, t - 40, 0), colour, CardDrawing::kRight);
            g->popClip();
        }
    }
}

} // namespace

int CarScreens::updateLevelResult(SubForm& form) {
    // A level-up list without entries has nothing to show.
    if (form.mode == kModeLevels && form.objects.size() == 0) return form.close();
    form.animStep += 1;
    if (form.animStep <= kDismissable) {
        // The comparison is for equality, so the sound plays once per result: with the banner at
        // step 40 for level-ups, with the flash at 24 otherwise.
        if (form.animStep == (form.mode == kModeLevels ? kBannerStep : kFlashStep))
            form.appData->playSe(kFlashSound);
        return 1;
    }
    // State 1 makes paintLevelResult add the closing line and the next marker. The step goes on
    // counting meanwhile, which keeps the cheer moving.
    form.state = 1;
    if (Seb* next = spriteBank(form.appData->comPack, kNextBank)) next->nextFrame();
    if (!form.canvas->isKeyPressed(KeyState::kSelect)) return 1;
    AppData* app = form.appData;
    // Cleared on dismissal and not earlier, because closingLine reads it at every paint of the
    // finished result.
    if (form.mode == kModeBody) app->carBodies.get(form.targetIndex2)->lastUpgradeExtra = 0;
    if (form.mode != kModeLevels) return form.close();
    // The experience points are reset here, while the entry is still at the head of the list;
    // after the removal below subjectOf would return the next one.
    Subject s;
    if (subjectOf(form, s)) {
        if (s.body != nullptr) {
            s.body->expPoints = 0;
        } else {
            s.part->expPoints = 0;
        }
    }
    // Both heads go together, or the next subject would be shown with the rows of this one.
    form.objects.removeElementAt(0);
    form.objects2.removeElementAt(0);
    // The next result replays the whole timeline: its first update brings the step to 1.
    form.state = 0;
    form.animStep = 0;
    return form.objects.size() == 0 ? form.close() : 1;
}

void CarScreens::paintLevelResult(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    if (!app->isCurrentForm(&form)) return;
    Subject s;
    if (!subjectOf(form, s)) return;
    const char* titles[] = {"パーツの改良結果", "車種の改良結果", "レベルアップ"};
    form.drawWindow(g, 203, 186, String(titles[form.mode - kModePart]), 8, 24, 21, 0, 4);
    // Entries 4 to 7 of windowRect serve as the inner top, right, bottom and left, entry 2 as the
    // outer bottom. They are read after drawWindow has been called for this window.
    const int top = form.windowRect.at(4);
    const int right = form.windowRect.at(5);
    const int bottom = form.windowRect.at(6);
    const int left = form.windowRect.at(7);
    const int outerBottom = form.windowRect.at(2);
    const int step = form.animStep;

    const String name = s.body != nullptr ? s.body->getName() : s.part->getName();
    CardDrawing::text(g, name, 120, top - 16, CardDrawing::kValue, CardDrawing::kCentre);
    ResourceManager* picture = form.resourceManagers.get(kResultPicture);
    // The picture is painted from back to front: backdrop, stage, subject, figure, banner, flash
    // and then the texts, so this order decides what covers what.
    drawSpriteFrame(g, picture, kBackdropBank, 0, left + 4, top + 4);
    CardDrawing::drawCurrent(g, picture, kStageBank, 120, top + 44);
    if (s.part != nullptr) {
        CardDrawing::drawCurrent(g, picture, kPedestalBank, 120, top + 68);
        if (PartsTypeData* type = s.part->getPartsType())
            CardDrawing::drawAt(g, app->comPack, kIconBank, type->icon, 112, top + 55 + type->imageSize / 2,
                                1);
    } else {
        app->drawCar(g, 120, top + 68, s.body, 4, s.colour, -1, 0);
    }

    const int colour = app->getTeamColour(0);
    const int person = personOf(form);
    if (step < kCheerStep) {
        // The waiting figure alternates between frames 6 and 7. If the pose had 4 ticks per frame,
        // steps 0 to 3 would show 6, steps 4 to 7 would show 7, and step 8 would show 6 again.
        const int frame = 6 + (step / CardDrawing::ticksPerFrame(kWaitPose)) % 2;
        app->drawFigureLayer(g, 133, top + 73, kWaitPose, frame, person, 0, colour);
    } else {
        // The cheer is timed from its own start, so it opens on frame 0 whatever the step count is
        // by then.
        const int frame = step == kCheerStep ? 0 : app->getAnimFrame(kCheerPose, step - kCheerStep);
        app->drawFigureLayer(g, 133, top + 73, kCheerPose, frame, person, 0, colour);
    }
    // The banner climbs 25 pixels in 10 steps, from top + 53 to top + 28, starting together with
    // the level-up sound.
    if (form.mode == kModeLevels && step >= kBannerStep)
        CardDrawing::drawAt(g, app->comPack, kBannerBank, 0, 120,
                            top + 53 - ease(0, 25, 10, step - kBannerStep, 90));
    if (step >= kFlashStep) {
        // Two steps per flash frame: steps 24 and 25 show frame 0, 26 and 27 frame 1. Past the
        // bank's last frame nothing is drawn, which ends the flash.
        const int frame = (step - kFlashStep) / 2;
        if (frame < spriteFrameCount(app->roomPack, kFlashBank))
            drawSpriteFrame(g, app->roomPack, kFlashBank, frame, 120, top + 61);
    }
    paintRows(form, g, s, left, top, right);
    if (form.state == 1) {
        CardDrawing::text(g, closingLine(form, s), 120, bottom + 4, CardDrawing::kValue,
                          CardDrawing::kCentre);
        CardDrawing::drawCurrent(g, app->comPack, kNextBank, right - 5, outerBottom - 5);
    }
    GameView::addScreenButton(kScreenButton);
}
