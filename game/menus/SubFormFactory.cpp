#include "game/menus/SubFormFactory.h"

#include "game/menus/SubForm.h"

SubFormRequest* SubFormFactory::make(int mode, const std::vector<int>& values) {
    auto* screen = new SubForm(mode);
    screen->values = values;
    return screen;
}
