#pragma once

#include "game/data/SubFormRequest.h"

#include <vector>

// A sub-screen of the game state alone: releasing it runs its continuation.
class SubFormStandIn : public SubFormRequest {
public:
    explicit SubFormStandIn(int mode, std::vector<int> values = {})
        : SubFormRequest(mode, std::move(values))
    {
    }

    int getId() const override { return FORM_ID; }
    int release() override { return runContinuation(); }
};
