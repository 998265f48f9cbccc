#include "game/menus/StandInScreens.h"

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"
#include "game/menus/SubForm.h"
#include "game/race/RaceResults.h"
#include "game/screens/AppFormManager.h"

namespace {

constexpr int kModeNewGame = 18;
constexpr int kModeRaceDay = 20;
constexpr int kModePracticeRun = RaceResults::MODE_PRACTICE_RUN;
constexpr int kRowHeight = 20;
constexpr int kRowButton = 3;
constexpr int kTapSelects = 4;

void startNewGame(SubForm& form) {
    AppData* app = form.appData;
    app->rebuildCharacters();
    int colour = 0;
    if (form.objects.size() > 0) {
        if (auto* car = dynamic_cast<Human*>(form.objects.elementAt(0))) colour = car->colour;
    }
    app->newGame(form.targetIndex, form.title, colour);
    if (auto* room = dynamic_cast<FormBase*>(app->roomForm)) form.formManager->changeForm(room);
}

// The practice run {figure index, circuit id, time to beat}: closes with the
// lap time the racer is estimated to drive.
int practiceRun(SubForm& form) {
    AppData* app = form.appData;
    const int figure = form.values.empty() ? -1 : form.values[0];
    Human* racer = figure >= 0 && figure < app->humans.size() ? app->humans.elementAt(figure) : nullptr;
    const int circuit = form.values.size() > 1 ? form.values[1] : -1;
    return form.close(RaceResults::runPracticeLap(*app, racer, circuit));
}

// The first group of the team with a driver and a ready car races it alone.
bool lineUpFirstReadyCar(SubForm& form) {
    AppData* app = form.appData;
    if (app->gameRecord == nullptr) return false;
    for (int g = 0; g < app->groups.length; ++g) {
        const Group* group = app->groups.get(g);
        if (group == nullptr || group->getDriverId() == -1 || group->car == nullptr) continue;
        if (group->car->state != Car::READY) continue;
        const int place = app->indexOfCar(group->car);
        if (place < 0) continue;
        std::vector<int>& ints = app->gameRecord->ints;
        ints.at(GameInt::RACER1_GROUP) = g;
        ints.at(GameInt::RACER1_CAR) = place;
        ints.at(GameInt::RACER2_GROUP) = -1;
        ints.at(GameInt::RACER2_CAR) = -1;
        return true;
    }
    return false;
}

} // namespace

int StandInScreens::updates = 0;
std::vector<StandInScreens::Reached> StandInScreens::reached;

int StandInScreens::update(SubForm& form) {
    ++updates;
    // Every mode but the new game's closes in this, its first, update.
    if (form.mode != kModeNewGame)
        reached.push_back({form.mode, form.targetIndex, form.targetIndex2, form.subIndex, form.values});
    if (form.childForm != nullptr) form.takeChildResult();
    switch (form.mode) {
    case kModeNewGame:
        if (form.canvas->isKeyPressed(KeyState::kSelect)) {
            startNewGame(form);
        } else if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
            form.close(-1);
        }
        return 1;
    case kModeRaceDay:
        if (lineUpFirstReadyCar(form)) return form.close(1);
        form.appData->simulateRaceDayEntry();
        return form.close(-1);
    case kModePracticeRun:
        return practiceRun(form);
    default:
        return form.close(-1);
    }
}

void StandInScreens::paint(SubForm& form, Graphics* g) {
    if (g == nullptr) return;
    std::vector<String> lines = {String("SubForm " + std::to_string(form.mode))};
    if (!form.title.text.empty()) lines.push_back(form.title);
    if (!form.text.text.empty()) lines.push_back(form.text);
    // The new-game screen starts on a tap anywhere.
    if (form.mode == kModeNewGame) GameView::addScreenButton(kTapSelects);
    const bool menu = form.isModeFlagSet();
    const int x = menu ? 0 : 20;
    const int rows = static_cast<int>(lines.size() + form.menuItems.size());
    const int y = menu ? 0 : 120 - (rows * kRowHeight + 8) / 2;
    g->setColor(235, 235, 255);
    g->fillRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    g->setColor(28, 28, 28);
    g->drawRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    int row = 0;
    for (const String& line : lines)
        g->drawString(line, static_cast<float>(x + 8), static_cast<float>(y + 4 + kRowHeight * row++));
    for (int i = 0; i < static_cast<int>(form.menuItems.size()); ++i, ++row) {
        const int top = y + 4 + kRowHeight * row;
        if (i == form.cursor) {
            g->setColor(130, 216, 216);
            g->fillRect(static_cast<float>(x + 4), static_cast<float>(top), 192, kRowHeight - 2);
            g->setColor(28, 28, 28);
        }
        const int label = form.menuItems[static_cast<size_t>(i)].at(0);
        g->drawString(*SubForm::menuLabels.slots.at(static_cast<size_t>(label)), static_cast<float>(x + 16),
                      static_cast<float>(top));
        GameView::addButton(g, kRowButton, x + 4, top, 192, kRowHeight - 2,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, i));
    }
}
