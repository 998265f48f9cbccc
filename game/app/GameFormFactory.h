#pragma once

#include "game/data/MainFormFactory.h"

// The game's four long-lived forms: the boot, title and room screens of
// game/screens and the race screen of game/race.
class GameFormFactory : public MainFormFactory {
  public:
    GameForm* createBootForm() override;
    GameForm* createTitleForm() override;
    RoomScreen* createRoomForm() override;
    RaceScreen* createRaceForm() override;
};
