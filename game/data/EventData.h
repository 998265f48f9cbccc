#pragma once

#include "core/Ary.h"
#include "game/data/BaseData.h"

#include <vector>

// One record of "events.txt": a story or tutorial event, a script with
// optional conditions; its id is column 0 and the table is in id order.
// Whether an event has run is kept in AppData::eventRunCounts.
class EventData : public virtual BaseData {
public:
    // The lines of "strtbl.txt", from which script steps build their texts.
    static Ary<String> stringTable;

    String name;
    int value2 = 0;
    int checkGroup = 0;
    std::vector<std::vector<int>> conditions;
    std::vector<std::vector<int>> script;

    EventData(int lineIndex, String* line);

    int getCheckGroup() override { return checkGroup; }
    // True until the event has run.
    bool isPending() override;
    bool checkCondition() override;
    // Runs the event's script, counting the run.
    void fire();

    // text split on "\n", each line trimmed, empty lines kept.
    static void loadStringTable(const String& text);
};
