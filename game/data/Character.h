#pragma once

#include "core/StringArray.h"
#include "game/data/BaseData.h"

#include <utility>
#include <vector>

class InputStream;
class OutputStream;

// One record of "charas.txt": a person of the game, a driver (flag 4) or a
// mechanic (flag 8), who may join the player's team, a rival team or nobody;
// its id is its line number. Flag 1: available from the start; 2: on the
// starting staff; 16: only the team is saved.
//
// Skill slots: 0 pedal, 2 shift, 4 steer, 6 appeal, 8 tech, 10 analysis,
// 12 stamina; each odd slot holds the companion value of the skill before it.
//
// The aura builds up while the person works: no aura, then a pending level
// waiting out a countdown, then a held level, then an aura in use by a group
// task, then no aura again.
class Character : public virtual BaseData {
public:
    static constexpr int SKILL_COUNT = 13;
    static constexpr int TECH = 8;
    static constexpr int STAMINA = 12;
    static constexpr int FLAG_STARTING_STAFF = 2;
    static constexpr int FLAG_DRIVER = 4;
    static constexpr int FLAG_MECHANIC = 8;
    static constexpr int FLAG_TEAM_ONLY = 16;
    static constexpr int AURA_FULL = 999999;
    // The person's places are below this in a race row of the tally.
    static constexpr int TALLY_PLACES = 14;

    static StringArray skillNames;
    static const int gradedSkills[6];
    static const int drivingSkills[3];
    static const int staffSkills[3];
    // One row of nine values per aura level 0 to 3, read by the group work.
    static const int auraTable[4][9];
    // Said by a person whose release line is empty, chosen by id mod 12.
    static StringArray releaseLines;

    // Columns.
    String name;
    String text1;
    int value2 = 0;
    String text3;
    // Head picture; also the first body picture when column 5 starts with -1.
    int figureDefault = 0;
    std::vector<int> figureImages;
    int portraitImage = 0;
    int baseFee = 0;
    int baseLevel = 0;
    int value9 = 0;
    int levelUpCostLow = 0;
    int levelUpCostHigh = 0;
    std::vector<int> baseSkills;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    String text16;
    std::vector<std::vector<int>> list17;
    String releaseText;
    std::vector<std::vector<int>> list19;
    String text20;

    // Run-time state.
    // 0 or more while on the hiring market (the weeks listed), below 0 off it.
    int marketWeeks = 0;
    int level = 0;
    // Held aura level 0 to 3, -1 none.
    int aura = -1;
    int auraCharge = 0;
    int pendingAura = -1;
    int pendingCountdown = 0;
    int state = 0;
    bool isNew = false;
    std::vector<int> skills;
    // -1 free, 0 the player's team, else the id of the rival team.
    int team = 0;
    int stamina = 0;
    int contractMonths = 0;
    int fee = 0;
    int hireCooldown = 0;
    // {entry id * 10000 + race index * 100 + place, count}.
    std::vector<std::pair<int, int>> results;
    // A driver's race counters; the first counts the races driven.
    static constexpr int RACES_DRIVEN = 0;
    std::vector<int> raceCounters = std::vector<int>(4, 0);
    // Work kind 1 to 3 of the aura in use, -1 none.
    int activeAuraKind = -1;
    int activeAuraLevel = -1;
    int auraCounter = 0;
    // Per entry, per race row, counts by place; built by getContractValue.
    std::vector<std::vector<std::vector<int>>> resultTally;

    Character(int lineIndex, String* line);

    int getCheckGroup() override { return checkGroup; }
    bool isPending() override { return state == 0; }
    bool checkCondition() override;

    // Sets the new marker on every step to 1 and notes the person as met.
    void setState(int s);
    void unlock();
    void reset();
    void save(OutputStream* out);
    void load(InputStream* in);

    // Skill slot i; 0 where the person's skill list ends first.
    int getSkill(int slot) const;
    // -1 to 2 by the average of the graded skills.
    int getGrade() const;
    bool isMaxLevel() const { return level > 4; }
    bool isApplicant() const { return marketWeeks >= 0; }
    int getLevelUpCost() const;
    // Index of the first group with this person; -1 none.
    int findGroupIndex();

    void chargeAura();
    void raiseAura() { raiseAura(false); }
    void raiseAura(bool sure);
    void raiseAura(int newLevel, bool sure);
    void useAura(int kind);

    void recordResult(int entryId, int raceIndex, int place);
    int getContractValue();
    int getRenewalFee() { return getContractValue() / 2; }

private:
    void markFigure(int kind, int frames, int value);
};
