#include "game/data/RoomForm.h"

#include "game/data/AppData.h"

RoomForm::RoomForm()
    : FormStandIn(2)
    , appData(AppData::getInstance())
{
}
