#pragma once

#include "game/data/GameForm.h"

#include <array>
#include <vector>

class SubFormRequest;

// The room screen (form id 2) as the game state reaches it: the scripts'
// garage expansion and promotion question, and the view that the garage
// expansion and the display settings redraw.
class RoomScreen : public virtual GameForm {
public:
    // The room draws its view afresh every frame; nothing to rebuild.
    virtual void invalidateView() = 0;
    // The promotion question: held, with the room as its owner, until
    // replaced or answered; null lets go of the one held.
    virtual void setPendingBox(SubFormRequest* box) = 0;
    virtual SubFormRequest* getPendingBox() = 0;
    // Room state 3 (the garage expansion) with its two counters at 0.
    virtual void startGarageExpansion() = 0;

    // What a group's work panel shows of its car: three parameter values
    // (0 is read again from the car), and for each a change and the frames
    // it has been shown. The group layout sets it afresh.
    struct GroupPanel {
        std::array<int, 3> values = {0, 0, 0};
        std::array<int, 3> changes = {0, 0, 0};
        std::array<int, 3> timers = {0, 0, 0};
    };
    // The panel of group g, made on first use; a negative g raises
    // "ArrayIndexOutOfBoundsException".
    GroupPanel& groupPanel(int g);

private:
    std::vector<GroupPanel> groupPanels;
};
