#pragma once

// The car screens: new car development (31), the group pickers (46 to 51),
// the race car picker (52), the garage (54), the finance report (64) and the
// work and level-up results (68 to 72). Their steps are static functions of
// this class, registered in the rows of the screen table (ScreenTable.cpp).
class CarScreens {};
