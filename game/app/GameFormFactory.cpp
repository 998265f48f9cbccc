/*
 * Every call allocates a fresh form and keeps no pointer to it; the caller owns the result, which
 * AppData::init hands to instancePool.
 */
#include "game/app/GameFormFactory.h"

#include "game/race/view/RaceForm.h"
#include "game/screens/BootForm.h"
#include "game/screens/RoomForm.h"
#include "game/screens/TitleForm.h"

GameForm* GameFormFactory::createBootForm() {
    return new BootForm();
}

GameForm* GameFormFactory::createTitleForm() {
    return new TitleForm();
}

RoomScreen* GameFormFactory::createRoomForm() {
    return new RoomForm();
}

RaceScreen* GameFormFactory::createRaceForm() {
    return new RaceForm();
}
