#include "game/data/MainFormFactory.h"

#include "game/data/FormStandIn.h"
#include "game/data/RaceFormStandIn.h"
#include "game/data/RoomFormStandIn.h"

namespace {

MainFormStandIns standIns;
MainFormFactory* installed = nullptr;

} // namespace

MainFormFactory& mainForms()
{
    // Tested at each call, so installing a factory does not change forms already made.
    return installed != nullptr ? *installed : standIns;
}

void setMainFormFactory(MainFormFactory* factory)
{
    installed = factory;
}

GameForm* MainFormStandIns::createBootForm()
{
    return new FormStandIn(0);
}

GameForm* MainFormStandIns::createTitleForm()
{
    return new FormStandIn(1);
}

RoomScreen* MainFormStandIns::createRoomForm()
{
    return new RoomFormStandIn();
}

RaceScreen* MainFormStandIns::createRaceForm()
{
    return new RaceFormStandIn();
}
