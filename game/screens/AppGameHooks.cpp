/*
 * Answers the engine's questions about the game and carries its requests to the game state, the
 * form manager or the form at hand. Installing registers this object's services and the two
 * factories globally, and has to come before the game state is made. Hooks that receive a form
 * test its type by casting, and give a neutral answer when it is of another kind.
 */
#include "game/screens/AppGameHooks.h"

#include "engine/app/Canvas.h"
#include "engine/app/KeyState.h"
#include "engine/text/LocalizedText.h"
#include "game/data/AppData.h"
#include "game/data/MainFormFactory.h"
#include "game/data/RaceScreen.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/LineupForm.h"
#include "game/screens/MyFormBase.h"
#include "game/screens/RoomForm.h"
#include "game/screens/TitleForm.h"

namespace {

// The sub-screen of the records a finished game carried over, and the
// caption of the key that closes it.
constexpr int kModeCarryOverList = 80;
constexpr size_t kCaptionBack = 2;
// The room's state that waits for select before a race day.
constexpr int kRaceDayPanel = 2;

// A null entry becomes an empty string so that later names keep their index. A null list gives an
// empty result.
std::vector<String> texts(const StringArray* list) {
    std::vector<String> out;
    for (int i = 0; list != nullptr && i < list->length; ++i) {
        const String* s = list->slots.at(static_cast<size_t>(i));
        out.push_back(s != nullptr ? *s : String());
    }
    return out;
}

} // namespace

AppGameHooks::AppGameHooks(MainFormFactory& mainForms, SubScreenFactory& subScreens)
    : mainForms_(mainForms), subScreens_(subScreens) {}

// The global pointers lead to members of this object and to its factories, so they are cleared
// before those members go. An object that was never installed leaves the globals alone, as they
// may belong to another.
AppGameHooks::~AppGameHooks() {
    if (!installed_) return;
    setEngineHooks(nullptr);
    setFormStack(nullptr);
    setFormStackServices(nullptr);
    setMainFormFactory(nullptr);
    setSubScreenFactory(nullptr);
}

// A second call does nothing, which lets createGameState call it freely.
void AppGameHooks::install() {
    if (installed_) return;
    installed_ = true;
    setEngineHooks(&engineServices_);
    setFormStack(&formStack_);
    setFormStackServices(&formStackServices_);
    setMainFormFactory(&mainForms_);
    setSubScreenFactory(&subScreens_);
}

// The order matters: the hooks and factories are in place before AppData is first asked for here.
// Calling again is harmless.
void AppGameHooks::createGameState() {
    install();
    AppData::getInstance();
}

// Null when the boot form is missing or is not an engine form.
FormBase* AppGameHooks::bootForm() {
    createGameState();
    return dynamic_cast<FormBase*>(AppData::getInstance()->bootForm);
}

// Always returns two lists; a table that is absent gives an empty one, so callers can index both.
std::vector<std::vector<String>> AppGameHooks::nameLists() {
    createGameState();
    Ary<StringArray>& tables = AppData::nameTables;
    return {texts(tables.length > 0 ? tables.get(0) : nullptr),
            texts(tables.length > 1 ? tables.get(1) : nullptr)};
}

bool AppGameHooks::loadSystem() {
    return AppData::getInstance()->loadSystemOrDefaults();
}

// Returns a copy, so changing it does not alter the settings; setSystemSetting does that.
std::vector<int> AppGameHooks::systemSettings() {
    return AppData::getInstance()->settingsRecord.ints;
}

void AppGameHooks::setBgmVolume(int level) {
    AppData::getInstance()->setBgmVolume(level);
}

void AppGameHooks::reapplyBgmVolume() {
    AppData::getInstance()->restoreBgmVolume();
}

bool AppGameHooks::isSePlaying(int id) {
    return AppData::getInstance()->isSeSlotPlaying(id);
}

FormManager* AppGameHooks::formManager() {
    return AppFormManager::getInstance();
}

void AppGameHooks::resumeForms() {
    AppFormManager::getInstance()->resume();
}

// The leading :: picks the global function; without it the method would call itself without end.
void AppGameHooks::loadSoftKeyTable(Ary<Ary<String>>* rows) {
    ::loadSoftKeyTable(rows);
}

void AppGameHooks::loadTextTable(Ary<Ary<String>>* rows) {
    ::loadTextTable(rows);
}

