#pragma once

#include "game/data/BaseData.h"

#include <vector>

// One record of "entries.txt": a race meeting, a single race (kind 0) or a
// series of several races (kind 1); its id is its line number.
//
// A race row is {circuit index, week after entering, laps, prize base of a
// series race, race image of a single race}. A rival row is {team, car body,
// driver (-1 none), speed, acceleration, cornering, on-road, off-road, icy
// road, first part and its value, second part and its value}.
class EntryData : public virtual BaseData {
public:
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

    EntryData(int lineIndex, String* line);
};
