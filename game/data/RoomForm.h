#pragma once

#include "game/data/FormStandIn.h"

#include <array>
#include <vector>

class AppData;
class SubFormRequest;

// The room form (id 2). It takes the game state while the game state is
// still starting up. The stand-in keeps what the scripts set: the room's own
// state with its two step counters, and the pending confirmation box.
class RoomForm : public FormStandIn {
public:
    RoomForm();
    ~RoomForm() override;
    RoomForm(const RoomForm&) = delete;
    RoomForm& operator=(const RoomForm&) = delete;

    // The room's own state (not the form's life-cycle state).
    void setState(int s) { roomState = s; }
    // The view is drawn afresh every frame; nothing to do.
    void invalidateView() {}
    // Held until replaced or the room goes; the form stack shows it.
    void setPendingBox(SubFormRequest* box);
    SubFormRequest* getPendingBox() const { return pendingBox; }

    // What a group's work panel shows of its car: three parameter values
    // (0 is read again from the car), and for each a change and the frames
    // it has been shown. The group layout sets it afresh.
    struct GroupPanel {
        std::array<int, 3> values = {0, 0, 0};
        std::array<int, 3> changes = {0, 0, 0};
        std::array<int, 3> timers = {0, 0, 0};
    };
    // The panel of group g, made on first use.
    GroupPanel& groupPanel(int g);

    AppData* appData;
    int roomState = 0;
    std::vector<int> stepCounters = std::vector<int>(2, 0);

private:
    SubFormRequest* pendingBox = nullptr;
    std::vector<GroupPanel> groupPanels;
};
