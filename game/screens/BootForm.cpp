#include "game/screens/BootForm.h"

#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/ManualPages.h"
#include "game/screens/StandInPaint.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kVariants = 10;
constexpr int kFlagNoFigure = 16;
constexpr int kBackground = 0x0099FF;

} // namespace

Vector<NumArray<int>> BootForm::stateCaptions;

BootForm::BootForm() : FormBase(0) {
    stateCaptions::build(stateCaptions, stateCaptions::boot);
}

void BootForm::setState(int n) {
    stateCaptions::apply(this, stateCaptions, n);
    state = n;
    frameCounter = 0;
}

int BootForm::init() {
    MyFormBase::init();
    // A first start: the default settings are the saved ones from now on.
    if (appData->settingsRecord.ints.empty()) {
        appData->resetSettings();
        appData->saveSystem();
    }
    setState(0);
    return 1;
}

int BootForm::update() {
    MyFormBase::update();
    frameCounter = (frameCounter + 1) % 16;
    // Shown once, then what the last loading step does.
    if (paintCount == 0) return 1;
    if (manualPages.empty()) buildManualPages();
    prepareHumans();
    if (auto* title = dynamic_cast<FormBase*>(appData->titleForm)) formManager->changeForm(title);
    return 1;
}

void BootForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    paintStandIn(g, kBackground, {String("BootForm")});
}

void BootForm::buildManualPages() {
    for (const ManualPage& page : builtInManual(isEnglish()))
        manualPages.push_back(page);
}

void BootForm::collectFigures(AppData* data, Vector<Human>& figures) {
    for (int id = 0; id < data->characters.length; ++id) {
        Character* person = data->characters.get(id);
        if (person == nullptr || person->hasFlag(kFlagNoFigure)) continue;
        for (int v = 0; v < kVariants; ++v) {
            auto* figure = new Human(0, id);
            figure->colour = v;
            figures.addElement(figure);
        }
    }
    for (int slot = 0; slot < data->carBodies.length; ++slot) {
        for (int v = 0; v < kVariants; ++v) {
            auto* figure = new Human(1, slot + 1000);
            figure->colour = v;
            figures.addElement(figure);
        }
    }
    for (int i = 0; i < data->humans.size(); ++i)
        figures.addElement(data->humans.elementAt(i));
}

void BootForm::prepareHumans() {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    data->rebuildCharacters();
    Vector<Human> figures;
    collectFigures(data, figures);
    data->prepareFigureImages(&figures);
    figures.removeAllElements();
}
