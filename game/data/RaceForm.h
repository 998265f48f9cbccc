#pragma once

#include "game/data/FormStandIn.h"

class AppData;

// The race form (id 3), made last by the game state's start-up.
class RaceForm : public FormStandIn {
public:
    RaceForm();

    AppData* appData;
    // Set to 1 by the script step that starts a race day.
    signed char startFlag = 0;
};
