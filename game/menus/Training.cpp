// Driver training (41) and a mechanic's level-up (42): the same three
// phases, choosing (41 only), the growth animation and the result, after
// which the gains are booked. A training is paid when it is chosen; what it
// earns, the stamina it uses and the gains are booked when the player
// acknowledges the result.
#include <algorithm>
#include <vector>

#include "core/Easing.h"
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/TrainingData.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

constexpr int kModeTraining = 41;
constexpr int kPageRows = 5;
constexpr int kSlots = Character::SKILL_COUNT;
constexpr int kTired = 140;
constexpr int kTrainingAura = 0;
constexpr int kNoAura = -1;
constexpr int kDriverLedger = 2;
// One below the largest int, so that adding 1 to a full counter before the min does not overflow.
constexpr int kCountCap = 2147483646;
constexpr int kResultSound = 7;
constexpr int kSoundStep = 13;
constexpr int kGrowthEnd = 57;
constexpr int kAuraSpentStep = 34;
constexpr int kResultStart = 5;
// Without a gain the result starts late: it can be acknowledged after 18 frames, not 65, and step
// 13 with its sound is already behind.
constexpr int kResultStartWithoutGain = 52;
constexpr int kAcknowledgeAfter = 69;
// The aura table's columns: gain, ceiling and income percent.
constexpr int kAuraGain = 0;
constexpr int kAuraCeiling = 1;
constexpr int kAuraIncome = 2;
// The level-up's skills: appeal, tech and analysis.
constexpr int kLevelUpSlots[] = {6, 8, 10};
constexpr int kLevelUpSteps = 4;
constexpr int kTopLevelBeforeLast = 4;

// Hands out a reference, so callers can assign to the slot or count it up in place.
int& gameInt(AppData* app, int slot) {
    return app->gameRecord->ints.at(static_cast<size_t>(slot));
}

// Reads 0 outside the list, so short skill or effect lists need no checks of their own.
int valueOf(const std::vector<int>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : 0;
}

int auraPercent(const Character* p, int column) {
    // The clamp keeps the row within the four levels 0 to 3 that are looked up.
    const int level = std::clamp(p->activeAuraLevel, 0, 3);
    return Character::auraTable[level][column];
}

bool trainingAura(const Character* p) {
    return p->activeAuraKind == kTrainingAura;
}

void spendTrainingAura(Character* p) {
    if (trainingAura(p)) p->activeAuraKind = kNoAura;
}

void repaint(SubForm& form) {
    if (form.formManager != nullptr) form.formManager->repaintAll();
}

int countGains(const std::vector<int>& gains) {
    return static_cast<int>(std::count_if(gains.begin(), gains.end(), [](int d) { return d != 0; }));
}

// The chance in percent of a great success by the trainings since the last.
int greatChance(int sinceLast) {
    // Two trainings since the last give 20 percent, four give 40, and from five on it stays at 50.
    if (sinceLast >= 5) return 50;
    if (sinceLast <= 1) return 0;
    return sinceLast * 10;
}

// The gain of one effect row {amount, limit} on skill slot k of p; raw is
// what it would be without the cap.
int rowGain(Character* p, int k, int amount, int limit, bool aura, int& raw) {
    // Skill slots go in pairs, the value at k and its ceiling at k + 1. The lower of that ceiling
    // and the row's own limit is the cap.
    int cap = std::min(valueOf(p->skills, k + 1), limit);
    if (aura) cap = static_cast<int>(static_cast<long long>(cap) * auraPercent(p, kAuraCeiling) / 100);
    // The random part follows the size of the amount: 3 draws random(2), 8 draws random(4) and 12
    // draws random(3).
    raw = amount < 4   ? amount + AppData::random(2)
          : amount < 9 ? amount + AppData::random(amount / 2)
                       : amount + AppData::random(amount / 4);
    if (aura && raw > 0) raw = raw * auraPercent(p, kAuraGain) / 100 + AppData::random(2);
    // A cap of nothing trains nothing.
    if (cap <= 0) return 0;
    // The share of the cap already reached, in percent. From 100 on nothing is gained, from 75 the
    // gain is halved, and from 50 it is halved on a random draw. A skill of 60 under a cap of 80
    // is at 75, so a raw 5 becomes 2.
    const long long ratio = static_cast<long long>(valueOf(p->skills, k)) * 100 / cap;
    int gain = ratio < 100 ? raw : 0;
    if (ratio >= 75) {
        gain /= 2;
    } else if (ratio >= 50 && AppData::random(2) == 0) {
        gain /= 2;
    }
    return gain;
}

