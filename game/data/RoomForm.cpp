#include "game/data/RoomForm.h"

#include "game/data/AppData.h"
#include "game/data/SubFormRequest.h"

RoomForm::RoomForm()
    : FormStandIn(2)
    , appData(AppData::getInstance())
{
}

RoomForm::~RoomForm()
{
    letGo(this, pendingBox);
}

void RoomForm::setPendingBox(SubFormRequest* box)
{
    ownership::replace<SubFormRequest>(this, pendingBox, box);
}
