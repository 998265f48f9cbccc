#pragma once

class Graphics;
class SubForm;

// The car screens: new car development (31), the group pickers (46 to 51),
// the race car picker (52), the garage (54), the finance report (64) and the
// work and level-up results (68 to 72). Their steps are static functions of
// this class, registered in the rows of the screen table (ScreenTable.cpp).
//
// Two painters here are cards that other screens draw too: the group card
// (page 0 of the group screen 43 and the pickers 46 to 51) and the machine
// card (52, the garage 54 and the repair order 77). The body choice painter
// also draws the carried-over body choice (78).
class CarScreens {
  public:
    // --- New car development (31): the body, then the drive, then the
    // group (a picker 47 over it); the development is paid when the group
    // is chosen.
    static void setUpDevelopment(SubForm& form);
    static int updateDevelopment(SubForm& form);
    // The body page (31 in steps 0 and 1, 78) and the drive page (31 in
    // steps 2 and 3).
    static void paintBodyChoice(SubForm& form, Graphics* g);

    // --- Group pickers. 46, 47, 48 and 50: a group with members that is not
    // busy; 49 (the hiring page's): any group; 51: a group of values with
    // members. result is the group index, -1 when backed out of.
    static int updateGroupPicker(SubForm& form);
    static int updateHiringGroupPicker(SubForm& form);
    static int updateDriverGroupPicker(SubForm& form);
    // The group card: page 0 of the group screen (43) and the pickers.
    static void paintGroupCard(SubForm& form, Graphics* g);

    // --- The race car picker (52): result the chosen garage slot.
    static int updateCarPicker(SubForm& form);
    // --- The garage (54).
    static void setUpGarage(SubForm& form);
    static int updateGarage(SubForm& form);
    // The machine card of 52, 54 and 77.
    static void paintMachineCard(SubForm& form, Graphics* g);
    // How much of its bar the card fills for a driving value, per mille:
    // 400 fills 70 per cent, 900 and more all of it.
    static int barFill(int value);

    // --- The finance report (64): the month and the year page.
    static int updateFinance(SubForm& form);
    static void paintFinance(SubForm& form, Graphics* g);

    // --- The work and level-up results: 68 a new machine, 69 parts fitted,
    // 70 a part improved, 71 a car body improved, 72 levels gained in a
    // race. The set-ups of 71 and 72 apply the gains to the bodies and their
    // cars.
    static void setUpResult(SubForm& form);
    static int updateWorkResult(SubForm& form);
    static void paintWorkResult(SubForm& form, Graphics* g);
    static int updateLevelResult(SubForm& form);
    static void paintLevelResult(SubForm& form, Graphics* g);
};
