#pragma once

#include "game/data/BaseData.h"

// One record of "entries.txt": a race entry (single race or series); its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class EntryData : public virtual BaseData {
public:
    EntryData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
