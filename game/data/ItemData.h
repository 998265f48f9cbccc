#pragma once

#include "game/data/BaseData.h"

// One record of "items.txt": a research item; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class ItemData : public virtual BaseData {
public:
    ItemData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
