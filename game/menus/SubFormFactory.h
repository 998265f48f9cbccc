#pragma once

#include "game/data/SubScreenFactory.h"

// The factory of the game state's sub-screens: every screen is a SubForm of
// its mode, with the texts and buttons the stand-in factory fills in.
class SubFormFactory : public SubScreenStandIns {
  public:
    SubFormRequest* make(int mode, const std::vector<int>& values) override;
};
