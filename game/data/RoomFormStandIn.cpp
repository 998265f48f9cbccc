/*
 * Gives the game state a room with no view: it holds the pending box and starts room state 3 with
 * both step counters cleared.
 */
#include "game/data/RoomFormStandIn.h"

#include "game/data/AppData.h"
#include "game/data/SubFormRequest.h"

RoomFormStandIn::RoomFormStandIn()
    : FormStandIn(2)
    , appData(AppData::getInstance())
{
}

RoomFormStandIn::~RoomFormStandIn()
{
    letGo(this, pendingBox);
}

void RoomFormStandIn::setPendingBox(SubFormRequest* box)
{
    ownership::replace<SubFormRequest>(this, pendingBox, box);
}

void RoomFormStandIn::startGarageExpansion()
{
    stepCounters.assign(2, 0);
    roomState = 3;
}
