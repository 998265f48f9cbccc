#pragma once

#include "game/data/BaseData.h"

// One record of "partsType.txt": a part type; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class PartsTypeData : public virtual BaseData {
public:
    PartsTypeData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
