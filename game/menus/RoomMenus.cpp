// What the room menu, its sub-menus and the race-day menu do with the
// entry chosen: the checks, the refusals, the screens they open and when
// the menus close.
#include <vector>

#include "game/data/AppData.h"
#include "game/data/RaceScreen.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/RoomForm.h"

namespace {

using namespace MenuLabels;

// Screen modes the menus open.
constexpr int kModeSystemMenu = 4;
constexpr int kModeHeadquarters = 6;
constexpr int kModeImprovement = 7;
constexpr int kModeSettings = 9;
constexpr int kModeManual = 10;
constexpr int kModeSave = 11;
constexpr int kModeStandings = 21;
constexpr int kModeTeamInfo = 22;
constexpr int kModeSponsors = 26;
constexpr int kModeResearch = 29;
constexpr int kModePartImprovement = 35;
constexpr int kModeBodyImprovement = 37;
constexpr int kModeSingleRaces = 39;
constexpr int kModeDozadDovus = 40;
constexpr int kModeStaff = 45;
constexpr int kModeGarage = 54;
constexpr int kModeStaffList = 57;
constexpr int kModeHiring = 60;
constexpr int kModeRaceMenu = 63;
constexpr int kModeFinances = 64;

// The staff list's purposes.
constexpr int kListAll = 0;
constexpr int kListLevelUp = 1;
constexpr int kListDismissal = 2;

// The first-race explanations: no car yet, no car ready yet.
constexpr int kEventNoCar = 221;
constexpr int kEventNoReadyCar = 222;
constexpr int kMenuOffset = 74;
constexpr int kRowPitch = 23;

// The entries of the kind that may be entered now, in table order.
std::vector<int> openEntries(AppData* app, bool series) {
    std::vector<int> out;
    for (int i = 0; i < app->entries.length; ++i) {
        EntryData* entry = app->entries.get(i);
        // An entry must be in state 1 with its cool-down run out. The last comparison picks the
        // kind: series true keeps the SERIES entries, false keeps all the others.
        if (entry != nullptr && entry->state == 1 && entry->coolDown == 0 &&
            (entry->kind == EntryData::SERIES) == series)
            out.push_back(i);
    }
    return out;
}

SubForm* screen(int mode) {
    return new SubForm(mode);
}

// A screen that shows a ready list: the table indexes are moved into its values before it is
// opened, so the opener decides what is listed.
SubForm* list(int mode, std::vector<int> values) {
    auto* s = new SubForm(mode);
    s->values = std::move(values);
    return s;
}

// One screen serves three purposes, told apart by targetIndex2; targetIndex is -1 because no
// single target is meant.
SubForm* staffList(int purpose) {
    auto* s = new SubForm(kModeStaffList);
    s->targetIndex = -1;
    s->targetIndex2 = purpose;
    return s;
}

// The championship panel of the room on the entered race.
int showSchedule(SubForm& menu) {
    // The panel is loaded only when the room form really is a RoomForm; otherwise the cast gives
    // null and the menus just close.
    if (auto* room = dynamic_cast<RoomForm*>(menu.appData->roomForm)) room->loadEntryAssets();
    menu.appData->closeFlaggedSubForms();
    return 1;
}

// The first race needs a car: without one the garage, with none ready
// only the explanation. Returns true when the race entry goes on.
bool firstRaceCheck(SubForm& menu, int& result) {
    AppData* app = menu.appData;
    // The check holds only while no entry has ever been counted: a single entryCount above 0 in
    // the table makes the sum non-zero and lets the choice through, even with an empty garage.
    int entered = 0;
    for (EntryData* entry : app->entries.data)
        if (entry != nullptr) entered += entry->entryCount;
    if (entered != 0) return true;
    // Two counts, because the refusals differ: with 2 cars of which none is ready, cars is 2 and
    // ready 0, so the second explanation is given and the garage is not opened.
    int cars = 0;
    int ready = 0;
    for (Car* car : app->cars.data) {
        if (car == nullptr) continue;
        ++cars;
        if (car->state == Car::READY) ++ready;
    }
    if (cars == 0) {
        app->runEvent(kEventNoCar, String(""), nullptr);
        // result is written only when false is returned; the caller hands it on as its own return
        // value.
        result = MenuScreens::openScreenAndCloseMenus(menu, screen(kModeGarage));
        return false;
    }
    if (ready == 0) {
        app->runEvent(kEventNoReadyCar, String(""), nullptr);
        // No screen is opened and no menu closed here, so the player is back in the menu after the
        // explanation.
        result = 1;
        return false;
    }
    return true;
}

// Decides where the race entry leads. The car check comes first, as it can end the choice. Then
// the story flag leads to the race menu with both kinds of race; without it, a team with no single
// race entered gets the list, and one already entered sees its schedule.
int chooseRace(SubForm& menu) {
    AppData* app = menu.appData;
    int result = 1;
    if (!firstRaceCheck(menu, result)) return result;
    if ((gameInt(app, GameInt::STORY_FLAGS) & kDozadDovuOpen) != 0)
        return MenuScreens::openSubMenu(menu, kModeRaceMenu);
    if (gameInt(app, GameInt::SINGLE_ENTRY_ID) == -1)
        return MenuScreens::openScreenAndCloseMenus(menu, list(kModeSingleRaces, openEntries(app, false)));
    return showSchedule(menu);
}

} // namespace

