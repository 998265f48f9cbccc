#pragma once

#include "game/data/BaseData.h"

// One record of "teams.txt": a rival team; its id is column 0. The columns,
// run-time state and save block come with the rules of this table.
class TeamData : public virtual BaseData {
public:
    TeamData(int lineIndex, String* line)
    {
        id = lineIndex;
        parseIdColumn(line);
    }
};
