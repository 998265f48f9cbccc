#pragma once

#include "game/data/FormStandIn.h"
#include "game/data/RaceScreen.h"

class AppData;

// The race screen of the game state alone, made last by the game state's
// start-up.
class RaceFormStandIn : public FormStandIn, public RaceScreen {
  public:
    RaceFormStandIn();

    void invalidateView() override {}
    // Counts the withdrawals asked for.
    void stepRace(bool retire) override { retirements += retire ? 1 : 0; }

    int retirements = 0;

    AppData* appData;
};
