/*
 * Sets up form 3 and keeps the AppData pointer with it.
 */
#include "game/data/RaceForm.h"

#include "game/data/AppData.h"

RaceForm::RaceForm()
    : FormStandIn(3)
    , appData(AppData::getInstance())
{
}
