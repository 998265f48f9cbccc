#pragma once

#include "game/data/BaseData.h"

// One record of "events.txt": a story event; its id is column 0. The columns,
// run-time state and save block come with the rules of this table.
class EventData : public virtual BaseData {
public:
    EventData(int lineIndex, String* line)
    {
        id = lineIndex;
        parseIdColumn(line);
    }
};
