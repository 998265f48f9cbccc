#pragma once

#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "items.txt": a piece of technology the team can research;
// its id is its line number. State 0 locked, 1 researchable, 2 under
// research, 3 researched. Its result script gives the researched part (a
// first step of kind 9) or car body (kind 12).
class ItemData : public virtual BaseData {
public:
    static constexpr int RESEARCHABLE = 1;
    static constexpr int UNDER_RESEARCH = 2;
    static constexpr int RESEARCHED = 3;

    String name;
    // 1: offered by the research list while researchable.
    int kind = 0;
    int icon = 0;
    int startCount = 0;
    int value4 = 0;
    int researchCost = 0;
    int rank = 0;
    std::vector<std::vector<int>> extraRows;
    int checkGroup = 0;
    std::vector<std::vector<int>> unlockConditions;
    std::vector<std::vector<int>> unlockScript;
    std::vector<std::vector<int>> resultScript;
    String text;

    int state = 0;
    int counter1 = 0;
    int counter2 = 0;
    int counter3 = 0;
    int count = 0;
    // Research data still to pay; 0 once the research has started.
    int costLeft = 0;
    bool isNew = false;

    ItemData(int lineIndex, String* line);

    int getCheckGroup() override { return checkGroup; }
    bool isPending() override { return state == 0; }
    bool checkCondition() override;

    void setState(int s);
    // Researchable, its script run, and a message naming it queued.
    void unlock();
    void reset();
    // Twice the rank value.
    int getResearchBase();
    int getResearchWork() { return getResearchBase() * 200; }
    // The icon of the part the result gives, else the item's own.
    int getIcon();
    // The id of the part the result gives; -1 when it gives none.
    int getResultPart() const;
    // The rank of the part or body the result gives; -1 none.
    int getTargetRank();

    // 22 bytes.
    void save(OutputStream* out);
    void load(InputStream* in);

private:
    // The first result step of that kind, or null.
    const std::vector<int>* firstResultStep(int stepKind) const;
};
