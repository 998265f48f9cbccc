// New car development (31): choose the body, then the drive type, then the
// group that builds the car (the picker 47 over this screen). The money is
// checked at the body (its own cost) and at the drive (the cost with that
// drive); the cost with the drive is paid when the group is chosen.
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeGroupPicker = 47;
// Parameter number of the cost in getParam. The painter has its own constant of the same value,
// and the two must agree for the shown price to be the one paid.
constexpr int kCost = 14;
constexpr int kExpense = 1;
constexpr int kDevelopment = 4;
// The steps: 0 opening, 1 the body, 2 the body chosen, 3 the drive.
constexpr int kOpening = 0;
// The painter halves the step to find its page, so 1 must stay on the body side and 2 and 3 on the
// drive side.
constexpr int kBodyStep = 1;
constexpr int kBodyChosen = 2;
constexpr int kDriveStep = 3;
// The tutorial's events run once, the others every time.
constexpr int kFirstOneBody = 195;
constexpr int kFirstDrive = 196;
constexpr int kFirstDriveChosen = 197;
constexpr int kFirstStarted = 198;
constexpr int kFirstBodies = 209;
constexpr int kLeaderFirst = 271;
constexpr int kBodyAgain = 119;
constexpr int kBodyChosenAgain = 120;
constexpr int kStarted = 122;
constexpr int kDriveChosen = 142;
constexpr int kNewBody = 270;

// The cursor is a place in form.values, which in turn holds the index in carBodies. An empty list
// makes at() throw, so updateDevelopment leaves before this can be asked.
CarData* bodyOf(SubForm& form) {
    return form.appData->carBodies.get(form.values.at(static_cast<size_t>(form.tabCursors.at(0))));
}

int driveOf(SubForm& form) {
    // Gives the index in app->drives, not the place in the list, which is the form getParam and
    // startCarDevelopment are given.
    return form.values2.at(static_cast<size_t>(form.tabCursors.at(1)));
}

long long money(AppData* app) {
    return app->gameRecord->longs.at(AppData::MONEY);
}

void run(AppData* app, int event, const String& text = String("")) {
    app->runEvent(event, text, nullptr);
}

int notEnoughMoney(SubForm& form) {
    return form.openForm(SubForm::createMessageBox(String("お金が足りません")));
}

// The group is chosen: pay, and the group starts on the car.
int start(SubForm& form, int group) {
    AppData* app = form.appData;
    const int bodyIndex = form.values.at(static_cast<size_t>(form.tabCursors.at(0)));
    const int drive = driveOf(form);
    // Worked out again from the cursors, which still stand on the chosen body and drive because
    // the steps do not run on while the picker is open.
    const int cost = app->carBodies.get(bodyIndex)->getParam(drive, kCost);
    app->addLedger(kExpense, kDevelopment, cost);
    app->spendMoney(cost);
    // The group's leader is recorded before the event runs, so the event can find it there.
    app->gameRecord->ints.at(GameInt::EVENT_STAMP) = app->groups.get(group)->getLeaderId();
    run(app, kStarted);
    app->startCarDevelopment(form.param7, group, bodyIndex, drive);
    // The one-time event comes after the regular one and after the development has begun.
    if (!app->isEventDone(kFirstStarted)) run(app, kFirstStarted);
    return form.close(0);
}

void bodyChosen(SubForm& form) {
    AppData* app = form.appData;
    // The step moves on before the event is run, so the next update continues at the drive and
    // does not announce the body again.
    form.state = kDriveStep;
    CarData* body = bodyOf(form);
    // Exactly one of three events runs: the first-time one wins, then the one for a body that has
    // not been built yet, then the usual one.
    if (!app->isEventDone(kFirstDrive)) {
        run(app, kFirstDrive);
    } else if (body->builtCount == 0) {
        run(app, kNewBody, MyFormBase::localize(body->getName()));
    } else {
        run(app, kBodyChosenAgain);
    }
}

