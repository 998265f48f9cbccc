#pragma once

#include "core/Object.h"

#include <vector>

class Car;
class CarData;
class Character;
class Group;
class InputStream;
class OutputStream;

// A figure of the room scene or of a race: kind 0 a person (id = the
// person's index), 1 a car (id = car body index + 1000), 2 a third kind.
// Stands in for the race's figure until the race is built: it keeps the
// fields the game state and the screens set, the last mark it was asked to
// show, and writes and reads them with the game. Its steps do not move it
// yet: update does nothing, finishStep keeps it, and its draw list is one
// standing frame at its position.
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

    // Not saved: what the screens read and set while the figure is shown.
    float speed = 0;
    // The position as ints, and the label position the room copies from it.
    int intX = 0;
    int intY = 0;
    int labelX = 0;
    int labelY = 0;
    bool visible = true;
    // The first mark's age (the mark shows while markAge < markFrames), and
    // the second mark channel: kind (-1 none), tick and duration.
    int markAge = 0;
    int mark2Kind = -1;
    int mark2Tick = 0;
    int mark2Duration = 0;
    int animCounter = 0;
    // This frame's draw records, each a draw command of nine ints: kind,
    // subject, depth, bank, frame, x, y, flags, track.
    std::vector<std::vector<int>> drawRecords;

    Human(int kind, int id)
        : kind(kind)
        , id(id)
    {
    }

    bool isBusy() const { return action1 != -1 || action2 != -1; }
    // The image variant the figure shows: its colour, 0 to 9.
    int variant() const { return colour; }
    // A car figure's body record (id mod 1000), else null.
    CarData* getCarData() const;
    // A person figure's record, else null.
    Character* getCharacter() const;
    // One movement step; the stand-in does not move.
    void update(int /*target*/, float /*rate*/) {}
    // The rest of the step; 0 would remove the figure. The stand-in stays.
    int finishStep(int /*target*/) { return 1; }
    void recordPosition() {}
    // This frame's draw records: kind 2, standing frame 0, at the position
    // moved by (dx, dy), depth y x 100, no subject (the scene binds it to
    // the figure's place in its list).
    void makeActionList(int dx, int dy);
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
