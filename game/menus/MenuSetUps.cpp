// The entries each menu opens with, and the rows of the settings screen.
#include "engine/app/DeviceFacts.h"
#include "game/data/AppData.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SubForm.h"

namespace {

using namespace MenuLabels;

// True as soon as one bit of flag is set in STORY_FLAGS, so a mask of several bits asks for any of
// them, not for all.
bool progress(AppData* app, int flag) {
    return (gameInt(app, GameInt::STORY_FLAGS) & flag) != 0;
}

// Open entries of the kind that may be entered now (no cool-down left).
int openEntries(AppData* app, bool series) {
    // The kind test is compared with series, so false counts entries of whatever kind is not
    // SERIES, rather than one particular other kind. Null slots in the list are skipped.
    int count = 0;
    for (EntryData* entry : app->entries.data)
        if (entry != nullptr && entry->state == 1 && entry->coolDown == 0 &&
            (entry->kind == EntryData::SERIES) == series)
            ++count;
    return count;
}

// A group with no members but with a driver counts only when withDriver is set; a driverId of -1
// means the group has none.
bool anyGroup(AppData* app, bool withDriver) {
    for (Group* group : app->groups.data)
        if (group != nullptr && (group->members.size() > 0 || (withDriver && group->driverId != -1)))
            return true;
    return false;
}

void add(SubForm& form, int label, bool enabled) {
    form.addMenuItem(label, enabled ? 1 : 0);
}

} // namespace

void MenuScreens::setUpRoomMenu(SubForm& form) {
    AppData* app = form.appData;
    form.menuItems.clear();
    // The race row is enabled by any one of three things: the story flag, a single entry already
    // under way (its id is not -1), or a non-series entry that could be entered now.
    const bool race = progress(app, kDozadDovuOpen) || gameInt(app, GameInt::SINGLE_ENTRY_ID) != -1 ||
                      openEntries(app, false) > 0;
    add(form, kRace, race);
    add(form, kGarage, true);
    if (progress(app, kResearchOpen)) {
        // Once research is open its row stays on the menu, but it is greyed out until some item
        // has both kind 1 and state 1.
        bool researchable = false;
        for (ItemData* item : app->items.data)
            researchable = researchable || (item != nullptr && item->kind == 1 && item->state == 1);
        add(form, kResearch, researchable);
        add(form, kImprovement, true);
    }
    add(form, kStaff, true);
    add(form, kHeadquarters, true);
    add(form, kSystem, true);
}

// Appends without clearing, unlike the room and race-day menus, so the form must come with an
// empty menu or the rows follow what is already there.
void MenuScreens::setUpSystemMenu(SubForm& form) {
    for (int label : {kSave, kSettings, kManual, kHighScore, kToTitle})
        add(form, label, true);
}

void MenuScreens::setUpRaceDayMenu(SubForm& form) {
    form.menuItems.clear();
    for (int label : {kSettings, kManual, kRetire})
        add(form, label, true);
}

void MenuScreens::setUpHeadquartersMenu(SubForm& form) {
    if (progress(form.appData, kSponsorsOpen)) add(form, kSponsors, true);
    for (int label : {kMembers, kFinances, kTeamInfo})
        add(form, label, true);
}

void MenuScreens::setUpImprovementMenu(SubForm& form) {
    add(form, kBodyImprovement, true);
    add(form, kPartImprovement, true);
}

void MenuScreens::setUpSlotMenu(SubForm& form) {
    for (int label : {kContinue, kNewGame, kDelete})
        add(form, label, true);
}

// Levelling up needs a real member in some group. Dismissing is also possible when the only person
// left is a group's driver, hence the different argument.
void MenuScreens::setUpStaffMenu(SubForm& form) {
    AppData* app = form.appData;
    add(form, kLevelUp, anyGroup(app, false));
    add(form, kHire, true);
    add(form, kDismiss, anyGroup(app, true));
}

void MenuScreens::setUpMemberMenu(SubForm& form) {
    add(form, kDismiss, true);
    add(form, kReassign, form.appData->groups.length > 1);
}

