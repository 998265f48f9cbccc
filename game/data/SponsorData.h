#pragma once

#include "core/NumArray.h"
#include "core/StringArray.h"
#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "sponsors.txt": a company that can sponsor the team; its id
// is column 0 and the table is in id order. State 0 locked, 1 available,
// 2 under contract. Flag 1: available from the start; 2: under contract from
// the start; 4: among the sponsors that offers draw from.
class SponsorData : public virtual BaseData {
public:
    static constexpr int UNDER_CONTRACT = 2;
    static StringArray CATEGORY_NAMES;
    static NumArray<int> CATEGORY_CODES;

    String name;
    // 0 to 4.
    int category = 0;
    int categoryCode = 0;
    // Points per pay period that earn the full bonus; at least 1.
    int pointsTarget = 0;
    int basePayment = 0;
    int levelPayment = 0;
    // Written to the game record's event stamp when the reward is given.
    int rewardValue = 0;
    // "<1>" of the scripts' texts.
    String subText;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    std::vector<std::vector<int>> rewardConditions;
    std::vector<std::vector<int>> rewardScript;
    std::vector<std::vector<int>> otherRewardScript;
    String text;

    int state = 0;
    bool isNew = false;
    int monthsContracted = 0;
    int periodPoints = 0;
    bool rewardGiven = false;
    int coolDownWeeks = 0;
    int gauge = 0;
    int level = 0;
    int maxLevel = 0;
    int levelPoints = 0;

    SponsorData(int lineIndex, String* line);

    int getCheckGroup() override { return checkGroup; }
    bool isPending() override { return state == 0; }
    bool checkCondition() override;

    void setState(int s);
    // Available, its script run with "name\tsubText", and the notice {3, id}.
    void unlock();
    void reset();
    // In money units, rounded down to tens.
    int getPayment();
    int getBonus();
    int getTotalPayment() { return getBonus() + getPayment(); }
    bool isAvailable() const { return state != 0 && coolDownWeeks == 0; }
    int getRatingMax() const { return pointsTarget * 150 / 100; }
    int getLevelUpThreshold() const;
    // The values text of the sponsor's scripts.
    String scriptText() const;

    // 34 bytes.
    void save(OutputStream* out);
    void load(InputStream* in);
};
