#pragma once

class Graphics;
class SubForm;

// The modes that have a record but no screen (23-25, 30, 33, 34, 55 and 56;
// nothing in the game opens them): such a sub-screen writes one console line
// naming its mode and closes with -1 at its first update.
class StandInScreens {
  public:
    static int update(SubForm& form);
    static void paint(SubForm& form, Graphics* g);

    // Updates so far, for the tests that check that no built mode reaches
    // them.
    static int updates;
};
