#pragma once

// The parts and research screens: the research list (29), the parts choice
// (32), the improvement lists and pages (35 to 38), parts fitting (67), car
// dismantling (73) and painting (76). Their steps are static functions of
// this class, registered in the rows of the screen table (ScreenTable.cpp).
class PartScreens {};
