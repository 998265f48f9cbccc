#pragma once

// The menus: the room menu (2), the pop-up menus (3 to 7, 17, 44, 45, 59,
// 63), the settings (9), the how-to-play pages (10) and the save screen
// (11). Their steps are static functions of this class, registered in the
// rows of the screen table (ScreenTable.cpp).
class MenuScreens {};
