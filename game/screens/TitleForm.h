#pragma once

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/screens/MyFormBase.h"

// The title screen (form id 1). Until the title screen is built it stands in
// for it: select opens the new-game screen for slot 0 with the ten colour
// cars, which starts the game in the room.
class TitleForm : public virtual MyFormBase {
  public:
    // The states' soft-key captions: "ｻｲﾄ" / blank, then blank / "戻る" twice.
    static Vector<NumArray<int>> stateCaptions;

    TitleForm();

    int init() override;
    int update() override;
    void paint(Graphics* g) override;

    void setState(int n);

    // Screen state 0 to 2.
    int state = 0;
};
