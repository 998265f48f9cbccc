#pragma once

#include "game/data/FormStandIn.h"

class AppData;

// The room form (id 2). It takes the game state while the game state is
// still starting up.
class RoomForm : public FormStandIn {
public:
    RoomForm();

    AppData* appData;
};
