#pragma once

#include "game/data/BaseData.h"

#include <vector>

// One record of "items.txt": a piece of technology the team can research;
// its id is its line number. Its result script gives the researched part or
// car body.
class ItemData : public virtual BaseData {
public:
    String name;
    // 1: offered by the research list while researchable.
    int kind = 0;
    int icon = 0;
    int startCount = 0;
    int value4 = 0;
    int researchCost = 0;
    int rank = 0;
    std::vector<std::vector<int>> extraRows;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    std::vector<std::vector<int>> resultScript;
    String text;

    ItemData(int lineIndex, String* line);

    // Twice the rank value.
    int getResearchBase();
    int getResearchWork() { return getResearchBase() * 200; }
};
