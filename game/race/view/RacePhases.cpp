// The race form's side of the results, the result phases and the ceremony:
// they run in the race library (RaceResults) and reach the screen through
// the seam the form answers here.

#include <climits>
#include <utility>

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "game/data/AppData.h"
#include "game/data/SubFormRequest.h"
#include "game/menus/SubForm.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/AppFormManager.h"

void RaceForm::nextResultPhase() {
    results.nextResultPhase();
}

void RaceForm::stepPhase() {
    results.stepPhase();
}

void RaceForm::stepRace(bool forced) {
    results.stepRace(forced);
}

void RaceForm::setupCeremony() {
    results.setupCeremony();
}

void RaceForm::updateCeremony(int /*subStep*/) {
    results.updateCeremony();
}

int RaceForm::raceState() {
    return state;
}

void RaceForm::setRaceState(int s) {
    setState(s);
}

void RaceForm::resetCamera() {
    cameraX = 0;
    cameraY = 0;
}

void RaceForm::endLineUpPan() {
    const std::vector<int>& ints = appData->gameRecord->ints;
    panEnd = {ints.at(GameInt::RACE_VIEW_X), ints.at(GameInt::RACE_VIEW_Y)};
    panFrame = 0;
}

void RaceForm::selectRacerOnGrid(int index) {
    selectedRacer = index;
    if (day.core.players.size() >= 2 && panelState == 2 && index == panelSide) {
        panelState = 0;
        panelSide = 1 - panelSide;
    }
}

void RaceForm::openChildScreen(SubFormRequest* screen) {
    // The level-up screen reads its entries {kind, id, colour} as rows and
    // the driver as its target.
    auto* sub = dynamic_cast<SubForm*>(screen);
    if (sub != nullptr && sub->mode == RaceResults::MODE_LEVEL_UPS && !sub->values.empty()) {
        sub->targetIndex = sub->values[0];
        sub->rows.clear();
        for (size_t i = 1; i + 3 <= sub->values.size(); i += 3)
            sub->rows.push_back({sub->values[i], sub->values[i + 1], sub->values[i + 2]});
    }
    if (auto* form = dynamic_cast<MyFormBase*>(screen)) {
        openChild(form);
    } else {
        delete screen;
    }
}

bool RaceForm::hasChildScreen() {
    return childForm != nullptr;
}

int RaceForm::takeScreenResult() {
    return takeChildResult();
}

void RaceForm::blackOutView() {
    // Through the recorded drawing of each race image, as its paints go, and
    // every form painted afresh over them.
    const std::pair<Image*, Graphics*> images[] = {{appData->offscreenImage, appData->offscreenGraphics},
                                                   {appData->offscreenImage2, appData->offscreenGraphics2}};
    for (const auto& [image, graphics] : images) {
        if (image == nullptr || graphics == nullptr || canvas == nullptr) continue;
        Graphics* g = canvas->beginGraphics(graphics);
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
        canvas->flushGraphics(g);
    }
    if (formManager != nullptr) formManager->repaintAll();
}

void RaceForm::countStateFrame() {
    stateFrame = stateFrame == INT_MAX - 1 ? 0 : stateFrame + 1;
}

String RaceForm::moneyText(long long value) {
    return formatMoney(String("万円"), value);
}

String RaceForm::localText(const String& text) {
    return localize(text);
}
