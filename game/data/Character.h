#pragma once

#include "game/data/BaseData.h"

// One record of "charas.txt": a person of the game; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class Character : public virtual BaseData {
public:
    Character(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
