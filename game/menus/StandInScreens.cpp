#include "game/menus/StandInScreens.h"

#include <string>

#include "engine/Console.h"
#include "engine/graphics/Graphics.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kRowHeight = 20;

} // namespace

int StandInScreens::updates = 0;

int StandInScreens::update(SubForm& form) {
    ++updates;
    consoleWrite("SubForm " + std::to_string(form.mode) + ": no screen has this mode; closed");
    if (form.childForm != nullptr) form.takeChildResult();
    return form.close(-1);
}

// Painted at most in the frame it closes: a box naming the mode, centred
// in the design area as a full screen is.
void StandInScreens::paint(SubForm& form, Graphics* g) {
    if (g == nullptr) return;
    const int y = 120 - (kRowHeight + 8) / 2;
    g->setColor(235, 235, 255);
    g->fillRect(20, static_cast<float>(y), 200, kRowHeight + 8);
    g->setColor(28, 28, 28);
    g->drawRect(20, static_cast<float>(y), 200, kRowHeight + 8);
    g->drawString(String("SubForm " + std::to_string(form.mode)), 28, static_cast<float>(y + 4));
}
