/*
 * Loads one event row and ties its conditions to running it through AppData, which also answers
 * whether it has already run.
 */
#include "game/data/EventData.h"

#include "core/StringUtils.h"
#include "game/data/AppData.h"

Ary<String> EventData::stringTable;

EventData::EventData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    // Column 0 replaces the line index set above, so ids need not match line numbers.
    id = c.integer(0);
    name = c.text(1);
    value2 = c.integer(2);
    checkGroup = c.integer(3);
    conditions = c.conditions(4);
    script = c.conditions(5);
}

bool EventData::isPending()
{
    return !AppData::getInstance()->isEventDone(id);
}

bool EventData::checkCondition()
{
    return unlockWhenHeld(conditions, [this] { fire(); });
}

void EventData::fire()
{
    AppData::getInstance()->runEvent(id, String(""), nullptr);
}

void EventData::loadStringTable(const String& text)
{
    Ary<String>* lines = split(text, String("\n"), true, false, false);
    stringTable = *lines;
}
