#pragma once

#include "game/data/BaseData.h"

// One record of "carBodies.txt": a car body; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class CarData : public virtual BaseData {
public:
    CarData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
