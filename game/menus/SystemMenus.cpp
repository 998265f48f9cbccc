// The system menu, the save screen, the how-to-play pages, the title's slot
// menu and the menus that nothing opens.
#include <string>

#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/MainView.h"
#include "game/data/AppData.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/LineupForm.h"
#include "game/screens/ManualPages.h"
#include "game/screens/RankForm.h"

namespace {

using namespace MenuLabels;

constexpr int kModeSettings = 9;
constexpr int kModeManual = 10;
constexpr int kModeSave = 11;

// The code the "ﾀｲﾄﾙへ" question carries for the system menu.
constexpr int kToTitleQuestion = -100;
constexpr int kNo = 1;
// The answers of the slot menu.
constexpr int kSlotContinue = 0;
constexpr int kSlotNewGame = 1;
constexpr int kSlotDelete = 2;

// The save screen's phases: its first frame painted, saving, saved.
constexpr int kSaveShown = 0;
constexpr int kSaving = 1;
constexpr int kBlink = 20;

// A yes/no question over the menu, "いいえ" preselected, kept as the
// menu's child until it is answered.
SubForm* ask(SubForm& menu, const String& question) {
    SubForm* box = SubForm::createConfirmAt(question, SubForm::yesNoButtons, kNo);
    menu.openChild(box);
    return box;
}

} // namespace

int MenuScreens::updateSystemMenu(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        auto* box = dynamic_cast<SubForm*>(form.childForm);
        const bool leave = form.childForm->result == 0 && box != nullptr && box->exitCode == kToTitleQuestion;
        form.takeChildResult();
        if (leave) {
            // The view turns to where the device stands once the title is up.
            pendingAutoOrientation = getOrientation();
            if (auto* title = dynamic_cast<FormBase*>(app->titleForm))
                return form.formManager->changeForm(title);
            return 1;
        }
    }
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) {
        if (app->isSoftKeyPressed(SubForm::CAPTION_SITE)) form.formManager->showForm(new LineupForm());
        return 1;
    }
    switch (chosen->at(0)) {
    case kSave:
        return openScreenAndCloseMenus(form, new SubForm(kModeSave));
    case kSettings:
        return openScreenAndCloseMenus(form, new SubForm(kModeSettings));
    case kManual:
        return openScreenAndCloseMenus(form, new SubForm(kModeManual));
    case kHighScore:
        rankFromGame = 1;
        form.openForm(static_cast<MyFormBase*>(new RankForm()));
        app->closeFlaggedSubForms();
        return 1;
    case kToTitle: {
        const char* question = MyFormBase::isEnglish() ? "Quit the game and\nreturn to the title?"
                                                       : "ゲームを終了して\nタイトルへ戻ります";
        ask(form, String(question))->exitCode = kToTitleQuestion;
        return 1;
    }
    default:
        return 1;
    }
}

int MenuScreens::updateSave(SubForm& form) {
    if (form.phase == kSaveShown) {
        // One frame shows the saving notice before the save runs.
        form.phase = kSaving;
        return 1;
    }
    if (form.phase == kSaving) {
        form.phase = kSaving + 1;
        try {
            form.appData->saveGame(false);
            form.title = String("ゲームセーブ完了");
        } catch (...) {
            consoleWrite("the game was not saved: " + exceptionText(std::current_exception()));
            form.title = String("セーブに失敗しました");
        }
        return 1;
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect) || form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK))
        return form.close();
    return 1;
}

int MenuScreens::updateManual(SubForm& form) {
    form.animStep = (form.animStep + 1) % kBlink;
    form.animFrame = MyFormBase::nextCount(form.animFrame);
    const int pages = static_cast<int>(manualPages.size());
    Canvas* keys = form.canvas;
    if (pages > 0) {
        if (keys->isKeyPressed(KeyState::kSelect) || keys->isKeyRepeat(KeyState::kRight))
            form.tab = (form.tab + 1) % pages;
        if (keys->isKeyRepeat(KeyState::kLeft)) form.tab = (form.tab - 1 + pages) % pages;
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int MenuScreens::updateSlotMenu(SubForm& form) {
    if (form.childForm != nullptr) {
        // "はい" hands the title the answer chosen before the question.
        if (form.takeChildResult() == 0) return form.close(form.result);
    }
    const std::vector<int>* chosen = form.stepMenu();
    if (chosen == nullptr) return 1;
    switch (chosen->at(0)) {
    case kContinue:
        return form.close(kSlotContinue);
    case kNewGame:
        form.result = kSlotNewGame;
        ask(form, String("今のセーブデータに\n上書きされます"));
        return 1;
    case kDelete:
        form.result = kSlotDelete;
        ask(form, String("今のセーブデータは\n消えてしまいます"));
        return 1;
    default:
        return 1;
    }
}

int MenuScreens::updatePlainMenu(SubForm& form) {
    if (form.stepMenu() != nullptr) return form.close(form.cursor);
    return 1;
}
