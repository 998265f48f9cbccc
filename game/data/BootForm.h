#pragma once

#include "game/data/FormStandIn.h"

// The boot form (id 0), the first form the application shows.
class BootForm : public FormStandIn {
public:
    BootForm()
        : FormStandIn(0)
    {
    }
};
