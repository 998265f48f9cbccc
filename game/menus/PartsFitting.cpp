// Parts fitting (67): one row per part slot of a garage car, then the row
// of the group that does the work and the fit row. Select on an empty slot
// offers the owned parts that may go there (the parts choice 32), on a
// fitted slot asks to take the part off (at once, free of charge); the fit
// row checks the money and the group and, once confirmed, pays, writes the
// chosen parts into the car's slots and sets the group to work on them.
#include <algorithm>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeMessage = 1;
constexpr int kModePartsChoice = 32;
constexpr int kModeGroupPicker = 50;
constexpr int kPayAndFit = 100;
constexpr int kRemove = 101;
constexpr int kBackedOut = -99;
constexpr int kFirstChoice = 229;
constexpr int kFittingStarted = 170;
constexpr int kTechSkill = 8;
constexpr int kExpense = 1;
constexpr int kDevelopment = 4;
constexpr int kHighlightFrames = 5;

Car* carOf(SubForm& form) {
    return PartScreens::garageCar(form);
}

int slotCount(SubForm& form) {
    return static_cast<int>(form.rows.size());
}

int& partOf(SubForm& form, int row) {
    return form.rows.at(static_cast<size_t>(row)).at(0);
}

bool isOpen(SubForm& form, int row) {
    return form.rows.at(static_cast<size_t>(row)).at(1) == 1;
}

// A group that can take the work: it has people and is not at work.
bool canWork(Group* group) {
    return group != nullptr && group->getMemberCount() > 0 && !group->isBusy();
}

struct Plan {
    int count = 0;
    long long total = 0;
};

// The open rows with a part chosen and what their parts cost.
Plan planOf(SubForm& form) {
    Plan plan;
    for (int i = 0; i < slotCount(form); ++i) {
        if (!isOpen(form, i) || partOf(form, i) == -1) continue;
        plan.count += 1;
        plan.total += form.appData->parts.get(partOf(form, i))->price;
    }
    return plan;
}

// The owned parts, in table order, that slot k may receive: none chosen or
// fitted in another slot, none of an exclusive type another slot holds;
// -1 (no part) first when the slot has a choice.
std::vector<int> candidatesFor(SubForm& form, int k) {
    AppData* app = form.appData;
    std::vector<int> out;
    if (partOf(form, k) != -1) out.push_back(-1);
    for (int p = 0; p < app->parts.length; ++p) {
        PartsData* part = app->parts.get(p);
        if (part == nullptr || part->state != PartsData::STATE_OWNED) continue;
        bool taken = false;
        for (int j = 0; j < slotCount(form) && !taken; ++j) {
            const int other = partOf(form, j);
            if (j == k || other == -1) continue;
            taken = other == p || (part->isTypeFlag2() && app->parts.get(other)->typeId == part->typeId);
        }
        if (!taken) out.push_back(p);
    }
    return out;
}

int askRemoval(SubForm& form) {
    PartsData* part = form.appData->parts.get(partOf(form, form.cursor));
    SubForm* box =
        SubForm::createConfirm(MyFormBase::format(String("<co=3c64c8><0></co>を\nマシンから取り外します"),
                                                  MyFormBase::localize(part->getName())),
                               SubForm::yesNoButtons);
    box->exitCode = kRemove;
    return form.openChild(box);
}

int fit(SubForm& form) {
    AppData* app = form.appData;
    Car* car = carOf(form);
    long long total = 0;
    for (int i = 0; i < slotCount(form); ++i) {
        if (!isOpen(form, i) || partOf(form, i) == -1) continue;
        PartsData* part = app->parts.get(partOf(form, i));
        car->parts.at(static_cast<size_t>(i)) = {partOf(form, i), part->upgradeLevel, part->expLevel, 0, 0};
        total += part->price;
    }
    const int amount = static_cast<int>(std::min<long long>(total, 0x7fffffff));
    app->addLedger(kExpense, kDevelopment, amount);
    app->spendMoney(amount);
    app->gameRecord->ints.at(GameInt::EVENT_STAMP) = app->groups.get(form.subIndex)->getLeaderId();
    app->runEvent(kFittingStarted, MyFormBase::localize(car->name), nullptr);
    app->startPartSetup(form.targetIndex, form.subIndex);
    app->gameRecord->ints.at(GameInt::MENU_VALUE45) = form.subIndex;
    return form.close(0);
}

