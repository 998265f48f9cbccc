// The practice run (65): before the race the driver takes the car out and
// its three setting values are rolled from the driver's pedal, shift and
// steering and the car's driving assist, then graded 0 (bad) to 3. The
// values count up over four phases; a held aura may be spent to roll again
// with a bonus. Confirming keeps the best values, plans the racer's run
// and closes with the estimated lap time.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kAssist = 9;
constexpr int kSkillSlots[3] = {0, 2, 4};
constexpr int kTiredStamina = 60;
constexpr int kAuraSetting = 4;
constexpr int kAuraBonusColumn = 6;
constexpr int kEventFirstPractice = 208;
constexpr int kRollsWithAura = 100;
constexpr int kConfirmFrom = 20;
// The shares of the aura bonus by the aura's level.
constexpr int kShares[4][3] = {{100, 55, 25}, {100, 60, 30}, {100, 65, 35}, {100, 70, 40}};

int& gameInt(AppData* app, int slot) {
    return app->gameRecord->ints.at(static_cast<size_t>(slot));
}

Character* driverOf(SubForm& form) {
    AppData* app = form.appData;
    if (form.car == nullptr) return nullptr;
    const int id = form.car->driver;
    return id >= 0 && id < app->characters.length ? app->characters.get(id) : nullptr;
}

// The roll ranges of the three values: half the skill, every point above
// 30 counting half and above 60 a quarter, from (assist + 80) to 120 per
// cent of it, widened by the bonus.
std::vector<std::vector<int>> ranges(const Character& driver, int assist, int bonus, bool tired) {
    std::vector<std::vector<int>> out;
    for (int slot : kSkillSlots) {
        int v = driver.getSkill(slot) / 2;
        if (v > 30) {
            const int h = (v - 30) >> 1;
            v = h + 30;
            if (v > 60) v = ((h - 30) >> 1) + 60;
        }
        int low = v * (assist + 80) / 100;
        int high = v * 120 / 100;
        if (tired) high = high * 110 / 100;
        if (high <= low) low = high - 1;
        out.push_back({low + bonus, high + bonus});
    }
    return out;
}

// One roll of the three values; the grade from the mean of their places
// in their ranges, a bad one counted in the streak.
void roll(SubForm& form) {
    int score = 0;
    form.values.assign(3, 0);
    for (size_t i = 0; i < 3; ++i) {
        const int low = form.rows[i][0];
        const int high = form.rows[i][1];
        form.values[i] = low + AppData::random(high - low);
        score += high > low ? (form.values[i] - low) * 100 / (high - low) : 0;
    }
    score /= 3;
    int& streak = gameInt(form.appData, GameInt::BAD_ROLL_STREAK);
    if (score < 30) {
        form.state = 0;
        streak += 1;
        return;
    }
    form.state = score < 65 ? 1 : score < 95 ? 2 : 3;
    streak = 0;
}

// The car's settings from the values, the racer's top speed from them and
// the lap they are estimated to give.
void applySetting(SubForm& form) {
    AppData* app = form.appData;
    Car* car = form.car->car;
    for (size_t i = 0; i < 3; ++i)
        car->bonus.at(i) = form.values[i] + (i < form.values3.size() ? form.values3[i] : 0);
    form.car->topSpeed = form.car->getTopSpeed(false);
    CircuitData* circuit = raceparts::circuitAt(app, form.targetIndex);
    EntryData* entry = raceparts::entryAt(app, gameInt(app, GameInt::RACE_ENTRY_INDEX));
    form.result = circuit != nullptr && entry != nullptr ? circuit->estimateLapTime(entry, 0, car, true) : -1;
    form.tabScrollTops.assign(3, 0);
}

bool auraOffered(const SubForm& form, const Character* driver) {
    return driver != nullptr && driver->aura != -1 && (form.tab < 3 || (form.tab == 3 && form.animStep < 10));
}

