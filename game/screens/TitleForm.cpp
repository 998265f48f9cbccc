#include "game/screens/TitleForm.h"

#include "engine/app/Canvas.h"
#include "engine/surfaces/GameView.h"
#include "game/data/Human.h"
#include "game/menus/SubForm.h"
#include "game/screens/StandInPaint.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kModeNewGame = 18;
constexpr int kColours = 10;
constexpr int kBackground = 0x203080;
constexpr int kTapSelects = 4;

} // namespace

Vector<NumArray<int>> TitleForm::stateCaptions;

TitleForm::TitleForm() : FormBase(1) {
    stateCaptions::build(stateCaptions, stateCaptions::title);
}

void TitleForm::setState(int n) {
    stateCaptions::apply(this, stateCaptions, n);
    state = n;
}

int TitleForm::init() {
    MyFormBase::init();
    setState(0);
    return 1;
}

int TitleForm::update() {
    MyFormBase::update();
    if (childForm != nullptr) {
        takeChildResult();
        return 1;
    }
    if (canvas->isKeyPressed(KeyState::kSelect)) {
        auto* newGame = new SubForm(kModeNewGame);
        newGame->targetIndex = 0;
        newGame->title = String("PITWALL");
        for (int colour = 0; colour < kColours; ++colour) {
            auto* car = new Human(1, 1000);
            car->colour = colour;
            newGame->objects.addElement(car);
        }
        openChild(newGame);
    }
    return 1;
}

void TitleForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    paintStandIn(g, kBackground, {String("TitleForm")});
    // A tap anywhere is select.
    GameView::addScreenButton(kTapSelects);
}
