#pragma once

#include "game/data/GameForm.h"

// A form of the game state alone, used where no screen is installed (the data
// tests and the bundle checker): an id and a release that has nothing to
// free.
class FormStandIn : public virtual GameForm {
public:
    explicit FormStandIn(int id)
        : id(id)
    {
    }

    int getId() const override { return id; }
    int release() override { return 1; }

private:
    int id;
};