void useAura(SubForm& form, Character& driver) {
    form.tab = 0;
    form.animStep = 13;
    driver.useAura(kAuraSetting);
    const int level = std::clamp(driver.activeAuraLevel, 0, 3);
    const int bonus = Character::auraTable[level][kAuraBonusColumn];
    form.values3.assign(3, 0);
    std::array<bool, 3> dealt{};
    for (int share : kShares[level]) {
        int slot = AppData::random(3);
        while (dealt[static_cast<size_t>(slot)])
            slot = AppData::random(3);
        dealt[static_cast<size_t>(slot)] = true;
        form.values3[static_cast<size_t>(slot)] = bonus * share / 100;
    }
    form.rows = ranges(driver, form.car->car->getParam(kAssist), form.car->car->getParam(kAssist) / 3, false);
    for (int i = 0; i < kRollsWithAura; ++i)
        roll(form);
    applySetting(form);
}

} // namespace

void RaceScreens::setUpPracticeRun(SubForm& form) {
    AppData* app = form.appData;
    // Opened by the race with {figure index, circuit id, time to beat}.
    if (form.car == nullptr && form.values.size() >= 3) {
        const int figure = form.values[0];
        form.car = figure >= 0 && figure < app->humans.size() ? app->humans.elementAt(figure) : nullptr;
        form.targetIndex = form.values[1];
        form.targetIndex3 = form.values[2];
    }
    form.values.assign(3, 0);
    form.values3.assign(3, 0);
    form.tabScrollTops.assign(3, 0);
    form.tab = 0;
    form.animStep = 0;
    form.targetIndex2 = 40;
    Character* driver = driverOf(form);
    if (driver == nullptr || form.car->car == nullptr || app->gameRecord == nullptr) return;
    const int assist = form.car->car->getParam(kAssist);
    form.rows = ranges(*driver, assist, assist / 2, driver->stamina < kTiredStamina);
    roll(form);
    for (int again = 0; again < kRollsWithAura - 1 && gameInt(app, GameInt::BAD_ROLL_STREAK) >= 2 &&
                        driver->stamina >= kTiredStamina;
         ++again)
        roll(form);
    applySetting(form);
    if (driver->aura != -1) form.option = 1;
    if (!app->isEventDone(kEventFirstPractice))
        app->runEvent(kEventFirstPractice, MyFormBase::localize(driver->name), nullptr);
}

int RaceScreens::updatePracticeRun(SubForm& form) {
    AppData* app = form.appData;
    Character* driver = driverOf(form);
    if (driver == nullptr || form.car->car == nullptr || form.rows.size() < 3 || app->gameRecord == nullptr)
        return form.close(-1);
    form.animStep += 1;
    if (form.tab == 0 && form.animStep > 30) {
        form.tab = 1;
        form.animStep = 0;
    } else if (form.tab >= 1 && form.tab <= 3 && form.animStep > 25) {
        form.tab += 1;
        form.animStep = 0;
    }
    if (driver->activeAuraKind == kAuraSetting && form.tab == 0 && form.animStep == 15) {
        for (size_t i = 0; i < 3; ++i) {
            form.values[i] += form.values3[i];
            form.rows[i][0] += form.values3[i];
            form.rows[i][1] += form.values3[i];
        }
    }
    const bool select = form.canvas->isKeyPressed(KeyState::kSelect);
    const bool auraKey = app->isSoftKeyPressed(SubForm::CAPTION_AURA);
    if (auraOffered(form, driver) && (select || auraKey)) {
        useAura(form, *driver);
        return 1;
    }
    if (form.tab == 4 && form.animStep == kConfirmFrom) driver->activeAuraKind = -1;
    if (form.tab == 4 && form.animStep > kConfirmFrom && (select || auraKey)) {
        for (size_t i = 0; i < 3; ++i) {
            int& best = gameInt(app, GameInt::BEST_SETTING1 + static_cast<int>(i));
            best = std::max(best, form.values[i]);
        }
        form.car->computeCornerSpeeds();
        form.car->setTargetCheckPoint(1);
        return form.close(form.result);
    }
    if (form.tab < 4 && app->isSoftKeyPressed(SubForm::CAPTION_SKIP)) {
        form.tab = 4;
        form.animStep = 0;
    }
    return 1;
}