// Works out the whole outcome before the animation begins and keeps it in values2, option and
// counter, from where updateTraining() books it. Both refusals return before anything is paid,
// with state still 0.
void startTraining(SubForm& form, Character* p, TrainingData* t) {
    AppData* app = form.appData;
    // A positive cost is paid by the player, a negative one is income, and 0 is free.
    const int c = t->cost;
    if (c > 0 && app->gameRecord->longs.at(AppData::MONEY) < c) {
        form.openForm(SubForm::createMessageBox(String("お金が足りません")));
        return;
    }
    if (t->strain > p->stamina) {
        // The id is stored before runEvent(), so that it is in place when the event runs.
        gameInt(app, GameInt::EVENT_STAMP) = p->id;
        app->runEvent(kTired, String(""), nullptr);
        return;
    }
    if (c > 0) {
        app->addLedger(1, kDriverLedger, c);
        app->spendMoney(c);
        repaint(form);
    }
    form.state = 1;
    form.animStep = 0;
    const bool ordinary = t->value3 == 0;
    bool greatPossible = false;
    // The paid counter goes up only at the end of this method, so 2 here means that two ordinary
    // paid trainings were counted before this one.
    if (c >= 1 && ordinary)
        greatPossible = AppData::random(100) < greatChance(gameInt(app, GameInt::TRAININGS_SINCE_GREAT)) ||
                        gameInt(app, GameInt::TRAININGS_PAID) == 2;
    if (p->aura != -1) {
        p->useAura(kTrainingAura);
        greatPossible = false;
    }
    // Read after useAura(), which may just have changed the active kind.
    const bool aura = trainingAura(p);
    form.values2.assign(kSlots, 0);
    bool great = false;
    // Row u of the effects trains the skill slot that ATTRIBUTE_SLOTS names for it; the shorter of
    // the two lists ends the loop.
    for (size_t u = 0; u < t->effects.size() && u < TrainingData::ATTRIBUTE_SLOTS.values.size(); ++u) {
        const int amount = valueOf(t->effects[u], 0);
        if (amount == 0) continue;
        const int k = TrainingData::ATTRIBUTE_SLOTS.values[u];
        int raw = 0;
        const int gain = rowGain(p, k, amount, valueOf(t->effects[u], 1), aura, raw);
        // Only a gain the cap left whole makes a great success.
        if (greatPossible && gain == raw && gain > 1) great = true;
        form.values2[static_cast<size_t>(k)] = gain;
        if (aura && gain > 0 && amount < gain) form.flag2 = true;
    }
    if (great) {
        // One qualifying row doubles all gains, so this waits until the loop is over: 3, 0 and 1
        // become 6, 0 and 2.
        for (int& d : form.values2)
            if (d > 0) d *= 2;
        gameInt(app, GameInt::TRAININGS_SINCE_GREAT) = 0;
        form.flag2 = true;
    } else {
        gameInt(app, GameInt::TRAININGS_SINCE_GREAT) += 1;
    }
    form.option = 0;
    // Income is fixed now, while the aura still counts, because animate() spends it before the
    // booking. A cost of -200 at 150 percent earns 300.
    if (c < 0)
        form.option =
            aura ? static_cast<int>(static_cast<long long>(-c) * auraPercent(p, kAuraIncome) / 100) : -c;
    form.counter = countGains(form.values2);
    if (c > 0 && ordinary)
        gameInt(app, GameInt::TRAININGS_PAID) =
            std::min(gameInt(app, GameInt::TRAININGS_PAID) + 1, kCountCap);
}