void MenuScreens::setUpRaceMenu(SubForm& form) {
    AppData* app = form.appData;
    const int series = gameInt(app, GameInt::DOZAD_DOVU_ENTRY_ID);
    const int single = gameInt(app, GameInt::SINGLE_ENTRY_ID);
    // An id of -1 means nothing of that sort is entered, and only then is the row for entering one
    // offered. With series 7 and single -1 the menu reads single race, schedule, standings.
    if (series == -1 && progress(app, kDozadDovuOpen)) add(form, kDozadDovu, openEntries(app, true) > 0);
    if (single == -1) add(form, kSingleRace, openEntries(app, false) > 0);
    // With neither kind entered there is nothing to schedule, so the menu ends with the entry
    // rows.
    if (series == -1 && single == -1) return;
    add(form, kSchedule, true);
    if (series != -1) add(form, kStandings, true);
}

void MenuScreens::setUpSettings(SubForm& /*form*/) {
    // The rotation row only on the devices that turn.
    const bool turns = deviceClass != 0;
    // The row numbers index the parallel static lists filled below (names, options, keys, choice
    // counts, inverted flags), so all of them must keep one order. A new row has to be added to
    // each list at the same position.
    SubForm::screenRow = 0;
    SubForm::speedRow = 1;
    SubForm::bgmRow = 2;
    SubForm::seRow = 3;
    SubForm::currencyRow = 4;
    if (turns) {
        SubForm::rotationRow = 5;
        SubForm::speedUnitRow = 6;
    } else {
        // Without the rotation row the speed unit moves up to 5 and there are six rows instead of
        // seven. rotationRow is not assigned here, so it may only be used when the device turns.
        SubForm::speedUnitRow = 5;
    }
    std::vector<const char*> names = {"画面", "ｽﾋﾟｰﾄﾞ", "BGM", "効果音", "通貨単位"};
    if (turns) names.push_back("画面回転");
    names.push_back("速度表示");
    const int n = static_cast<int>(names.size());
    SubForm::settingNames = StringArray(n);
    for (int i = 0; i < n; ++i)
        SubForm::settingNames.set(i, new String(names[static_cast<size_t>(i)]));
    SubForm::settingOptions = Ary<StringArray>(n);
    auto options = [](std::initializer_list<const char*> texts) {
        auto* list = new StringArray(static_cast<int>(texts.size()));
        int i = 0;
        for (const char* text : texts)
            list->set(i++, new String(text));
        return list;
    };
    SubForm::settingOptions.set(SubForm::screenRow, options({"描画優先", "速度優先"}));
    SubForm::settingOptions.set(SubForm::speedRow, options({"高速", "普通"}));
    // The two sound rows have no option texts, although settingChoiceCounts gives each of them six
    // choices. Code that shows the options must not index these lists by the chosen value.
    SubForm::settingOptions.set(SubForm::bgmRow, options({}));
    SubForm::settingOptions.set(SubForm::seRow, options({}));
    SubForm::settingOptions.set(SubForm::currencyRow, options({"円", "ドル"}));
    if (turns) SubForm::settingOptions.set(SubForm::rotationRow, options({"自動", "固定"}));
    SubForm::settingOptions.set(SubForm::speedUnitRow, options({"km/h", "mph"}));
    // Assigned afresh before the push_backs, so opening the settings again does not make the
    // static lists grow.
    SubForm::settingKeys = {MyFormBase::KEY_DISPLAY_MODE, MyFormBase::KEY_GAME_SPEED,
                            MyFormBase::KEY_BGM_LEVEL, MyFormBase::KEY_SE_LEVEL, MyFormBase::KEY_CURRENCY};
    SubForm::settingChoiceCounts = {2, 2, 6, 6, 2};
    if (turns) {
        SubForm::settingKeys.push_back(MyFormBase::KEY_ROTATION);
        SubForm::settingChoiceCounts.push_back(2);
    }
    SubForm::settingKeys.push_back(MyFormBase::KEY_SPEED_UNIT);
    SubForm::settingChoiceCounts.push_back(2);
    SubForm::settingInverted = BoolArray(n);
    SubForm::settingInverted.set(SubForm::screenRow, true);
    SubForm::settingInverted.set(SubForm::speedRow, true);
}
