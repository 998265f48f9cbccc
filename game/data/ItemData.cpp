/*
 * Reads a research item's fixed columns from a table line and manages the progress that changes
 * during play. The constructor leaves count and costLeft at 0; reset copies them from the table
 * columns, while load takes them from a save. checkCondition hands unlock to a shared helper as a
 * callback, and unlock changes the state, runs the item's script and queues a message. The getters
 * about the result all look at the first step of resultScript through firstResultStep.
 */
#include "game/data/ItemData.h"

#include "core/StringUtils.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/SaveBlock.h"

namespace {

const int GIVE_PART = 9;
const int GIVE_BODY = 12;

} // namespace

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

bool ItemData::checkCondition()
{
    return unlockWhenHeld(unlockConditions, [this] { unlock(); });
}

void ItemData::setState(int s)
{
    stepState(state, isNew, s);
}

void ItemData::unlock()
{
    setState(RESEARCHABLE);
    AppData* app = AppData::getInstance();
    // The state is already researchable here, so the script sees the item unlocked.
    app->runScript(&unlockScript, name, nullptr, 0);
    EngineHooks& hooks = engineHooks();
    const String pattern = hooks.getLocalizedText(String("『<co=0,0,200><0></co>』が研究出来ます"));
    app->queueMessage(0, String(fillPlaceholders(pattern, hooks.getLocalizedText(name))));
}

void ItemData::reset()
{
    counter2 = 0;
    counter3 = 0;
    state = 0;
    isNew = false;
    count = startCount;
    costLeft = researchCost;
    setState(0);
    // Items with starting stock or flag 1 do not pass through unlock, so their script does not run
    // and no message is queued.
    if (count > 0 || hasFlag(1)) {
        setState(RESEARCHABLE);
    }
}

int ItemData::getResearchBase()
{
    return 2 * AppData::getRankValue(rank);
}

const std::vector<int>* ItemData::firstResultStep(int stepKind) const
{
    // The empty tests must come before the indexing; a matching kind in a later step is not found.
    if (resultScript.empty() || resultScript[0].empty() || resultScript[0][0] != stepKind) {
        return nullptr;
    }
    return &resultScript[0];
}

int ItemData::getResultPart() const
{
    const std::vector<int>* step = firstResultStep(GIVE_PART);
    // A first step {9, 14} gives 14, while {12, 3} gives -1.
    return step != nullptr ? valueAt(*step, 1) : -1;
}

int ItemData::getIcon()
{
    if (const std::vector<int>* step = firstResultStep(GIVE_PART)) {
        return AppData::getInstance()->parts.get(valueAt(*step, 1))->getIcon();
    }
    return icon;
}

int ItemData::getTargetRank()
{
    AppData* app = AppData::getInstance();
    if (const std::vector<int>* step = firstResultStep(GIVE_PART)) {
        return app->parts.get(valueAt(*step, 1))->rank;
    }
    if (const std::vector<int>* step = firstResultStep(GIVE_BODY)) {
        return app->carBodies.get(valueAt(*step, 1))->rank;
    }
    return -1;
}

void ItemData::save(OutputStream* out)
{
    // Four integers take 16 bytes, the state and marker 2 and count 4, in the order load reads
    // them.
    for (int v : {costLeft, counter1, counter2, counter3}) {
        writeInt(out, v);
    }
    writeByte(out, state);
    writeBoolean(out, isNew);
    writeInt(out, count);
}

void ItemData::load(InputStream* in)
{
    for (int* v : {&costLeft, &counter1, &counter2, &counter3}) {
        *v = saveblock::readInt32(in);
    }
    state = saveblock::readInt8(in);
    isNew = saveblock::readFlag(in);
    count = saveblock::readInt32(in);
}
