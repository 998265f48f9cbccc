#pragma once

#include "game/data/FormStandIn.h"

// The title form (id 1).
class TitleForm : public FormStandIn {
public:
    TitleForm()
        : FormStandIn(1)
    {
    }
};
