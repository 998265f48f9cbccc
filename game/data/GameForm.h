#pragma once

#include "core/Object.h"

// A form as the game state sees it: its id (0 boot, 1 title, 2 room, 3 race,
// 5 sub-screen) and the release step that runs when it leaves the form
// stack. The screens' forms implement it beside the engine's form; the game
// state's own stand-ins implement it alone.
class GameForm : public virtual Object {
public:
    GameForm() = default;
    GameForm(const GameForm&) = delete;
    GameForm& operator=(const GameForm&) = delete;

    virtual int getId() const = 0;
    // Frees what the form holds once it is closed; 1 when done.
    virtual int release() = 0;
};
