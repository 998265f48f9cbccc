#pragma once

class GameForm;
class RaceScreen;
class RoomScreen;

// Makes the four forms that the game state keeps for the whole run (boot,
// title, room and race, in that order, from AppData's start-up). The game
// installs its screens' factory before the game state is made; until then
// (and in the data tests) the stand-ins of the game state are made.
class MainFormFactory {
public:
    virtual ~MainFormFactory() = default;

    virtual GameForm* createBootForm() = 0;
    virtual GameForm* createTitleForm() = 0;
    virtual RoomScreen* createRoomForm() = 0;
    virtual RaceScreen* createRaceForm() = 0;
};

// The game state's own forms: plain forms of ids 0 and 1, RoomFormStandIn
// and RaceFormStandIn.
class MainFormStandIns : public MainFormFactory {
public:
    GameForm* createBootForm() override;
    GameForm* createTitleForm() override;
    RoomScreen* createRoomForm() override;
    RaceScreen* createRaceForm() override;
};

// The factory in force.
MainFormFactory& mainForms();
// Installs a factory that the caller keeps alive; null brings back the
// stand-ins.
void setMainFormFactory(MainFormFactory* factory);
