#pragma once

#include "core/Object.h"

class Graphics;

// The least of a form that the game state needs before the screens exist: an
// id and the life-cycle steps that the form stack drives (state 0 created,
// 1 initialised, 2 running, 3 finished, 4 closing). The boot, title, room and
// race forms of the game state derive from it until their screens replace
// them.
class FormStandIn : public virtual Object {
public:
    explicit FormStandIn(int id)
        : id(id)
    {
    }

    int getId() const { return id; }
    bool isAlive() const { return state != 4; }

    virtual int init() { return 1; }
    virtual void paint(Graphics*) {}
    virtual int update() { return 1; }
    virtual int resume() { return 1; }
    virtual int release() { return 1; }
    virtual int run() { return 1; }

    int state = 0;

private:
    int id;
};
