#pragma once

#include "game/data/BaseData.h"

#include <vector>

class CircuitData;
class EntryRecord;
class InputStream;
class OutputStream;

// One record of "entries.txt": a race meeting, a single race (kind 0) or a
// series of several races (kind 1); its id is its line number.
//
// A race row is {circuit index, week after entering, laps, prize base of a
// series race, race image of a single race}. A rival row is {team, car body,
// driver (-1 none), speed, acceleration, cornering, on-road, off-road, icy
// road, first part and its value, second part and its value}.
//
// The entry owns the standings of its current participation and of the one
// before.
class EntryData : public virtual BaseData {
public:
    static constexpr int SINGLE = 0;
    static constexpr int SERIES = 1;
    // By place (0 the winner); a place past the last takes the last.
    static const std::vector<int> prizePercent;
    static const std::vector<int> points;

    String name;
    int kind = 0;
    // Difficulty 1 to 8.
    int level = 0;
    int image = 0;
    int grade = 0;
    int prize = 0;
    int coolDownWeeks = 0;
    int value7 = 0;
    std::vector<std::vector<int>> races;
    std::vector<std::vector<int>> rivals;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    std::vector<std::vector<int>> rewardConditions;
    std::vector<std::vector<int>> rewardScript;
    std::vector<std::vector<int>> otherRewardScript;
    String subName;

    int state = 0;
    bool isNew = false;
    int coolDown = 0;
    int weekCount = 0;
    int raceIndex = 0;
    // Best final place over all participations, 0-based; -1 none.
    int bestResult = -1;
    EntryRecord* standings = nullptr;
    // Distinct teams among the rival rows.
    int teamCount = 0;
    int wins = 0;
    int entryCount = 0;
    EntryRecord* lastStandings = nullptr;

    EntryData(int lineIndex, String* line);
    ~EntryData() override;
    EntryData(const EntryData&) = delete;
    EntryData& operator=(const EntryData&) = delete;

    int getCheckGroup() override { return checkGroup; }
    bool isPending() override { return state == 0; }
    bool checkCondition() override;

    void setState(int s);
    void unlock();
    void reset();
    int getImage() const { return image; }
    std::vector<int>* getCurrentRace();
    CircuitData* getCurrentCircuit();
    static int getPoints(int place);
    // The prize base of a single race by place; places past the table pay
    // like the last one.
    int getPrize(int place);
    int getPrize(int race, int place);
    int getRaceImage(int race);
    // -1 without standings or when the team did not finish the race.
    int getTeamPoints(int race, int team);
    int getTeamPosition(int race, int team);
    void enter();
    void startStandings();
    void finish();
    // Decides the current race without the player's team.
    void simulateRace();

    void save(OutputStream* out);
    void load(InputStream* in);

private:
    void keepStandings(EntryRecord*& slot, EntryRecord* record);
};
