#pragma once

#include "game/data/BaseData.h"

// One record of "chips.txt": a map-chip model; its id is column 0. The columns,
// run-time state and save block come with the rules of this table.
class ChipModel : public virtual BaseData {
public:
    ChipModel(int lineIndex, String* line)
    {
        id = lineIndex;
        parseIdColumn(line);
    }
};
