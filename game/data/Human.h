#pragma once

#include "core/Object.h"

class Car;

// A figure of the room scene or of a race: kind 0 a person (id = the
// person's index), 1 a car (id = car body index + 1000), 2 a third kind.
// Stands in for the race's figure until the race is built: it keeps the
// fields the game state sets and the last mark it was asked to show.
class Human : public virtual Object {
public:
    int kind;
    int id;
    // A car figure's car; not owned.
    Car* car = nullptr;
    float x = 0;
    float y = 0;
    int markKind = -1;
    int markFrames = 0;
    int markValue = 0;

    Human(int kind, int id)
        : kind(kind)
        , id(id)
    {
    }

    void showMark(int kind, int frames, int value = 0)
    {
        markKind = kind;
        markFrames = frames;
        markValue = value;
    }
};
