// The staff list (57) with the pages it opens: the member page (58: a
// mechanic's level-up, a driver's training) and the dismissal list (62).
#include <algorithm>
#include <string>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Builds the staff list and runs the pages behind it. setUpStaffList turns groups into row codes,
// and updateStaffList acts on the code under the cursor, handing only the people on to a page
// whose tab selects one of them. The member and dismissal pages work in two stages: select opens a
// question as a child form, and a later update takes its answer, where 0 means go ahead, before it
// handles paging and keys. An update that neither opens nor closes a screen returns 1.
constexpr int kModeTraining = 41;
constexpr int kModeLevelUp = 42;
constexpr int kModeMember = 58;
constexpr int kModeHiringList = 60;
constexpr int kModeDismissal = 62;
constexpr int kDriverHeading = -10;
constexpr int kMechanicHeading = -15;
constexpr int kGroupHeading = -100;
constexpr int kNoDriver = -1;
constexpr int kMechanicSeat = -2;
constexpr int kForLevelUp = 1;
constexpr int kForDismissal = 2;
constexpr int kOnlyMemberAtWork = 264;

int researchData(AppData* app) {
    return app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
}

// The word for the group's work in the event that refuses a dismissal; a task not listed gives an
// empty word.
const char* taskWord(int task) {
    switch (task) {
    case Group::DEVELOP_CAR:
        return "マシンの開発";
    case Group::SET_UP_PARTS:
        return "パーツの組み込み";
    case Group::RESEARCH:
        return "研究";
    case Group::DESIGN_BODY:
        return "車種の改良";
    case Group::DEVELOP_PART:
        return "パーツの改良";
    default:
        return "";
    }
}

// The driver is not among these members: callers add the driver's row themselves, ahead of this
// call.
void appendMechanics(std::vector<int>& rows, const Group* group) {
    for (int i = 0; i < group->members.size(); ++i)
        rows.push_back(group->members.elementAt(i)->value);
}

} // namespace

// Row 0 is the driver or the offer to hire one, and there are no headings. Driver 4 with mechanics
// 7 and 9 and a capacity of 3 gives {4, 7, 9, -2}; without a driver it starts with -1. A missing
// group gives no rows.
std::vector<int> StaffScreens::groupRows(AppData* app, int g) {
    std::vector<int> rows;
    const Group* group = app->groups.get(g);
    if (group == nullptr) return rows;
    rows.push_back(group->getDriverId() != -1 ? group->getDriverId() : kNoDriver);
    appendMechanics(rows, group);
    if (group->members.size() < app->getGarageCapacity()) rows.push_back(kMechanicSeat);
    return rows;
}

// With targetIndex -1 the list covers all groups that have members and offers no hire, for example
// {-100, 4, 7, -101, 9}. Otherwise it covers one group, with both headings and the offers for free
// places, for example {-10, 4, -15, 7, -2}.
void StaffScreens::setUpStaffList(SubForm& form) {
    AppData* app = form.appData;
    // The level-up list opens on kind 4, the page with level and cost; the others open on kind 0.
    form.values2 = form.targetIndex2 == kForLevelUp ? std::vector<int>{4, 0, 1} : std::vector<int>{0, 3, 4};
    std::vector<int> rows;
    if (form.targetIndex == -1) {
        for (int g = 0; g < app->groups.length; ++g) {
            const Group* group = app->groups.get(g);
            if (group == nullptr || group->getMemberCount() == 0) continue;
            if (app->groups.length > 1) rows.push_back(kGroupHeading - g);
            // Drivers are left out for a level-up, since the member page sends them to training
            // instead.
            if (group->getDriverId() != -1 && form.targetIndex2 != kForLevelUp)
                rows.push_back(group->getDriverId());
            appendMechanics(rows, group);
        }
    } else if (const Group* group = app->groups.get(form.targetIndex)) {
        rows.push_back(kDriverHeading);
        rows.push_back(group->getDriverId() != -1 ? group->getDriverId() : kNoDriver);
        rows.push_back(kMechanicHeading);
        appendMechanics(rows, group);
        if (group->members.size() < app->getGarageCapacity()) rows.push_back(kMechanicSeat);
    }
    form.values = rows;
    form.cursor = 0;
    if (rows.size() >= 2) {
        // The cursor starts on the first row that can be chosen: index 1 in {-10, 4, -15, 7, -2}.
        // If there are only headings it stays at 0, where select does nothing.
        const auto first = std::find_if(rows.begin(), rows.end(), [](int v) { return v > -10; });
        if (first != rows.end()) form.cursor = static_cast<int>(first - rows.begin());
    }
}

