#pragma once

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/screens/MyFormBase.h"

class AppData;
class Human;

// The boot screen (form id 0), the first form the program shows. Until the
// staged loader is built it stands in for it: on a first start it saves the
// default settings, it shows itself for one frame, does what the loader's
// final step does with the data in hand (the built-in manual and the
// preparation of the figures) and changes to the title form.
class BootForm : public virtual MyFormBase {
  public:
    // The states' soft-key captions: seven states, both keys blank.
    static Vector<NumArray<int>> stateCaptions;

    BootForm();

    int init() override;
    int update() override;
    void paint(Graphics* g) override;

    // Applies the state's captions, enters it and restarts frameCounter.
    void setState(int n);

    // Appends the 32 pages of the device language to manualPages (English on
    // every device that is not Japanese).
    static void buildManualPages();
    // The people table is built afresh from the kept lines of "charas.txt";
    // then every figure that can be shown is handed to the game state's
    // figure-picture preparation (collectFigures), and the temporary ones go
    // again.
    void prepareHumans();
    // Appends to figures: ten person figures (variants 0-9) per person
    // without flag 16, in id order, then ten vehicle figures (id = body
    // slot + 1000) per car body, then the game state's own figures. A gap in
    // the people table is skipped.
    static void collectFigures(AppData* data, Vector<Human>& figures);

    // Screen state 0 to 6; frameCounter counts updates 0 to 15.
    int state = 0;
    int frameCounter = 0;
};
