#pragma once

#include "core/Object.h"
#include "core/Vector.h"
#include "game/data/GameForm.h"

// The game's form stack as the game state uses it: showing a form above
// another, changing to a form, closing one, and asking which forms are shown.
// The screens install the game's form manager behind it at start-up; until
// then every game state keeps a stand-in stack of its own.
class FormStack {
public:
    virtual ~FormStack() = default;

    // f goes directly above anchor, on top when anchor is null or not shown.
    virtual void showForm(GameForm* anchor, GameForm* f) = 0;
    // f becomes the only form shown.
    virtual void changeForm(GameForm* f) = 0;
    // f is closed: its release runs and it leaves the stack.
    virtual void closeForm(GameForm* f) = 0;
    // The top form; null for an empty stack.
    virtual GameForm* getCurrentForm() = 0;
    // The form whose step runs, else the top form.
    virtual GameForm* getActiveForm() = 0;
    virtual int getFormCount() = 0;
    // Index 0 is the bottom form.
    virtual GameForm* getForm(int index) = 0;
};

// A stack that does at once what the form manager does over frames: a closed
// form is released and leaves the stack in the same call. It owns the forms
// it shows.
class FormStackStandIn : public FormStack {
public:
    void showForm(GameForm* anchor, GameForm* f) override;
    void changeForm(GameForm* f) override;
    void closeForm(GameForm* f) override;
    GameForm* getCurrentForm() override;
    GameForm* getActiveForm() override;
    int getFormCount() override { return forms.size(); }
    GameForm* getForm(int index) override { return forms.elementAt(index); }

    // The form whose step is taken to run; the top form when null or not
    // shown.
    GameForm* activeForm = nullptr;

private:
    Vector<GameForm> forms;
};

// The stack installed by the screens, or null.
FormStack* installedFormStack();
// Installs a stack that the caller keeps alive; null brings back each game
// state's own stand-in.
void setFormStack(FormStack* stack);
