#pragma once

#include "game/data/FormStandIn.h"

class AppData;
class Human;

// The race form (id 3), made last by the game state's start-up.
class RaceForm : public FormStandIn {
public:
    RaceForm();

    AppData* appData;
    // Set to 1 by the script step that starts a race day.
    signed char startFlag = 0;
    // The figure the race view follows; not owned, null none.
    Human* followedFigure = nullptr;
};
