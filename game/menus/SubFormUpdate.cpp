#include <exception>

#include "engine/app/Canvas.h"
#include "engine/graphics/Seb.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/ScreenTable.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

// The cursor arrows of the common pack that every menu and list blinks.
constexpr int kRightArrowBank = 0;
constexpr int kLeftArrowBank = 1;
constexpr int kArrowKeys[] = {KeyState::kUp, KeyState::kDown, KeyState::kLeft, KeyState::kRight};

} // namespace

int SubForm::init() {
    try {
        start();
    } catch (...) {
        fail(std::current_exception());
    }
    return 1;
}

void SubForm::start() {
    MyFormBase::init();
    // A second latch in the same frame: the press that opened the screen
    // counts as new no more.
    canvas->updateKeys();
    pendingSe = -1;
    animFrame = 0;
    updateSoftLabels();
    if (ScreenTable::SetUp setUp = ScreenTable::setUpOf(mode)) setUp(*this);
}

int SubForm::update() {
    if (failed) return close(-1);
    try {
        return step();
    } catch (...) {
        fail(std::current_exception());
        return 1;
    }
}

int SubForm::step() {
    awaitingFirstUpdate = false;
    if (delayFrames > 0) {
        if (formManager != nullptr) formManager->repaintAll();
        delayFrames -= 1;
        if (delayFrames > 0) return 1;
    }
    // The form's frame counter: it stands still while the form waits.
    MyFormBase::update();
    if (pendingSe != -1) {
        appData->playSeMuted(pendingSe);
        pendingSe = -1;
    }
    for (int bank : {kRightArrowBank, kLeftArrowBank})
        if (Seb* arrows = spriteBank(appData->comPack, bank)) arrows->nextFrame();
    int held = 0;
    for (int key : kArrowKeys)
        if (canvas->isKeyDown(key)) ++held;
    if (held >= 2) canvas->clearKeys();
    const int result = ScreenTable::updateOf(mode)(*this);
    updateSoftLabels();
    return result;
}
