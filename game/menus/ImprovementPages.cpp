// The improvement pages: one owned part (36) or one car body and one of
// its four improvable parameters (38) a page. Select checks the level, a
// group already at work on it and the research data, then opens the group
// picker 48; the group chosen pays the research data and starts work.
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeGroupPicker = 48;
constexpr int kStarted = 133;
constexpr int kAsked = 143;
constexpr int kFirstBodyPage = 211;
constexpr int kFirstPartPage = 212;
constexpr int kBodyParams = 4;

// The page's values are indices in the parts or car body table. The at call throws on an empty
// list, so a page must be opened with at least one value.
int shownIndex(SubForm& form) {
    return form.values.at(static_cast<size_t>(form.tab));
}

// The first page of its kind explains itself, and that update does nothing
// else.
bool explainedFirst(AppData* app, int event) {
    if (app->isEventDone(event)) return false;
    app->runEvent(event, String(""), nullptr);
    return true;
}

// The caller passes the cost worked out beforehand, and the data is paid before the task starts.
// The leader's id goes into the record before the event runs, and the caller then notes in the
// group what is being worked on.
void startWork(SubForm& form, int g, int cost, int task, int work, const String& name) {
    AppData* app = form.appData;
    app->useResearchData(cost);
    Group* group = app->groups.get(g);
    group->startTask(task, work);
    app->gameRecord->ints.at(GameInt::EVENT_STAMP) = group->getLeaderId();
    app->runEvent(kStarted, MyFormBase::localize(name), nullptr);
}

int shortOfData(SubForm& form) {
    return form.openForm(SubForm::createMessageBox(String("研究データが不足しています")));
}

} // namespace

// The picker's result is handled before paging, so the tab still names the part that was asked
// about. -1 means no group was chosen, and the page carries on.
int PartScreens::updatePartPage(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        const int g = form.takeChildResult();
        if (g != -1) {
            PartsData* part = app->parts.get(shownIndex(form));
            startWork(form, g, part->getUpgradeCost(), Group::DEVELOP_PART, part->getDevelopWork(),
                      part->getName());
            app->groups.get(g)->partIndex = part->id;
            // Closing with -1 tells the opener that work has started; back closes with the index
            // of the part shown instead.
            return form.close(-1);
        }
    }
    if (explainedFirst(app, kFirstPartPage)) return 1;
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(shownIndex(form));
    if (!form.canvas->isKeyPressed(KeyState::kSelect)) return 1;
    PartsData* part = app->parts.get(shownIndex(form));
    // A finished part or one being worked on is refused without a message, since the painter's
    // status line already gives the reason.
    if (part->upgradeLevel >= part->maxUpgradeLevel || app->findGroupIndexInState6(part->id) != -1) return 1;
    const int cost = part->getUpgradeCost();
    // Data equal to the cost is enough, and a cost of zero or less is not checked.
    if (cost > 0 && cost > PartScreens::researchData(app)) return shortOfData(form);
    app->runEvent(kAsked, MyFormBase::localize(part->getName()), nullptr);
    auto* picker = new SubForm(kModeGroupPicker);
    picker->param5 = part;
    return form.openChild(picker);
}

int PartScreens::updateBodyPage(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        const int g = form.takeChildResult();
        if (g != -1) {
            CarData* body = app->carBodies.get(shownIndex(form));
            // The cursor picks the parameter to pay for and must still be the one asked about. It
            // is, because this branch runs before the up and down keys are read.
            startWork(form, g, body->getUpgradeCost(form.cursor), Group::DESIGN_BODY, body->getDevelopWork(),
                      body->getName());
            Group* group = app->groups.get(g);
            group->bodyIndex = body->id;
            // For this task the field holds the number of the parameter being improved, 0 to 3.
            group->driveType = form.cursor;
            return form.close(-1);
        }
    }
    if (explainedFirst(app, kFirstBodyPage)) return 1;
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    if (form.canvas->isKeyRepeat(KeyState::kUp)) {
        // Adding the count first makes up from 0 give 3 instead of a negative number.
        form.cursor = (form.cursor - 1 + kBodyParams) % kBodyParams;
    } else if (form.canvas->isKeyRepeat(KeyState::kDown)) {
        form.cursor = (form.cursor + 1) % kBodyParams;
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect) || app->isSoftKeyPressed(SubForm::CAPTION_DECIDE)) {
        CarData* body = app->carBodies.get(shownIndex(form));
        const int p = form.cursor;
        // The level is tested for the chosen parameter, work in progress for the whole body.
        if (BaseData::valueAt(body->upgradeLevels, p) >= body->maxUpgradeLevel ||
            app->findGroupIndexInState5(body->id) != -1)
            return 1;
        const int cost = body->getUpgradeCost(p);
        if (cost > 0 && cost > PartScreens::researchData(app)) return shortOfData(form);
        app->runEvent(kAsked, MyFormBase::localize(body->getName()), nullptr);
        auto* picker = new SubForm(kModeGroupPicker);
        // The picker gets the body in param6, where the part page uses param5, and the parameter's
        // number beside it.
        picker->param6 = body;
        picker->targetIndex = p;
        return form.openChild(picker);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(shownIndex(form));
    return 1;
}