// Handles the list while state is 0. setUpTraining() fills the list to whole pages of five, and
// the page arithmetic here relies on that.
int choose(SubForm& form, Character* p) {
    AppData* app = form.appData;
    const int n = static_cast<int>(form.values.size());
    if (n > 0) {
        const int first = form.cursor / kPageRows * kPageRows;
        const int last = std::min(first + kPageRows, n);
        // Up and down wrap within the page: up from row 5 of 10 gives 4, which lies before the
        // page, so the cursor goes to 9.
        if (form.canvas->isKeyRepeat(KeyState::kUp) && --form.cursor < first) form.cursor = last - 1;
        if (form.canvas->isKeyRepeat(KeyState::kDown) && ++form.cursor >= last) form.cursor = first;
        // Left and right keep the row on the page and wrap over the pages: from 2 with two pages,
        // left gives -3, then 7.
        if (form.canvas->isKeyRepeat(KeyState::kLeft) && (form.cursor -= kPageRows) < 0)
            form.cursor += form.tabCount * kPageRows;
        if (form.canvas->isKeyRepeat(KeyState::kRight) && (form.cursor += kPageRows) >= n)
            form.cursor -= form.tabCount * kPageRows;
        form.cursor = std::clamp(form.cursor, 0, n - 1);
        if (form.canvas->isKeyPressed(KeyState::kSelect)) {
            // A filler row yields null here, so choosing it starts nothing.
            if (TrainingData* t = StaffScreens::chosenTraining(form)) startTraining(form, p, t);
            return 1;
        }
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

// The growth animation and the result; true when the result is to be
// booked now.
bool animate(SubForm& form, Character* p, bool sounds) {
    form.animStep += 1;
    if (form.state == 1) {
        if (form.animStep > kGrowthEnd) {
            form.state = 2;
            form.animStep = form.counter == 0 ? kResultStartWithoutGain : kResultStart;
            // Spending again after step 34 changes nothing, as the kind is already cleared by
            // then.
            spendTrainingAura(p);
        } else if (form.animStep == kAuraSpentStep) {
            spendTrainingAura(p);
        }
        return false;
    }
    if (form.animStep == kSoundStep && sounds) form.appData->playSe(kResultSound);
    return form.animStep > kAcknowledgeAfter && form.canvas->isKeyPressed(KeyState::kSelect);
}

void addGains(Character* p, const std::vector<int>& gains) {
    for (size_t k = 0; k < p->skills.size() && k < gains.size(); ++k)
        p->skills[k] += gains[k];
}

} // namespace

Character* StaffScreens::trainee(SubForm& form) {
    AppData* app = form.appData;
    // Training finds the driver through the group in subIndex; the level-up takes the person set
    // as the form's target. The update methods close the form on null.
    if (form.mode != kModeTraining) return form.target.get();
    if (form.subIndex < 0 || form.subIndex >= app->groups.length) return nullptr;
    const Group* group = app->groups.get(form.subIndex);
    return group != nullptr ? personAt(app, group->getDriverId()) : nullptr;
}

TrainingData* StaffScreens::chosenTraining(SubForm& form) {
    AppData* app = form.appData;
    // valueOf() gives 0 for a cursor outside the list, and 0 is a real training number, so the
    // cursor is tested as well. The -1 of a filler row fails the test on v.
    const int v = valueOf(form.values, form.cursor);
    if (form.cursor < 0 || form.cursor >= static_cast<int>(form.values.size()) || v < 0 ||
        v >= app->trainings.length)
        return nullptr;
    return app->trainings.get(v);
}

void StaffScreens::setUpTraining(SubForm& form) {
    AppData* app = form.appData;
    form.values.clear();
    for (int i = 0; i < app->trainings.length; ++i) {
        const TrainingData* t = app->trainings.get(i);
        if (t != nullptr && t->state == 1) form.values.push_back(i);
    }
    // Seven open trainings become ten entries on two pages. With none the list stays empty and
    // tabCount is 0.
    while (form.values.size() % kPageRows != 0)
        form.values.push_back(-1);
    form.tabCount = static_cast<int>(form.values.size()) / kPageRows;
    form.cursor = 0;
}

int StaffScreens::updateTraining(SubForm& form) {
    AppData* app = form.appData;
    Character* p = trainee(form);
    if (p == nullptr) return form.close();
    if (form.state == 0) return choose(form, p);
    // The training is looked up again from the cursor on each frame, so the cursor must not move
    // between the choice and the booking.
    TrainingData* t = chosenTraining(form);
    if (t == nullptr) return form.close();
    // The sound plays for a gain or for income, so a training that brings neither stays silent.
    if (!animate(form, p, form.counter > 0 || t->cost < 0)) return 1;
    if (t->cost < 0) {
        app->addLedger(0, kDriverLedger, form.option);
        app->addMoney(form.option);
        repaint(form);
    }
    p->stamina = std::max(p->stamina - t->strain, 0);
    addGains(p, form.values2);
    // Going back to state 0 reopens the list and keeps the same result from being booked twice.
    form.state = 0;
    form.animStep = 0;
    form.flag2 = false;
    return 1;
}

int StaffScreens::updateLevelUp(SubForm& form) {
    Character* p = trainee(form);
    if (p == nullptr) return form.close();
    // There is nothing to choose here, so the first frame works out the gains and starts the
    // animation.
    if (form.state == 0) {
        const int level = p->level;
        const int curve = p->value9;
        form.values2.assign(kSlots, 0);
        for (int k : kLevelUpSlots) {
            const int start = valueOf(p->baseSkills, k);
            const int ceiling = valueOf(p->baseSkills, k + 1);
            const int c80 = ceiling * 80 / 100;
            // Levels below 4 aim at 80 percent of the ceiling, 72 of 90, and level 4 aims at the
            // full ceiling.
            const int aim = level == kTopLevelBeforeLast ? ceiling : c80;
            const int before = ease(start, c80, kLevelUpSteps, level - 1, curve);
            const int after = ease(start, aim, kLevelUpSteps, level, curve);
            // The step between the two levels is kept from going below zero before the random part
            // is added.
            form.values2[static_cast<size_t>(k)] = std::max(after - before, 0) + AppData::random(3);
        }
        form.counter = countGains(form.values2);
        // The new fee waits in option until the result is acknowledged. A base fee of 100 and a
        // fee of 250 give 300.
        form.option = p->baseFee / 2 + p->fee;
        form.state = 1;
        form.animStep = 0;
        return 1;
    }
    if (!animate(form, p, true)) return 1;
    addGains(p, form.values2);
    p->fee = form.option;
    // The level goes up only after the growth is shown, because the gains were worked out from the
    // old one.
    p->level += 1;
    return form.close();
}
