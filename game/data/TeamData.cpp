/*
 * Keeps a team's table name and colour beside the live ones, so that a reset can undo what was
 * chosen or loaded.
 */
#include "game/data/TeamData.h"

#include "game/data/SaveBlock.h"

TeamData::TeamData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    id = c.integer(0);
    name = c.text(1);
    teamClass = c.integer(2);
    colour = c.integer(3);
    text = c.text(4);
    flags = c.integer(5);
    tableName = name;
    tableColour = colour;
}

void TeamData::setState(int s)
{
    state = s;
    if (s == 1) {
        isNew = true;
    }
}

void TeamData::reset()
{
    name = tableName;
    colour = tableColour;
    // Cleared before the state is set, because setState raises the marker but doesn't lower it.
    isNew = false;
    setState(0);
    if (hasFlag(1) || id == PLAYER) {
        setState(1);
    }
    counter = 0;
}

void TeamData::save(OutputStream* out)
{
    // Load makes the same test; a name written for one side alone would shift the fields after it.
    if (id == PLAYER) {
        writeString(out, name);
    }
    writeInt(out, colour);
    writeInt(out, counter);
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
}

void TeamData::load(InputStream* in)
{
    if (id == PLAYER) {
        name = readString(in);
    }
    colour = saveblock::readInt32(in);
    counter = saveblock::readInt32(in);
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
}
