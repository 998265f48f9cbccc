#pragma once

#include "core/Object.h"

// A figure of the room scene or of a race: kind 0 a person (id = the
// person's index), 1 a car (id = car body index + 1000), 2 a third kind.
// Stands in for the race's figure until the race is built.
class Human : public virtual Object {
public:
    int kind;
    int id;

    Human(int kind, int id)
        : kind(kind)
        , id(id)
    {
    }
};
