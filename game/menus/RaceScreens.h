#pragma once

// The race screens: the race schedule (19), the race line-up (20), the team
// standings (21), the entry lists (39, 40) and the race car setting (65).
// Their steps are static functions of this class, registered in the rows of
// the screen table (ScreenTable.cpp).
class RaceScreens {};
