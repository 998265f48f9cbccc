#include "game/data/EntryData.h"

EntryData::EntryData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    kind = c.integer(1);
    level = c.integer(2);
    image = c.integer(3);
    grade = c.integer(4);
    prize = c.integer(5);
    coolDownWeeks = c.integer(6);
    value7 = c.integer(7);
    races = c.groups(8);
    rivals = c.groups(9);
    checkGroup = c.integer(10);
    unlockConditions = c.conditions(11);
    unlockScript = c.conditions(12);
    rewardConditions = c.conditions(13);
    rewardScript = c.conditions(14);
    otherRewardScript = c.conditions(15);
    subName = c.text(16);
    flags = c.integer(17);
}
