#pragma once

#include "core/StringArray.h"
#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;
class PartsTypeData;

// One record of "parts.txt": a vehicle part that the team develops, owns,
// upgrades and fits to its cars; its id is its line number. Its parameter
// rows give up to fifteen part parameters that rise with the upgrade level
// and the experience level. State 0 not owned, 2 owned (parts never take the
// state 1 of the other tables).
class PartsData : public virtual BaseData {
public:
    static constexpr int PARAM_COUNT = 15;
    static constexpr int STATE_OWNED = 2;
    // Part parameter names by part parameter number.
    static StringArray PARAM_NAMES;
    // By part parameter number: {car parameter it adds to (-1 none), shown
    // flag, third flag read by the race}.
    static const int CAR_PARAM_MAP[PARAM_COUNT][3];
    // Filled and returned by the two returning getParams.
    static std::vector<int> paramVector;

    String name;
    // Line of the part's type in "partsType.txt".
    int typeId = 0;
    int rank = 0;
    // Rows of [part parameter 0-14, base value, upgrade gain, experience gain].
    std::vector<std::vector<int>> paramRows;
    int maxUpgradeLevel = 0;
    std::vector<int> upgradeCostRange;
    int maxExpLevel = 0;
    std::vector<int> expRange;
    // Added to a car's sale value, in money units.
    int price = 0;
    // The first value of the first row is the body picture that a fitted
    // part of type 0 imposes on its car.
    std::vector<std::vector<int>> images;
    String text;

    int state = 0;
    bool isNew = false;
    int upgradeLevel = 0;
    int expLevel = 0;
    int expPoints = 0;
    // Best set-up percentage reached with the part; saved in 16 bits.
    int bestFitPercent = 0;
    // maxUpgradeLevel rows of 15: the extra value of each parameter row
    // earned at each upgrade step.
    std::vector<std::vector<int>> upgradeBonus;

    PartsData(int lineIndex, String* line);

    void setState(int s);
    void reset();
    // Owned, with the unlock notice {2, id}.
    void obtain();
    // Percentage of the upgrade levels reached; 100 for a part without any.
    int getUpgradeRate();
    bool isTypeFlag2();
    int getRankValue();
    int getDevelopWork();
    int getExpToNextLevel();
    int getUpgradeCost();

    // Writes the value of every parameter row into out (a later row for the
    // same parameter wins); parameters without a row keep their value.
    void addParams(bool withBonus, int atExpLevel, int atUpgradeLevel, std::vector<int>& out);
    std::vector<int>* getParams(bool withBonus, int atExpLevel, int atUpgradeLevel);
    std::vector<int>* getParams(bool withBonus);
    void getParams(bool withBonus, int atExpLevel, int atUpgradeLevel, std::vector<int>& out);
    void getParams(bool withBonus, std::vector<int>& out);

    PartsTypeData* getPartsType();
    int getIcon();
    String getName(int) const { return name; }
    String getName() const { return getName(expLevel); }
    // The image a fitted part of type 0 imposes; -1 when its row is empty.
    int getImage() const;

    static bool isRoadSurfaceName(const String& name);

    void save(OutputStream* out);
    void load(InputStream* in);

private:
    void clearBonus();
};
