#pragma once

#include "game/data/BaseData.h"

// One record of "drives.txt": a drive type; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class DriveData : public virtual BaseData {
public:
    DriveData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
