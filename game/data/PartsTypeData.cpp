/*
 * Reads a parts category from its table line and saves its changing values. The constructor fills
 * only the start values; reset copies them into value1 and value2, and load replaces those two
 * from a save.
 */
#include "game/data/PartsTypeData.h"

#include "game/data/SaveBlock.h"

PartsTypeData::PartsTypeData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    icon = c.integer(1);
    imageSize = c.integer(2);
    startValue1 = c.integer(3);
    startValue2 = c.integer(4);
    values = c.list(5);
    text = c.text(6);
    flags = c.integer(7);
}

void PartsTypeData::setState(int s)
{
    stepState(state, isNew, s);
}

void PartsTypeData::reset()
{
    value1 = startValue1;
    value2 = startValue2;
    state = 0;
    resetState(state, isNew);
}

void PartsTypeData::save(OutputStream* out)
{
    // Two integers and two bytes make the 10 bytes, in load's order.
    writeInt(out, value1);
    writeInt(out, value2);
    writeByte(out, state);
    writeBoolean(out, isNew);
}

void PartsTypeData::load(InputStream* in)
{
    value1 = saveblock::readInt32(in);
    value2 = saveblock::readInt32(in);
    state = saveblock::readInt8(in);
    isNew = saveblock::readFlag(in);
}
