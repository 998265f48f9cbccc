#pragma once

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/data/RoomScreen.h"
#include "game/screens/MyFormBase.h"

class SubForm;

// The room screen (form id 2), made once by the game state. Until the room
// is built it stands in for it: no time passes; its soft keys open the save
// screen ("セーブ") and the room menu ("メニュー"), and a race result waiting
// at init (room state 4) is taken at the first update.
class RoomForm : public virtual MyFormBase, public RoomScreen {
  public:
    // The states' soft-key captions: 0 "セーブ" / "メニュー", 1 blank /
    // "戻る", 2 to 4 blank.
    static Vector<NumArray<int>> stateCaptions;

    RoomForm();
    ~RoomForm() override;

    int init() override;
    int update() override;
    void paint(Graphics* g) override;

    // Applies the state's captions, enters it and restarts stateCounter.
    void setState(int n);
    // Stores the game view's logical size.
    void resetLayout();

    void invalidateView() override {}
    void setPendingBox(SubFormRequest* box) override;
    SubFormRequest* getPendingBox() override { return pendingForm; }
    // State 3 with its two counters at 0.
    void startGarageExpansion() override;

    // Room state 0 to 4 and the counter since it was entered.
    int state = 0;
    // The side menu (mode 2 at (5, 25)), made by the first init; owned.
    SubForm* menuForm = nullptr;
    int stateCounter = 0;
    // The promotion question of the scripts; owned.
    SubFormRequest* pendingForm = nullptr;
    int fadeBack = 0;
    int fadeCounter = 0;
    int layoutWidth = 0;
    int layoutHeight = 0;
};
