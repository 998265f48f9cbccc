#include "game/menus/StandInScreens.h"

#include <string>

#include "engine/Console.h"
#include "game/menus/SubForm.h"

int StandInScreens::updates = 0;

int StandInScreens::update(SubForm& form) {
    ++updates;
    consoleWrite("SubForm " + std::to_string(form.mode) + ": no screen has this mode; closed");
    if (form.childForm != nullptr) form.takeChildResult();
    return form.close(-1);
}

void StandInScreens::paint(SubForm&, Graphics*) {}
