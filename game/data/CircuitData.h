#pragma once

#include "game/data/BaseData.h"

// One record of "circuits.txt": a circuit; its id is column 0. The columns,
// run-time state and save block come with the rules of this table.
class CircuitData : public virtual BaseData {
public:
    CircuitData(int lineIndex, String* line)
    {
        id = lineIndex;
        parseIdColumn(line);
    }
};
