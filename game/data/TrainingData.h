#pragma once

#include "game/data/BaseData.h"

// One record of "trainings.txt": a training; its id is its line number. The columns,
// run-time state and save block come with the rules of this table.
class TrainingData : public virtual BaseData {
public:
    TrainingData(int lineIndex, String* line)
    {
        id = lineIndex;
        (void)line;
    }
};
