/*
 * Paints a SubForm and decides whether it may be drawn at all. paint() moves the Graphics origin
 * to the form's place in the view, then paintScreen() asks passesPaintGate() and calls the paint
 * function that ScreenTable holds for the mode. An exception on the way ends in fail() and does
 * not reach the caller.
 */
#include <exception>

#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/menus/ScreenTable.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

constexpr int kDesignSize = 240;
constexpr int kRoomFormId = 2;
constexpr int kRaceFormId = 3;
constexpr int kModeWait = 13;
constexpr int kModeWaitToo = 15;
constexpr int kModeConfirm = 1;
constexpr int kModePainting = 76;

// The Graphics origin goes back to (0, 0) whichever way the painting ends.
struct OriginReset {
    Graphics* g;
    ~OriginReset() { g->setOrigin(0, 0); }
};

} // namespace

void SubForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    OriginReset reset{g};
    try {
        int x = posX;
        int y = posY;
        const int w = gameView != nullptr ? gameView->getLogicalWidth() : kDesignSize;
        const int h = gameView != nullptr ? gameView->getLogicalHeight() : kDesignSize;
        if (w > kDesignSize || h > kDesignSize) {
            // A menu over the room or the race keeps its place on the
            // screen; everything else is centred on the design area.
            FormBase* bottom =
                formManager != nullptr && formManager->getFormCount() > 0 ? formManager->getForm(0) : nullptr;
            const bool overScene =
                bottom != nullptr && (bottom->getId() == kRoomFormId || bottom->getId() == kRaceFormId);
            if (!(overScene && isModeFlagSet())) {
                // Half of the spare room goes before the design area: a view 320 wide adds 40 to
                // x.
                x += (w - kDesignSize) / 2;
                y += (h - kDesignSize) / 2;
            }
        }
        g->setOrigin(x, y);
        paintScreen(g);
    } catch (...) {
        fail(std::current_exception());
    }
}

// Finds the topmost form that counts for painting. Waiting screens of delay style 1 are skipped
// while their delay runs, but the asking form is not skipped itself. Null means no manager or
// nothing left.
FormBase* SubForm::effectiveTopForm() {
    if (formManager == nullptr) return nullptr;
    for (int i = formManager->getFormCount() - 1; i >= 0; --i) {
        FormBase* form = formManager->getForm(i);
        auto* wait = dynamic_cast<SubForm*>(form);
        const bool lookedThrough = wait != nullptr && wait != this &&
                                   (wait->mode == kModeWait || wait->mode == kModeWaitToo) &&
                                   wait->delayFrames > 0 && wait->delayStyle == 1;
        if (!lookedThrough) return form;
    }
    return nullptr;
}

bool SubForm::passesPaintGate() {
    // Until step() has run past the delay, the mode's update has not yet prepared a frame to show.
    if (failed || awaitingFirstUpdate || delayFrames > 0) return false;
    if (isModeFlagSet()) return true;
    FormBase* top = effectiveTopForm();
    if (top == this) return true;
    auto* screen = dynamic_cast<SubForm*>(top);
    if (screen == nullptr || top->getId() != FORM_ID) return false;
    // The painting screen stays drawn under its own confirmation box.
    if (mode == kModePainting && screen == childForm && screen->mode == kModeConfirm) return true;
    // Below another SubForm, a screen stays visible if the upper one has the mode flag or shares
    // its mode.
    return screen->isModeFlagSet() || screen->mode == mode;
}

void SubForm::paintScreen(Graphics* g) {
    if (!passesPaintGate()) return;
    ScreenTable::paintOf(mode)(*this, g);
}
