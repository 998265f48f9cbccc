#pragma once

#include "game/data/FormStandIn.h"
#include "game/data/RaceScreen.h"

class AppData;

// The race screen of the game state alone, made last by the game state's
// start-up.
class RaceFormStandIn : public FormStandIn, public RaceScreen {
  public:
    RaceFormStandIn();

    int getViewWidth() override { return 0; }
    int getViewHeight() override { return 0; }
    void resetLayout() override {}
    void invalidateView() override {}
    void stepRace(bool /*forced*/) override {}

    AppData* appData;
};
