#pragma once

// The sponsor and end screens: the score sheet (14), the new-game set-up
// (18), team information (22), the sponsor screens (26 to 28, 75), the half-
// year sponsor payment (66), the pickers (78, 79) and the carried-over
// record list (80). Their steps are static functions of this class,
// registered in the rows of the screen table (ScreenTable.cpp).
class SponsorScreens {};