void remove(SubForm& form) {
    carOf(form)->parts.at(static_cast<size_t>(form.cursor)) = {-1, 0, 0, 0, 0};
    form.rows.at(static_cast<size_t>(form.cursor)) = {-1, 1};
    form.tabScrollTops = {form.cursor, 1};
}

// A closed child: 0 when the screen closed, else 1.
int takeChild(SubForm& form) {
    auto* child = dynamic_cast<SubForm*>(form.childForm);
    const int childMode = child != nullptr ? child->mode : -1;
    const int purpose = child != nullptr ? child->exitCode : -1;
    const int answer = form.takeChildResult();
    if (childMode == kModeGroupPicker) {
        if (answer != -1) {
            form.subIndex = answer;
            form.cursor += 1;
        }
    } else if (childMode == kModePartsChoice) {
        if (answer != kBackedOut) {
            partOf(form, form.cursor) = answer;
            if (answer != -1 && !form.appData->isEventDone(kFirstChoice))
                form.appData->runEvent(kFirstChoice, String(""), nullptr);
        }
    } else if (childMode == kModeMessage && answer == 0) {
        if (purpose == kPayAndFit) {
            fit(form);
            return 0;
        }
        if (purpose == kRemove) remove(form);
    }
    return 1;
}

int selectSlot(SubForm& form) {
    if (!isOpen(form, form.cursor)) return askRemoval(form);
    std::vector<int> candidates = candidatesFor(form, form.cursor);
    if (candidates.empty())
        return form.openForm(SubForm::createMessageBox(String("組み込み可能な\nﾊﾟｰﾂがありません")));
    form.tabScrollTops.clear();
    auto* choice = new SubForm(kModePartsChoice);
    choice->values = candidates;
    choice->targetIndex = partOf(form, form.cursor);
    return form.openChild(choice);
}

int selectFit(SubForm& form) {
    const Plan plan = planOf(form);
    if (plan.total > 0 && form.appData->gameRecord->longs.at(AppData::MONEY) < plan.total)
        return form.openForm(SubForm::createMessageBox(String("お金が足りません")));
    if (plan.count == 0) return 1;
    if (form.subIndex == -1)
        return form.openForm(SubForm::createMessageBox(String("開発するグループが\n設定されていません")));
    SubForm* box =
        SubForm::createConfirm(MyFormBase::format(String("<0>支払い\nパーツを組み込みます"),
                                                  MyFormBase::formatMoney(String("万円"), plan.total)),
                               SubForm::yesNoButtons);
    box->exitCode = kPayAndFit;
    return form.openChild(box);
}

} // namespace

void PartScreens::setUpFitting(SubForm& form) {
    AppData* app = form.appData;
    Car* car = carOf(form);
    form.rows.clear();
    for (const std::vector<int>& slot : car->parts) {
        const int part = BaseData::valueAt(slot, 0);
        form.rows.push_back(part == -1 ? std::vector<int>{-1, 1} : std::vector<int>{part, 0});
    }
    // The group of the last fitting, unless another free group is more
    // skilled; earlier groups win ties.
    int proposed = app->gameRecord->ints.at(GameInt::MENU_VALUE45);
    if (proposed < -1 || proposed >= app->groups.length ||
        (proposed != -1 && !canWork(app->groups.get(proposed))))
        proposed = -1;
    for (int g = 0; g < app->groups.length; ++g) {
        Group* group = app->groups.get(g);
        if (!canWork(group)) continue;
        if (proposed == -1 || group->getSkill(kTechSkill) > app->groups.get(proposed)->getSkill(kTechSkill))
            proposed = g;
    }
    form.subIndex = proposed;
}

int PartScreens::updateFitting(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr && takeChild(form) == 0) return 1;
    const int n = slotCount(form);
    const int rowsShown = n + 2;
    if (form.canvas->isKeyRepeat(KeyState::kUp)) {
        form.cursor = (form.cursor - 1 + rowsShown) % rowsShown;
    } else if (form.canvas->isKeyRepeat(KeyState::kDown)) {
        form.cursor = (form.cursor + 1) % rowsShown;
    }
    if (!form.tabScrollTops.empty() && ++form.tabScrollTops.at(1) > kHighlightFrames)
        form.tabScrollTops.clear();

    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (form.cursor < n) return selectSlot(form);
        if (form.cursor == n) {
            form.tabScrollTops.clear();
            return form.openChild(new SubForm(kModeGroupPicker));
        }
        return selectFit(form);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_REMOVE)) {
        if (form.cursor < n && !isOpen(form, form.cursor)) return askRemoval(form);
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
