#pragma once

#include "game/data/FormStandIn.h"
#include "game/data/RoomScreen.h"

#include <vector>

class AppData;

// The room of the game state alone. It takes the game state while the game
// state is still starting up and keeps what the scripts set: the room's own
// state with its two step counters, and the pending confirmation box.
class RoomFormStandIn : public FormStandIn, public RoomScreen {
public:
    RoomFormStandIn();
    ~RoomFormStandIn() override;
    RoomFormStandIn(const RoomFormStandIn&) = delete;
    RoomFormStandIn& operator=(const RoomFormStandIn&) = delete;

    void invalidateView() override {}
    void setPendingBox(SubFormRequest* box) override;
    SubFormRequest* getPendingBox() override { return pendingBox; }
    void startGarageExpansion() override;

    AppData* appData;
    // The room's own state (not the form's life-cycle state).
    int roomState = 0;
    std::vector<int> stepCounters = std::vector<int>(2, 0);

private:
    SubFormRequest* pendingBox = nullptr;
};
