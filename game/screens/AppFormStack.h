#pragma once

#include "game/data/FormStack.h"

class FormBase;
class GameForm;

// The game state's form stack over the game's form manager: the forms it
// shows are the screens' forms (engine forms that are also game forms).
// Closing is the manager's: the form starts closing and is released and
// taken off in the manager's next frame step.
class AppFormStack : public FormStack {
  public:
    void showForm(GameForm* anchor, GameForm* f) override;
    void changeForm(GameForm* f) override;
    void closeForm(GameForm* f) override;
    GameForm* getCurrentForm() override;
    GameForm* getActiveForm() override;
    int getFormCount() override;
    GameForm* getForm(int index) override;

    static FormBase* toForm(GameForm* f);
    static GameForm* toGameForm(FormBase* f);
};
