#pragma once

#include "engine/app/GameHooks.h"
#include "game/screens/AppFormStack.h"
#include "game/screens/EngineServices.h"
#include "game/screens/FormChangeReport.h"

class MainFormFactory;
class SubScreenFactory;

// The engine's view of the game, for real: the game state (AppData) with its
// forms, settings and sound, the game's form manager, and the screens'
// answers to the game view. Making the game state installs the engine
// services of the game state, the form stack over the game's form manager,
// the form stack's services (which report form changes in headless runs)
// and the two form factories given (the boot, title, room and race forms,
// and the sub-screens); the destructor takes them out again.
class AppGameHooks : public GameHooks {
  public:
    AppGameHooks(MainFormFactory& mainForms, SubScreenFactory& subScreens);
    AppGameHooks(const AppGameHooks&) = delete;
    AppGameHooks& operator=(const AppGameHooks&) = delete;
    ~AppGameHooks() override;

    void createGameState() override;
    FormBase* bootForm() override;
    std::vector<std::vector<String>> nameLists() override;
    // The settings record; a damaged one is kept aside and the defaults take
    // its place (AppData::loadSystemOrDefaults).
    bool loadSystem() override;
    std::vector<int> systemSettings() override;
    void setBgmVolume(int level) override;
    void reapplyBgmVolume() override;
    bool isSePlaying(int id) override;
    FormManager* formManager() override;
    void resumeForms() override;

    void loadSoftKeyTable(Ary<Ary<String>>* rows) override;
    void loadTextTable(Ary<Ary<String>>* rows) override;

    void setSystemSetting(int index, int value) override;
    void saveSystem() override;
    // The race image "RaceForm off 1" of the game state.
    Image* raceMapImage() override;
    // The race pack, whose bank 3 is the racer card.
    ResourceManager* effectResources() override;
    // The race screen's flags and the size of its view (RaceScreen).
    RaceView raceView(FormBase* race) override;
    // The room's or the race screen's layout after the game view's size
    // changed.
    void resetLayout(FormBase* form) override;
    // The current form's own touch handling (MyFormBase::handleEvent).
    bool handleEvent(FormBase* form, TouchEvent& e) override;
    bool isModeFlagSet(FormBase* subForm) override;
    // Select for a sub-screen that is no menu (the carry-over list's "戻る"
    // key), the room's race-day panel and the race day's waiting states;
    // nothing over the title (its new-game window is the player's to fill
    // in) or for the room and a menu.
    int answerKey() override;
    // The news page's scroll bar (LineupForm::drawScrollBar).
    std::optional<std::array<int, 2>> drawScrollBar(FormBase* lineup, Graphics* g, int x, int y, int w, int h,
                                                    int top, int last, int visible, bool touched) override;

  private:
    // Installs the seams of the game state once.
    void install();

    MainFormFactory& mainForms_;
    SubScreenFactory& subScreens_;
    EngineServices engineServices_;
    AppFormStack formStack_;
    FormChangeReport formStackServices_;
    bool installed_ = false;
};
