#pragma once

#include "game/data/BaseData.h"

// One record of "sponsors.txt": a sponsor; its id is column 0. The columns,
// run-time state and save block come with the rules of this table.
class SponsorData : public virtual BaseData {
public:
    SponsorData(int lineIndex, String* line)
    {
        id = lineIndex;
        parseIdColumn(line);
    }
};
