/*
 * Counts subIndex down once per update, closes at zero or below, paints nothing.
 */
#include "game/menus/WaitScreens.h"

#include "game/menus/SubForm.h"

int WaitScreens::update(SubForm& form) {
    form.subIndex -= 1;
    if (form.subIndex > 0) return 1;
    return form.close();
}

void WaitScreens::paint(SubForm& /*form*/, Graphics* /*g*/) {}
