#pragma once

#include "game/data/FormStandIn.h"

#include <vector>

class DelayEvent;

// The least of a management sub-screen (form id 5) that the game state opens
// before the management screens exist: its mode and its int value list, as
// the creator filled them. Mode 53 is the unlock notice, whose values are
// {kind, id}: 0 a car body, 1 a drive type, 2 a part, 3 a sponsor.
class SubFormRequest : public FormStandIn {
public:
    static constexpr int UNLOCK_NOTICE = 53;

    SubFormRequest(int mode, std::vector<int> values)
        : FormStandIn(5)
        , mode(mode)
        , values(std::move(values))
    {
    }

    int mode;
    std::vector<int> values;
    // The script continuation run when the screen is released; not owned.
    DelayEvent* continuation = nullptr;
};
