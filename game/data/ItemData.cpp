#include "game/data/ItemData.h"

#include "game/data/AppData.h"

ItemData::ItemData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    kind = c.integer(1);
    icon = c.integer(2);
    startCount = c.integer(3);
    value4 = c.integer(4);
    researchCost = c.integer(5);
    rank = checkRank(c.integer(6));
    extraRows = c.groups(7);
    checkGroup = c.integer(8);
    unlockConditions = c.conditions(9);
    unlockScript = c.conditions(10);
    resultScript = c.conditions(11);
    text = c.text(12);
    flags = c.integer(13);
}

int ItemData::getResearchBase()
{
    return 2 * AppData::getRankValue(rank);
}
