// The work-group pickers: for research (46), new car development (47),
// improvements (48) and parts fitting (50) a group with members that is not
// at work; the hiring page's picker (49) takes any group; the driver-group
// picker (51) pages through the groups its opener lists. Each closes with
// the group's index in result, or -1 when backed out of.
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kGroupBusy = 144;

int noMembers(SubForm& form) {
    return form.openForm(SubForm::createMessageBox(String("メンバーがいません")));
}

} // namespace

int CarScreens::updateGroupPicker(SubForm& form) {
    AppData* app = form.appData;
    // A dialog opened for the picker: its first button takes the group.
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) return form.close(form.tab);
    }
    form.tab = form.pageAcross(form.tab, app->groups.length);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        Group* group = app->groups.get(form.tab);
        if (group->getMemberCount() == 0) return noMembers(form);
        if (!group->isBusy()) return form.close(form.tab);
        app->runEvent(kGroupBusy, String(""), nullptr);
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int CarScreens::updateHiringGroupPicker(SubForm& form) {
    form.tab = form.pageAcross(form.tab, form.appData->groups.length);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) return form.close(form.tab);
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int CarScreens::updateDriverGroupPicker(SubForm& form) {
    AppData* app = form.appData;
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, n);
    if (n > 0 && form.canvas->isKeyPressed(KeyState::kSelect)) {
        const int index = form.values.at(static_cast<size_t>(form.tab));
        if (app->groups.get(index)->getMemberCount() == 0) return noMembers(form);
        return form.close(index);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
