#pragma once

#include "game/data/GameForm.h"

class Human;

// The race screen (form id 3) as the game state, the sub-screens and the
// engine's hooks reach it: they cannot see the race's own library.
class RaceScreen : public virtual GameForm {
public:
    // Set by the script step that shows the race screen for the season
    // champion's ceremony alone; the race day clears it when it is released.
    bool ceremonyOnly = false;
    // The figure whose popup is shown; not owned, null none. Cleared when the
    // figure leaves the scene.
    Human* popupFigure = nullptr;

    // From the race day's start to its release: the game view shows the race
    // image under the screen's own picture.
    bool active = false;
    // The ceremony was painted since the race day started.
    bool ceremonyPainted = false;
    // The last paint of the race view drew the result panel.
    bool panelShown = false;

    // The part of the race image the view shows, in map units.
    virtual int getViewWidth() = 0;
    virtual int getViewHeight() = 0;
    // A new layout after the screen's size changed.
    virtual void resetLayout() = 0;
    // The cached map view is rebuilt at the next paint.
    virtual void invalidateView() = 0;
    // Ends the race at once; forced: the player gives up, the player's cars
    // still running end last without a time.
    virtual void stepRace(bool forced) = 0;
    // The race day waits for the player's select (or a tap on its view):
    // its map and qualifying before the start, its result pages and its
    // ceremony; not while the cars count down and race.
    virtual bool waitsForSelect() { return false; }
};
