#pragma once

#include "core/Object.h"

#include <vector>

class Car;
class Group;
class InputStream;
class OutputStream;

// A figure of the room scene or of a race: kind 0 a person (id = the
// person's index), 1 a car (id = car body index + 1000), 2 a third kind.
// Stands in for the race's figure until the race is built: it keeps the
// fields the game state sets, the last mark it was asked to show, and writes
// and reads them with the game.
class Human : public virtual Object {
public:
    static constexpr int BALLOON_VALUES = 5;

    int kind;
    int id;
    int serial = 0;
    int groupIndex = -1;
    // Not owned; set again by the group layout.
    Group* group = nullptr;
    // A car figure's car; not owned. Saved as its place in AppData::cars.
    Car* car = nullptr;
    // The car's place read by load, until the cars are loaded.
    int carPlace = -1;
    // Person index of the driver drawn in a car figure; -1 none.
    int driver = -1;
    // Face column of the head picture; -1 none.
    int face = -1;
    int colour = 0;
    int drawFlags = 0;
    int option = 0;
    // Set to 0 by every layout.
    int layoutValue = 0;
    // Both -1 while the figure is free.
    int action1 = -1;
    int action2 = -1;
    int motion = 0;
    int direction = 0;
    float x = 0;
    float y = 0;
    int markKind = -1;
    int markFrames = 0;
    int markValue = 0;
    // Label kind, shown number and three more.
    std::vector<int> balloon = std::vector<int>(BALLOON_VALUES, 0);

    Human(int kind, int id)
        : kind(kind)
        , id(id)
    {
    }

    bool isBusy() const { return action1 != -1 || action2 != -1; }
    void setMotion(int m) { motion = m; }
    void setPosition(float newX, float newY, int newDirection)
    {
        x = newX;
        y = newY;
        direction = newDirection;
    }
    void showMark(int kind, int frames, int value = 0)
    {
        markKind = kind;
        markFrames = frames;
        markValue = value;
    }

    // int32 kind and id, then the other fields as a block of number lists
    // (AppData::writeIntArrays); load reads what save wrote.
    void save(OutputStream* out);
    void load(InputStream* in);
};