int chooseDrive(SubForm& form) {
    AppData* app = form.appData;
    CarData* body = bodyOf(form);
    const int drive = driveOf(form);
    // Checked again, since the drive can change the cost the body step was measured against. Money
    // equal to the cost is enough.
    if (money(app) < body->getParam(drive, kCost)) return notEnoughMoney(form);
    if (!app->isEventDone(kFirstDriveChosen)) {
        run(app, kFirstDriveChosen);
    } else {
        run(app, kDriveChosen, MyFormBase::localize(body->getName()));
    }
    // This extra event comes on top of the one above. It needs a leader in group 0 to name, and -1
    // means there is none.
    const int leader = app->groups.get(0)->getLeaderId();
    if (!app->isEventDone(kLeaderFirst) && leader != -1)
        run(app, kLeaderFirst, MyFormBase::localize(app->characters.get(leader)->name));
    auto* picker = new SubForm(kModeGroupPicker);
    picker->targetIndex = body->id;
    picker->targetIndex2 = drive;
    // The group picked comes back as the child's result, which updateDevelopment reads and hands
    // to start.
    return form.openChild(picker);
}

} // namespace

void CarScreens::setUpDevelopment(SubForm& form) {
    AppData* app = form.appData;
    // Cleared first, so setting up again does not list entries twice. Both lists hold indexes of
    // the entries in state 1, not the entries themselves, and keep the order of the game's own
    // lists.
    form.values.clear();
    form.values2.clear();
    for (int i = 0; i < app->carBodies.length; ++i)
        if (app->carBodies.get(i) != nullptr && app->carBodies.get(i)->state == 1) form.values.push_back(i);
    for (int i = 0; i < app->drives.length; ++i)
        if (app->drives.get(i) != nullptr && app->drives.get(i)->state == 1) form.values2.push_back(i);
    form.tabCursors = {0, 0};
}

int CarScreens::updateDevelopment(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        // A result of -1 means no group was taken; the update then carries on with the current
        // step, and nothing has been paid.
        const int group = form.takeChildResult();
        if (group != -1) return start(form, group);
    }
    // Nothing to build from: only back leaves.
    if (form.values.empty() || form.values2.empty())
        return app->isSoftKeyPressed(SubForm::CAPTION_BACK) ? form.close() : 1;
    switch (form.state) {
    case kOpening:
        // Set before the events, so the opening runs once for each visit.
        form.state = kBodyStep;
        // If either of the two first-time events is done, the usual one is run. Otherwise the
        // number of bodies decides: with a single one its name goes into the text.
        if (!app->isEventDone(kFirstOneBody) && !app->isEventDone(kFirstBodies)) {
            if (form.values.size() == 1) {
                run(app, kFirstOneBody, MyFormBase::localize(bodyOf(form)->getName()));
            } else {
                run(app, kFirstBodies);
            }
        } else {
            run(app, kBodyAgain);
        }
        return 1;
    case kBodyStep:
        form.tabCursors.at(0) = form.pageAcross(form.tabCursors.at(0), static_cast<int>(form.values.size()));
        if (form.canvas->isKeyPressed(KeyState::kSelect)) {
            // A drive of -1 asks for the body's own cost, as no drive is chosen yet. When the
            // money falls short, the step stays at the body.
            if (money(app) < bodyOf(form)->getParam(-1, kCost)) return notEnoughMoney(form);
            bodyChosen(form);
            return 1;
        }
        if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
        return 1;
    case kBodyChosen:
        // bodyChosen sets the step to kDriveStep itself, so this case lasts for one update.
        bodyChosen(form);
        return 1;
    default:
        form.tabCursors.at(1) = form.pageAcross(form.tabCursors.at(1), static_cast<int>(form.values2.size()));
        if (form.canvas->isKeyPressed(KeyState::kSelect)) return chooseDrive(form);
        // Back returns to the body step, not to the opening, so the opening events are not
        // repeated and the body cursor keeps its place.
        if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) form.state = kBodyStep;
        return 1;
    }
}
