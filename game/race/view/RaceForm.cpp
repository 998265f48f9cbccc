#include "game/race/view/RaceForm.h"

#include <climits>

#include "game/data/AppData.h"
#include "game/data/RoomScreen.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StandInPaint.h"

namespace {

constexpr int kBackground = 0x306030;

} // namespace

RaceForm::RaceForm() : FormBase(3) {
    appData = AppData::getInstance();
}

int RaceForm::init() {
    MyFormBase::init();
    invalidateView();
    return 1;
}

void RaceForm::invalidateView() {
    viewX = INT_MAX;
    viewY = INT_MAX;
}

int RaceForm::update() {
    MyFormBase::update();
    appData->simulateRaceDayEntry();
    if (auto* room = dynamic_cast<FormBase*>(appData->roomForm)) formManager->changeForm(room);
    return 1;
}

void RaceForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    paintStandIn(g, kBackground, {String("RaceForm")});
}
