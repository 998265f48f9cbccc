#include "game/screens/RoomForm.h"

#include "engine/app/Canvas.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kGameRaceResult = 17;
constexpr int kCaptionSave = 6;
constexpr int kCaptionMenu = 7;
constexpr int kModeSave = 11;
constexpr int kModeRoomMenu = 2;

} // namespace

Vector<NumArray<int>> RoomForm::stateCaptions;

RoomForm::RoomForm() : FormBase(2) {
    stateCaptions::build(stateCaptions, stateCaptions::room);
    // Usable before the first init; the game state is the one being made.
    appData = AppData::getInstance();
    canvas = Canvas::getInstance();
    formManager = AppFormManager::getInstance();
}

RoomForm::~RoomForm() {
    letGo(this, pendingForm);
    letGo(this, menuForm);
}

void RoomForm::setState(int n) {
    stateCaptions::apply(this, stateCaptions, n);
    state = n;
    stateCounter = 0;
}

void RoomForm::resetLayout() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    layoutWidth = view->getLogicalWidth();
    layoutHeight = view->getLogicalHeight();
}

int RoomForm::release() {
    MyFormBase::release();
    return 1;
}

void RoomForm::setValue(int key, int value) {
    switch (key & 0xffff0000) {
    case 0x20000:
        selectedGroup = value;
        selectionAge = 0;
        break;
    case 0x120000:
        selectedRace = value;
        break;
    default:
        MyFormBase::setValue(key, value);
        break;
    }
}

void RoomForm::setPendingBox(SubFormRequest* box) {
    ownership::replace<SubFormRequest>(this, pendingForm, box);
}

void RoomForm::startGarageExpansion() {
    setState(3);
    fadeBack = 0;
    fadeCounter = 0;
}

int RoomForm::init() {
    MyFormBase::init();
    layoutWidth = 0;
    layoutHeight = 0;
    if (gameView != nullptr) resetLayout();
    if (menuForm == nullptr) menuForm = new SubForm(kModeRoomMenu, 5, 25);
    menuForm->addOwner(this);
    const bool raceResultWaits =
        appData->gameRecord != nullptr && appData->gameRecord->ints.at(kGameRaceResult) != -1;
    setState(raceResultWaits ? 4 : 0);
    return 1;
}

int RoomForm::update() {
    MyFormBase::update();
    stateCounter = nextCount(stateCounter);
    if (childForm != nullptr) {
        takeChildResult();
        return 1;
    }
    if (state != 0) {
        // What the room would show of a state is not built yet: back to 0,
        // the race result taken.
        if (state == 4 && appData->gameRecord != nullptr) appData->gameRecord->ints.at(kGameRaceResult) = -1;
        setState(0);
        return 1;
    }
    if (appData->isSoftKeyPressed(kCaptionSave)) {
        openChild(new SubForm(kModeSave));
    } else if (appData->isSoftKeyPressed(kCaptionMenu)) {
        openForm(menuForm);
    }
    return 1;
}
