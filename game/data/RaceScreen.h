#pragma once

#include "game/data/GameForm.h"

class Human;

// The race screen (form id 3) as the game state reaches it.
class RaceScreen : public virtual GameForm {
  public:
    // Set to 1 by the script step that starts a race day.
    signed char startFlag = 0;
    // The figure the race view follows; not owned, null none.
    Human* followedFigure = nullptr;

    // The cached map view is rebuilt at the next paint.
    virtual void invalidateView() = 0;
    // With retire the running race ends at once: the racers still running
    // count as retired and the results are processed (the race-day menu's
    // withdrawal).
    virtual void stepRace(bool retire) = 0;
};