// The way out of the menus to a full screen: the new screen is opened first, then the flagged
// sub-forms are closed. The 1 returned is the result for every choice that does not close the
// calling form itself.
int MenuScreens::openScreenAndCloseMenus(SubForm& menu, SubForm* opened) {
    menu.openForm(opened);
    menu.appData->closeFlaggedSubForms();
    return 1;
}

int MenuScreens::openSubMenu(SubForm& menu, int mode) {
    // The sub-menu appears to the right of its parent, level with the chosen row: a parent at (10,
    // 40) with the cursor on row 2 puts it at x = 10 + 74 = 84 and y = 2 * 23 + 40 = 86.
    menu.openForm(new SubForm(mode, menu.posX + kMenuOffset, menu.cursor * kRowPitch + menu.posY));
    return 1;
}

// The message opens over the menu, which is not closed, so that another entry can be chosen
// afterwards.
int MenuScreens::refuse(SubForm& menu, const char* text) {
    menu.openForm(SubForm::createMessageBox(String(text)));
    return 1;
}

int MenuScreens::updateRoomMenu(SubForm& form) {
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) {
        // The save key is looked at only in a frame without a chosen entry, so that one frame
        // never opens two screens.
        if (form.appData->isSoftKeyPressed(SubForm::CAPTION_SAVE))
            return openScreenAndCloseMenus(form, screen(kModeSave));
        return 1;
    }
    // A row of the menu is {entry code, enabled}. A disabled entry can still be chosen; it then
    // answers with the reason instead of opening its screen.
    const bool enabled = chosen->at(1) != 0;
    switch (chosen->at(0)) {
    case kRace:
        return enabled ? chooseRace(form) : refuse(form, "開催予定のレースが\nありません");
    case kGarage:
        return openScreenAndCloseMenus(form, screen(kModeGarage));
    case kResearch:
        return enabled ? openScreenAndCloseMenus(form, screen(kModeResearch))
                       : refuse(form, "研究出来る物がありません");
    case kImprovement:
        // The sub-menus open whatever the enabled flag says, since each of them judges its own
        // entries.
        return openSubMenu(form, kModeImprovement);
    case kStaff:
        return openSubMenu(form, kModeStaff);
    case kHeadquarters:
        return openSubMenu(form, kModeHeadquarters);
    case kSystem:
        return openSubMenu(form, kModeSystemMenu);
    default:
        return 1;
    }
}

