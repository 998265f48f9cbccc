#pragma once

#include "core/NumArray.h"
#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "trainings.txt": a training the team's people can take; its
// id is its line number. Row i of effects trains attribute i (the person's
// skill slot ATTRIBUTE_SLOTS[i]) when its first value is not 0.
class TrainingData : public virtual BaseData {
public:
    static NumArray<int> ATTRIBUTE_SLOTS;

    String name;
    std::vector<std::vector<int>> effects;
    int kind = 0;
    int value3 = 0;
    // Money units charged; a negative cost pays the team.
    int cost = 0;
    int strain = 0;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    String text;

    int state = 0;
    bool isNew = false;

    TrainingData(int lineIndex, String* line);

    int getCheckGroup() override { return checkGroup; }
    bool isPending() override { return state == 0; }
    bool checkCondition() override;

    void setState(int s);
    void unlock();
    void reset();
    void save(OutputStream* out);
    void load(InputStream* in);
};
