/*
 * Grows the panel list on demand, so a reference returned earlier may dangle after a higher group
 * is asked for.
 */
#include "game/data/RoomScreen.h"

#include <string>

RoomScreen::GroupPanel& RoomScreen::groupPanel(int g)
{
    if (g < 0) {
        throw std::string("ArrayIndexOutOfBoundsException");
    }
    if (static_cast<size_t>(g) >= groupPanels.size()) {
        groupPanels.resize(static_cast<size_t>(g) + 1);
    }
    return groupPanels[static_cast<size_t>(g)];
}