// All entries here open their screen without a check, so the enabled flag of the row is not read.
int MenuScreens::updateHeadquartersMenu(SubForm& form) {
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    switch (chosen->at(0)) {
    case kSponsors:
        return openScreenAndCloseMenus(form, screen(kModeSponsors));
    case kMembers:
        return openScreenAndCloseMenus(form, staffList(kListAll));
    case kFinances:
        return openScreenAndCloseMenus(form, screen(kModeFinances));
    case kTeamInfo:
        return openScreenAndCloseMenus(form, screen(kModeTeamInfo));
    default:
        return 1;
    }
}

// Neither improvement screen is refused here, even when there is nothing to improve; the choice
// simply opens it.
int MenuScreens::updateImprovementMenu(SubForm& form) {
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    switch (chosen->at(0)) {
    case kBodyImprovement:
        return openScreenAndCloseMenus(form, screen(kModeBodyImprovement));
    case kPartImprovement:
        return openScreenAndCloseMenus(form, screen(kModePartImprovement));
    default:
        return 1;
    }
}

int MenuScreens::updateStaffMenu(SubForm& form) {
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    const bool enabled = chosen->at(1) != 0;
    switch (chosen->at(0)) {
    case kLevelUp:
        return enabled ? openScreenAndCloseMenus(form, staffList(kListLevelUp))
                       : refuse(form, "ﾚﾍﾞﾙｱｯﾌﾟ可能なﾒｶﾆｯｸがいません");
    case kHire: {
        SubForm* hiring = screen(kModeHiring);
        // Set before the screen is opened, so that it starts with -1 in place.
        hiring->subIndex = -1;
        return openScreenAndCloseMenus(form, hiring);
    }
    case kDismiss:
        return enabled ? openScreenAndCloseMenus(form, staffList(kListDismissal))
                       : refuse(form, "１人も雇っていません");
    default:
        return 1;
    }
}

int MenuScreens::updateRaceMenu(SubForm& form) {
    AppData* app = form.appData;
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    const bool enabled = chosen->at(1) != 0;
    switch (chosen->at(0)) {
    case kDozadDovu:
        // The list is made at the moment of the choice, so it holds the entries open now and not
        // those from when the menu was built.
        return enabled ? openScreenAndCloseMenus(form, list(kModeDozadDovus, openEntries(app, true)))
                       : refuse(form, "開催予定のドザドドヴが\nありません");
    case kSingleRace:
        return enabled ? openScreenAndCloseMenus(form, list(kModeSingleRaces, openEntries(app, false)))
                       : refuse(form, "開催予定の草レースが\nありません");
    case kSchedule:
        return showSchedule(form);
    case kStandings:
        return openScreenAndCloseMenus(form, screen(kModeStandings));
    default:
        return 1;
    }
}

int MenuScreens::updateRaceDayMenu(SubForm& form) {
    AppData* app = form.appData;
    // While the question is open its result is handled before the menu itself is stepped. Answer 0
    // is the confirmation; after any other answer the function goes on and the menu works as
    // before.
    if (form.childForm != nullptr) {
        // The answer to the withdrawal.
        const int answer = form.takeChildResult();
        if (answer == 0) {
            // Without a race form there is nothing to step, but the menu closes all the same.
            if (app->raceForm != nullptr) app->raceForm->stepRace(true);
            return form.close();
        }
    }
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    switch (chosen->at(0)) {
    case kSettings:
        return openScreenAndCloseMenus(form, screen(kModeSettings));
    case kManual:
        return openScreenAndCloseMenus(form, screen(kModeManual));
    case kRetire: {
        SubForm* box = SubForm::createConfirmAt(String("レースを棄権します"), SubForm::yesNoButtons, 1);
        // The box is entered as the child and this menu as its owner, which is how the answer
        // reaches the branch at the top of this function. The menus are not closed here, as this
        // one must still be there to take the answer.
        form.childForm = box;
        box->addOwner(&form);
        return form.openForm(box, false);
    }
    default:
        return 1;
    }
}
