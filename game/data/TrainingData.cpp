/*
 * Reads a training line and takes the training from locked to available, running its script on the
 * way. Only the state and the new marker go into a save; the rest comes from the table.
 */
#include "game/data/TrainingData.h"

#include "game/data/AppData.h"
#include "game/data/SaveBlock.h"

NumArray<int> TrainingData::ATTRIBUTE_SLOTS(6, 0, 2, 4, 6, 8, 10);

TrainingData::TrainingData(int lineIndex, String* line)
{
    // The line has no id column, so the line number stays the id and column 0 is the name.
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    effects = c.groups(1);
    kind = c.integer(2);
    value3 = c.integer(3);
    cost = c.integer(4);
    strain = c.integer(5);
    checkGroup = c.integer(6);
    unlockConditions = c.conditions(7);
    unlockScript = c.conditions(8);
    text = c.text(9);
    flags = c.integer(10);
}

bool TrainingData::checkCondition()
{
    return unlockWhenHeld(unlockConditions, [this] { unlock(); });
}

void TrainingData::setState(int s)
{
    stepState(state, isNew, s);
}

void TrainingData::unlock()
{
    // Set before the script runs, which therefore meets the training as already available.
    setState(1);
    AppData::getInstance()->runScript(&unlockScript, name, nullptr, 0);
}

void TrainingData::reset()
{
    resetState(state, isNew);
}

void TrainingData::save(OutputStream* out)
{
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
}

void TrainingData::load(InputStream* in)
{
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
}
