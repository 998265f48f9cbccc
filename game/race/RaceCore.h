#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

class Car;
class Group;
class Human;

// The racer part of a race day without a screen: the field of racers of the
// game state's current entry on the game state's course map (AppData::map,
// read and built), stepped one race frame at a time. The race screen runs
// its race through it; tests and benchmarks run whole races headless.
//
// The field is the game state's car-figure list; every racer is also in its
// figure list, in the same order. Racers are entered, prepared, put on the
// grid and started; then each step runs the five passes over the figures
// (last to first), removes figures that leave, ranks the field while racing,
// commits the finishes and tests for the end of the race.
class RaceCore {
  public:
    // {race-field index, finish time in ms (-1 while running), distance}.
    using RankEntry = std::array<long long, 3>;

    // The player's racers in order of entry (one or two); not owned.
    std::vector<Human*> players;
    // One entry per car of the field, leader first once ranked.
    std::vector<RankEntry> ranking;
    // Steps during which a change of place does not flash a racer.
    int highlightDelay = 100;
    // True while the race runs (ranking and the end test); the results
    // clear it and the racers drive on.
    bool racing = true;
    // The racers whose last lap ended in the latest step, in pass order.
    std::vector<Human*> finishedInStep;
    // Where the step's console lines go; standard error when empty.
    std::function<void(const std::string&)> console;

    // Every figure of the scene goes (AppData::clearHumans), then the
    // player's cars of the line-up (game ints 26 to 29) and the entry's
    // rival rows are entered, in that order.
    void enterField();
    // A racer of the player's team with the group's driver and crew in car.
    Human* enterPlayer(Group* group, Car* car);
    // The racer of rival row `rival` of the entry (its place among the
    // rivals is its catch-up class), in a new car of the row's values.
    Human* enterRival(int rival);
    // Corner speeds and the first target; a player's racer also takes its
    // top speed afresh (the practice run's work).
    static void prepare(Human* racer);
    // The racer on the centre of start slot `slot`, facing the start
    // direction, at race position `slot`, shown (motion 0).
    static void placeOnGrid(Human* racer, int slot);
    // The lap clocks of the field run.
    void startClocks();

    // The whole set-up of a headless race: the random source seeded with
    // seed, enterField, prepare, every racer on the slot of its field index,
    // the clocks running.
    void setUp(long long seed);

    // One race frame. True when the race is over: every car of the player
    // has finished or has been wrecked for more than 23 frames (tested only
    // while racing).
    bool step();
    bool isOver() const;
    // The places of the field: finished racers by their times, before the
    // racers still running by their distance.
    void rank();

  private:
    void say(const std::string& line) const;
};
