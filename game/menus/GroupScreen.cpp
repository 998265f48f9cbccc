// The group screen (43): one group's card with the buttons "training" and
// "repair" (page 0), and its members' rows below (page 1). The training
// screen and the repair order get the group's index in the group table.
#include <algorithm>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Group.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeTraining = 41;
constexpr int kModeMember = 58;
constexpr int kModeHiringList = 60;
constexpr int kModeRepair = 77;
// The option counts from 0: 0 is training and 1 is repair, so pressButton treats anything but
// kTraining as repair and a sideways key swaps them with 1 - option.
constexpr int kTraining = 0;

int message(SubForm& form, const char* text) {
    return form.openForm(SubForm::createMessageBox(String(text)));
}

// Refusals are tested in order and the first that applies is shown. Training needs a driver;
// repair needs a member, a repairable car and an idle group, in that order.
int pressButton(SubForm& form, Group* group) {
    AppData* app = form.appData;
    if (form.option == kTraining) {
        if (group->getDriverId() == -1) return message(form, "訓練するドライバーがいません");
        auto* training = new SubForm(kModeTraining);
        training->subIndex = form.subIndex;
        return form.openChild(training);
    }
    if (group->getMemberCount() == 0) return message(form, "所属している人がいません");
    if (app->countRepairableCars() == 0) return message(form, "修理可能な車がありません");
    if (group->isBusy()) return message(form, "他の作業を行っています");
    auto* repair = new SubForm(kModeRepair);
    repair->targetIndex = form.subIndex;
    return form.openChild(repair);
}

// Cursor 0 is the card, so the rows start at cursor 1: cursor 2 reads values[1]. A cursor outside
// the rows does nothing.
int pressRow(SubForm& form) {
    const int row = form.cursor - 1;
    if (row < 0 || row >= static_cast<int>(form.values.size())) return 1;
    const int v = form.values[static_cast<size_t>(row)];
    // A negative value is a row without a person. -1 asks the hiring list for drivers (1), any
    // other for mechanics (2), and targetIndex3 limits it to one hire.
    if (v < 0) {
        auto* list = new SubForm(kModeHiringList);
        list->subIndex = form.subIndex;
        list->targetIndex = v == -1 ? 1 : 2;
        list->targetIndex3 = 1;
        return form.openChild(list);
    }
    auto* page = new SubForm(kModeMember);
    // The page must not receive the empty rows, so its tab is found in the filtered list: with
    // values {-1, 7, 9} and cursor 3, v is 9 and the tab is 1.
    for (int value : form.values)
        if (value >= 0) page->values.push_back(value);
    page->tab =
        static_cast<int>(std::find(page->values.begin(), page->values.end(), v) - page->values.begin());
    form.openForm(page);
    return form.close();
}

} // namespace

void StaffScreens::setUpGroup(SubForm& form) {
    form.values = groupRows(form.appData, form.subIndex);
    form.values2 = {0, 3, 4};
}

int StaffScreens::updateGroup(SubForm& form) {
    AppData* app = form.appData;
    // The group is looked up again on each update, and the screen closes when the index has no
    // group behind it.
    Group* group =
        form.subIndex >= 0 && form.subIndex < app->groups.length ? app->groups.get(form.subIndex) : nullptr;
    if (group == nullptr) return form.close();
    if (form.childForm != nullptr) {
        auto* child = dynamic_cast<SubForm*>(form.childForm);
        const int childMode = child != nullptr ? child->mode : -1;
        const int result = form.takeChildResult();
        if (childMode == kModeTraining || childMode == kModeRepair) {
            if (result == 0) return form.close(0);
        } else {
            // A hire may have changed the rows, so they are rebuilt. The cursor's limit is the row
            // count itself, because position 0 is the card.
            form.values = groupRows(app, form.subIndex);
            form.cursor = std::min(form.cursor, static_cast<int>(form.values.size()));
        }
    }
    const int rows = static_cast<int>(form.values.size()) + 1;
    const int before = form.cursor;
    // Adding rows before the remainder keeps the result from going negative: with 4 positions, up
    // from 0 gives 3.
    if (form.canvas->isKeyRepeat(KeyState::kUp)) form.cursor = (form.cursor - 1 + rows) % rows;
    if (form.canvas->isKeyRepeat(KeyState::kDown)) form.cursor = (form.cursor + 1) % rows;
    // scrollTop serves as the page number here: 0 for the card, 1 for the rows.
    if (form.cursor != before) form.scrollTop = form.cursor != 0 ? 1 : 0;
    if (form.scrollTop == 1) {
        form.tab = form.pageAcross(form.tab, static_cast<int>(form.values2.size()));
        if (form.canvas->isKeyPressed(KeyState::kSelect)) return pressRow(form);
    } else {
        if (form.canvas->isKeyRepeat(KeyState::kLeft) || form.canvas->isKeyRepeat(KeyState::kRight))
            form.option = 1 - form.option;
        if (form.canvas->isKeyPressed(KeyState::kSelect)) return pressButton(form, group);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
