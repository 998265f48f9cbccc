#pragma once

#include "core/String.h"

class SubFormRequest;

// What the results, the result phases and the ceremony need of the race
// screen: its race-day state, the view, the screens it opens above itself,
// the way back to the room and its texts. The race screen answers it; the
// tests answer it with a fake.
class RaceDayScreen {
  public:
    virtual ~RaceDayScreen() = default;

    // The race-day state: 0 pre-race, 1 start, 2 race, 3 results, 4 ceremony.
    virtual int raceState() = 0;
    // Enters state s with what the screen does for it (its soft keys; for
    // the ceremony its packs, the stand lowered and its sounds).
    virtual void setRaceState(int s) = 0;
    // The view is centred on the map point (x, y); the view point, game
    // ints 4 and 5, follows.
    virtual void centreViewOn(int x, int y) = 0;
    // The camera goes to the map's origin (the season champion's stage).
    virtual void resetCamera() = 0;
    // The line-up pan is over: the start's pan begins at the view point.
    virtual void endLineUpPan() = 0;
    // The view follows the player's racer `index` (into the players) on the
    // grid; with two racers the card panel turns to it.
    virtual void selectRacerOnGrid(int index) = 0;
    // Shows screen directly above the race screen as its child; the race
    // screen owns it from now on, and its update waits while it is shown.
    virtual void openChildScreen(SubFormRequest* screen) = 0;
    // A child screen is held (shown, or closed and not yet taken).
    virtual bool hasChildScreen() = 0;
    // The result the closed child left (-1 none); the child is let go of.
    virtual int takeScreenResult() = 0;
    // The form stack changes to the room screen.
    virtual void returnToRoom() = 0;
    // The map view's two images are filled black and every form repaints.
    virtual void blackOutView() = 0;
    // The state's frame counter counts one more (the ceremony's flakes).
    virtual void countStateFrame() = 0;
    // An amount in units of 10,000 yen as the player reads it.
    virtual String moneyText(long long value) = 0;
    // A text through the localised-text table.
    virtual String localText(const String& text) = 0;
};
