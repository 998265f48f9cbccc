#pragma once

#include "core/Object.h"

#include <array>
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
// yet: update does nothing, finishFrame keeps it, and its action list is one
// standing frame at its position.
class Human : public virtual Object {
public:
    static constexpr int BALLOON_VALUES = 5;

    int kind;
    int id;
    int serial = 0;
    // The figure's work group in the room scene, -1 none.
    int group = -1;
    // Not owned; set again by the group layout.
    Group* crew = nullptr;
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
    // The first mark channel: kind (-1 none), frames to show, frames shown
    // and frames to wait before it shows; the amount of the research mark.
    int markKind = -1;
    int markFrames = 0;
    int markElapsed = 0;
    int markDelay = 0;
    int markValue = 0;
    // Label kind, shown number and three more.
    std::vector<int> balloon = std::vector<int>(BALLOON_VALUES, 0);

    // Not saved: what the screens read and set while the figure is shown.
    float speed = 0;
    // The position as ints, and the point where marks and labels are drawn.
    int pixelX = 0;
    int pixelY = 0;
    int anchorX = 0;
    int anchorY = 0;
    // Set by the painters when the action list was made this frame.
    bool drawn = true;
    // The second mark channel, drawn over the first by the room: kind (-1
    // none), frames shown and frames to show.
    int mark2Kind = -1;
    int mark2Elapsed = 0;
    int mark2Frames = 0;
    int motionFrame = 0;
    // The action list: ten rows of nine ints (kind, owner, depth, bank,
    // frame, x, y, flags, track), the first actionCount in use.
    static constexpr int ACTION_ROWS = 10;
    std::array<std::array<int, 9>, ACTION_ROWS> actionRows{};
    int actionCount = 0;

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
    // The end of the figure's frame: the first mark channel counts its delay
    // down, then its frames shown up, and ends at its frames to show. False
    // would remove the figure; the figure stays.
    bool finishFrame(int target);
    void recordPosition() {}
    // This frame's action list: one row of kind 2, standing frame 0, at the
    // position moved by (dx, dy), depth y x 100, no owner (the scene binds it
    // to the figure's place in its list).
    void makeActionList(int dx, int dy);
    void setMotion(int m) { motion = m; }
    void setPosition(float newX, float newY, int newDirection)
    {
        x = newX;
        y = newY;
        direction = newDirection;
    }
    // A mark of a kind of at least the priority of the one showing (an
    // expired mark has none) takes its channel with frames to show.
    void setMark(int kind, int frames, bool second);
    // setMark on the first channel, then the delay, taken or not.
    void showMark(int kind, int frames, int delay);
    void showMark(int kind, int frames) { showMark(kind, frames, 0); }

    // int32 kind and id, then the other fields as a block of number lists
    // (AppData::writeIntArrays); load reads what save wrote.
    void save(OutputStream* out);
    void load(InputStream* in);
};
