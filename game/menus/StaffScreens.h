#pragma once

// The staff screens: driver training and mechanic level-up (41, 42), the
// group screen (43), the staff list and its pages (57, 58), hiring and
// dismissal (60 to 62), the contract expiry dialog (74) and the repair order
// (77). Their steps are static functions of this class, registered in the
// rows of the screen table (ScreenTable.cpp).
class StaffScreens {};
