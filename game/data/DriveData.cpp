/*
 * Loads a drive type and keeps its availability, which scripts raise through unlock and saves
 * carry as a state and a marker. State changes go through the shared step helpers.
 */
#include "game/data/DriveData.h"

#include "game/data/AppData.h"
#include "game/data/SaveBlock.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"

DriveData::DriveData(int lineIndex, String* line)
{
    // No column holds the id, so inserting a row shifts the ids of all later ones.
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    modifiers = c.list(1);
    text2 = c.text(2);
    text3 = c.text(3);
    text4 = c.text(4);
    flags = c.integer(5);
}

void DriveData::setState(int s)
{
    stepState(state, isNew, s);
}

void DriveData::unlock()
{
    setState(1);
    AppData::getInstance()->openFormAboveActive(subScreens().create(SubFormRequest::UNLOCK_NOTICE, {1, id}));
}

void DriveData::reset()
{
    resetState(state, isNew);
}

void DriveData::save(OutputStream* out)
{
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
}

void DriveData::load(InputStream* in)
{
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
}
