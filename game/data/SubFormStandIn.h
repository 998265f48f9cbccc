#pragma once

#include "game/data/SubFormRequest.h"

#include <string>
#include <vector>

// A sub-screen of the game state alone (the data tests and the bundle
// checker): it keeps what it was asked to show, and releasing it runs its
// continuation.
class SubFormStandIn : public SubFormRequest {
public:
    explicit SubFormStandIn(int mode, std::vector<int> values = {})
        : SubFormRequest(mode, std::move(values))
    {
    }

    int getId() const override { return FORM_ID; }
    int release() override { return runContinuation(); }
    bool isModeFlagSet() override { return modeFlag; }

    // What it is ("screen", "message box", "confirm", "talk", "event
    // message", "news") and the talk line or news it was made for (-1 none).
    std::string shows = "screen";
    int number = -1;
    // Whether it stands for a menu.
    bool modeFlag = false;
};
