#pragma once

#include "game/data/RaceScreen.h"
#include "game/screens/MyFormBase.h"

// The race screen (form id 3). Until the race is built it stands in for it:
// at its first update the race-day entry's race is run without the player's
// cars (which leaves the result in game int 17) and the room takes over
// again.
class RaceForm : public virtual MyFormBase, public RaceScreen {
  public:
    RaceForm();

    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    // The cached view position: rebuilt at the next paint.
    void invalidateView() override;
    // The stand-in runs no race of its own (it leaves in its first update):
    // it counts the withdrawals asked for.
    void stepRace(bool retire) override { retirements += retire ? 1 : 0; }

    int retirements = 0;

    int viewX = 0;
    int viewY = 0;
};