int StaffScreens::updateStaffList(SubForm& form) {
    AppData* app = form.appData;
    stepListCursor(form);
    const int n = static_cast<int>(form.values.size());
    if (n > 0 && form.cursor >= 0 && form.cursor < n && form.canvas->isKeyPressed(KeyState::kSelect)) {
        const int v = form.values[static_cast<size_t>(form.cursor)];
        if (v >= 0) {
            auto* page = new SubForm(form.targetIndex2 == kForDismissal ? kModeDismissal : kModeMember);
            // Offers and headings are dropped, so the position has to be searched anew: choosing 7
            // in {-10, 4, -15, 7, -2} gives the page {4, 7} with tab 1.
            for (int row : form.values)
                if (row >= 0) page->values.push_back(row);
            page->tab = static_cast<int>(std::find(page->values.begin(), page->values.end(), v) -
                                         page->values.begin());
            form.openForm(page);
            return form.close();
        }
        if (v == kNoDriver || v == kMechanicSeat) {
            auto* list = new SubForm(kModeHiringList);
            // Offers appear only in the list of a single group, so targetIndex is a group's index
            // here and not -1.
            list->subIndex = form.targetIndex;
            list->targetIndex = v == kNoDriver ? 1 : 2;
            form.openForm(list);
            return form.close();
        }
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int StaffScreens::updateMemberPage(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) {
            if (Character* p = shownPerson(form)) {
                // The cost is read and paid before the level-up screen opens, because that screen
                // raises the level.
                app->useResearchData(p->getLevelUpCost());
                auto* levelUp = new SubForm(kModeLevelUp);
                levelUp->target = p;
                return form.openForm(levelUp);
            }
        }
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    // Looked up after paging, so that select acts on the person of the new tab.
    Character* p = shownPerson(form);
    if (p != nullptr && form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (p->hasFlag(Character::FLAG_DRIVER)) {
            auto* training = new SubForm(kModeTraining);
            training->subIndex = p->findGroupIndex();
            form.openForm(training);
            return form.close();
        }
        if (p->isMaxLevel()) return 1;
        const int cost = p->getLevelUpCost();
        // Research data equal to the cost is enough. The question is opened as a child because its
        // answer is taken at the top of a later update, and payment waits for it.
        if (cost <= researchData(app))
            return form.openChild(SubForm::createMessageBox(
                MyFormBase::format(String("研究データを <0> 使い\nレベルアップします"), cost)));
        return form.openForm(SubForm::createMessageBox(String("研究データが足りません")));
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int StaffScreens::updateDismissal(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) {
            Character* p = shownPerson(form);
            if (p == nullptr) return form.close();
            // With a target set nobody is dismissed here: the index goes back to the opener as the
            // result.
            if (form.target.get() != nullptr) return form.close(p->id);
            dismiss(form, p);
            form.values.erase(std::remove(form.values.begin(), form.values.end(), p->id), form.values.end());
            if (form.values.empty()) return form.close();
            // The next person moves up into the gap, but after the last one the tab has to step
            // back: dismissing 9 from {4, 7, 9} at tab 2 leaves tab 1, which shows 7.
            form.tab = std::min(form.tab, static_cast<int>(form.values.size()) - 1);
        }
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    Character* p = shownPerson(form);
    if (p != nullptr && form.canvas->isKeyPressed(KeyState::kSelect)) {
        // A person in no group has index -1, which max turns into 0 for the lookup. The test for
        // >= 0 below comes first, so that group's state is then not consulted.
        const Group* group = app->groups.get(std::max(0, p->findGroupIndex()));
        // The only member of a group that is at work cannot be dismissed while targetIndex is 0;
        // the event names the person and the work instead of asking.
        const bool protectedMember = p->findGroupIndex() >= 0 && group->getMemberCount() <= 1 &&
                                     group->isBusy() && form.targetIndex == 0;
        if (!protectedMember) {
            const String question =
                MyFormBase::format(String("<0>さんを\n解雇しますか"), MyFormBase::localize(p->name));
            return form.openChild(SubForm::createConfirmAt(question, SubForm::yesNoButtons, 1));
        }
        // The event takes its two texts as one string, the name and the work separated by a tab.
        app->runEvent(kOnlyMemberAtWork,
                      String(MyFormBase::localize(p->name).text + "\t" +
                             MyFormBase::localize(String(taskWord(group->task))).text),
                      nullptr);
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
