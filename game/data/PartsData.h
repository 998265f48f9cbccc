#pragma once

#include "game/data/BaseData.h"

// One record of "parts.txt": a part; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class PartsData : public virtual BaseData {
public:
    PartsData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
