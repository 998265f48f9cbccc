/*
 * Sets up form 3 with an AppData pointer and no race behaviour.
 */
#include "game/data/RaceFormStandIn.h"

#include "game/data/AppData.h"

RaceFormStandIn::RaceFormStandIn()
    : FormStandIn(3)
    , appData(AppData::getInstance())
{
}
