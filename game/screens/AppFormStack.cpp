/*
 * Translates between the game's forms and the engine's, and passes each request to the one form
 * manager. Forms are cast on the way in and cast back on the way out, so a null result can mean
 * either no form or one that is not a game form.
 */
#include "game/screens/AppFormStack.h"

#include "engine/forms/FormManager.h"
#include "game/data/GameForm.h"
#include "game/screens/AppFormManager.h"

// A cast across two base classes, which works only when the object is both; null stays null.
FormBase* AppFormStack::toForm(GameForm* f) {
    return dynamic_cast<FormBase*>(f);
}

GameForm* AppFormStack::toGameForm(FormBase* f) {
    return dynamic_cast<GameForm*>(f);
}

// The manager gets the form only if the cast succeeds. A refused form is deleted unless it has an
// owner, so the caller must not use it afterwards.
void AppFormStack::showForm(GameForm* anchor, GameForm* f) {
    FormBase* form = toForm(f);
    if (form == nullptr) {
        // Not a screen: nothing can show it, and nobody else holds it.
        if (f != nullptr && f->getOwner() == nullptr) delete f;
        return;
    }
    AppFormManager::getInstance()->showForm(toForm(anchor), form);
}

void AppFormStack::changeForm(GameForm* f) {
    if (FormBase* form = toForm(f)) AppFormManager::getInstance()->changeForm(form);
}

void AppFormStack::closeForm(GameForm* f) {
    FormBase* form = toForm(f);
    AppFormManager* forms = AppFormManager::getInstance();
    // Only a form on the stack; the manager would take null for the top one.
    if (form != nullptr && forms->indexOf(form) >= 0) forms->closeForm(form);
}

GameForm* AppFormStack::getCurrentForm() {
    return toGameForm(AppFormManager::getInstance()->getCurrentForm());
}

GameForm* AppFormStack::getActiveForm() {
    return toGameForm(AppFormManager::getInstance()->getActiveForm());
}

int AppFormStack::getFormCount() {
    return AppFormManager::getInstance()->getFormCount();
}

GameForm* AppFormStack::getForm(int index) {
    return toGameForm(AppFormManager::getInstance()->getForm(index));
}
