#pragma once

#include <vector>

class Graphics;
class SubForm;

// The steps of the modes that are not built yet: they keep what their opener
// hands them, paint a plain labelled box and answer as follows.
//
// - 20 (race day): lines up the first group of the team that has a driver
//   and a ready car (game ints 26/27 the group and the car's place, 28/29
//   -1) and closes with 1, which starts the race day; without one it
//   withdraws (the race-day entry's race is run without the player) and
//   closes with -1.
// - 74 (contract ends): renews the person's contract for 12 months, paying
//   the renewal fee, and closes.
// - 65 (practice run, {figure index, circuit id, time to beat}): sets the
//   racer up for the race as its run would and closes with its estimated lap
//   time in ms.
// - every other mode closes with -1 at its first update.
class StandInScreens {
  public:
    static int update(SubForm& form);
    static void paint(SubForm& form, Graphics* g);

    // Updates of the stand-ins so far, for the tests that check that no
    // built mode reaches them.
    static int updates;
    // What each stand-in reached so far was handed by its opener, since it
    // closes in the frame it opens.
    struct Reached {
        int mode;
        int targetIndex;
        int targetIndex2;
        int subIndex;
        std::vector<int> values;
    };
    static std::vector<Reached> reached;
};