// An index outside the record is ignored. The change is in memory only until saveSystem is called.
void AppGameHooks::setSystemSetting(int index, int value) {
    std::vector<int>& ints = AppData::getInstance()->settingsRecord.ints;
    if (index >= 0 && index < static_cast<int>(ints.size())) ints[static_cast<size_t>(index)] = value;
}

void AppGameHooks::saveSystem() {
    AppData::getInstance()->saveSystem();
}

Image* AppGameHooks::raceMapImage() {
    return AppData::getInstance()->offscreenImage;
}

ResourceManager* AppGameHooks::effectResources() {
    return AppData::getInstance()->racePack;
}

// A snapshot of the race screen, filled by position in the order of the RaceView fields. A form of
// another kind gives the default value.
GameHooks::RaceView AppGameHooks::raceView(FormBase* race) {
    auto* screen = dynamic_cast<RaceScreen*>(race);
    if (screen == nullptr) return {};
    return {screen->active, screen->ceremonyPainted, screen->panelShown, screen->getViewWidth(),
            screen->getViewHeight()};
}

void AppGameHooks::resetLayout(FormBase* form) {
    if (auto* room = dynamic_cast<RoomForm*>(form)) room->resetLayout();
    if (auto* race = dynamic_cast<RaceScreen*>(form)) race->resetLayout();
}

// A form that is not a MyFormBase, null included, counts as having handled the event.
bool AppGameHooks::handleEvent(FormBase* form, TouchEvent& e) {
    auto* gameForm = dynamic_cast<MyFormBase*>(form);
    return gameForm == nullptr || gameForm->handleEvent(e) != 0;
}

bool AppGameHooks::isModeFlagSet(FormBase* subForm) {
    auto* screen = dynamic_cast<SubFormRequest*>(subForm);
    return screen != nullptr && screen->isModeFlagSet();
}

// Finds the key that answers the form on top, or 0 when no key should be pressed. The tests run
// from the stack as a whole to sub-screens, then the room and the race.
int AppGameHooks::answerKey() {
    FormManager* forms = formManager();
    if (forms == nullptr || forms->getFormCount() == 0) return 0;
    FormBase* top = forms->getCurrentForm();
    // Looks at the bottom of the stack, so sub-screens opened over the title give no key either.
    if (dynamic_cast<TitleForm*>(forms->getForm(0)) != nullptr) return 0;
    if (auto* screen = dynamic_cast<SubFormRequest*>(top)) {
        if (screen->isModeFlagSet()) return 0;
        // Other sub-screens name their own answer, and whatever is not left or right counts as
        // select.
        if (screen->mode != kModeCarryOverList) {
            switch (screen->answer()) {
            case SubFormRequest::ANSWER_LEFT:
                return KeyState::kLeft;
            case SubFormRequest::ANSWER_RIGHT:
                return KeyState::kRight;
            default:
                return KeyState::kSelect;
            }
        }
        // The list closes with "戻る", on whichever soft key shows it.
        const String& back = *AppData::softKeyCaptions.slots.at(kCaptionBack);
        Canvas* canvas = Canvas::getInstance();
        // The caption decides, not a fixed side. If both keys show it the first wins, and if
        // neither does there is no key to press.
        if (canvas->getSoftLabel1().text == back.text) return KeyState::kSoftKey1;
        if (canvas->getSoftLabel2().text == back.text) return KeyState::kSoftKey2;
        return 0;
    }
    if (auto* room = dynamic_cast<RoomForm*>(top)) return room->state == kRaceDayPanel ? KeyState::kSelect : 0;
    if (auto* race = dynamic_cast<RaceScreen*>(top)) return race->waitsForSelect() ? KeyState::kSelect : 0;
    return 0;
}

std::optional<std::array<int, 2>> AppGameHooks::drawScrollBar(FormBase* lineup, Graphics* g, int x, int y, int w,
                                                              int h, int top, int last, int visible,
                                                              bool touched) {
    // The form only proves that the caller is the lineup; the drawing itself is static. The thumb
    // is returned by value, so the caller does not depend on the storage behind the pointer, and
    // no thumb gives an empty result.
    if (dynamic_cast<LineupForm*>(lineup) == nullptr) return std::nullopt;
    const std::array<int, 2>* thumb = LineupForm::drawScrollBar(g, x, y, w, h, top, last, visible, touched);
    if (thumb == nullptr) return std::nullopt;
    return *thumb;
}
