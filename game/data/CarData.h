#pragma once

#include "core/NumArray.h"
#include "core/StringArray.h"
#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "carBodies.txt": a car body model that the team builds cars
// from; its id is its line number. Besides its columns it holds the body's
// state in the player's game: availability, current parameters, research
// upgrade levels of parameters 0 to 3, experience and the record values of
// the test screens.
//
// Car parameters 0 to 14 (shared by cars, bodies, drive types and parts):
// speed, acceleration, cornering, maximum durability, part slots, publicity,
// repair, analysis and experience efficiency, driving aid, brakes, on-road,
// off-road, icy road, development cost.
class CarData : public virtual BaseData {
public:
    static constexpr int PARAM_COUNT = 15;
    static constexpr int UPGRADABLE_COUNT = 4;
    // Parameter flag bits: developed by the development task (a new car does
    // not take it from the body); a drive type adds a soft-capped half; a
    // drive type's modifier is a percentage; lowered to a multiple of 10.
    static constexpr int FLAG_DEVELOPED = 128;
    static constexpr int FLAG_HALF_BONUS = 64;
    static constexpr int FLAG_PERCENT = 32;
    static constexpr int FLAG_TENS = 2;

    static StringArray paramNames;
    static StringArray paramShortNames;
    static NumArray<int> paramFlags;
    static NumArray<int> upgradableParams;
    // By rank 0 to 5.
    static NumArray<int> developWeeks;
    static NumArray<int> researchCaps;
    // {x, y} by direction 0 to 7.
    static const int driverOffsets[8][2];

    // Columns.
    String name;
    String text;
    // Picture of the car figure: below 100 a picture of the vehicle pack,
    // from 100 a team-coloured set (the number mod 100).
    int value2 = 0;
    int image = 0;
    int seatHeight = 0;
    int rank = 0;
    std::vector<int> baseParams;
    int maxUpgradeLevel = 0;
    // Total gain over all levels, for each of parameters 0 to 3.
    std::vector<int> upgradeGains;
    int maxExpLevel = 0;
    std::vector<int> levelGains;
    // [cost of the first upgrade step, cost of the last].
    std::vector<int> upgradeCostRange;
    // [points for the first experience level, points for the last].
    std::vector<int> expRange;
    String text2;

    // Run-time state.
    std::vector<int> params;
    std::vector<int> bestMarks = std::vector<int>(3, 0);
    int state = 0;
    bool isNew = false;
    int builtCount = 0;
    std::vector<int> upgradeLevels = std::vector<int>(UPGRADABLE_COUNT, 0);
    int expLevel = 0;
    int expPoints = 0;
    int lastUpgradeExtra = 0;
    std::vector<int> driverOffset = std::vector<int>(2, 0);
    std::vector<int> levelGainBuffer = std::vector<int>(UPGRADABLE_COUNT, 0);

    CarData(int lineIndex, String* line);

    void setState(int s);
    // Available, with the unlock notice {0, id}.
    void unlock();
    void reset();
    void save(OutputStream* out);
    void load(InputStream* in);

    // Parameter index combined with drive type driveType (-1 none); never
    // below 0.
    int getParam(int driveType, int index);
    // Research-data cost of the next upgrade of param; -1 at the last level.
    int getUpgradeCost(int param);
    // The gain of the upgrade step that reaches level.
    int getUpgradeGain(int param, int level);
    // Percentage of the upgrade levels reached; 100 for a body without any.
    int getUpgradeRate();
    // Points for the next experience level; -1 at the last level.
    int getExpToNextLevel();
    // The four gains of the experience level level (a shared buffer).
    std::vector<int>& getLevelGains(int level);
    int getResearchCap();
    // The research data that a car of this body holds for milliPoints
    // thousandths of a point: above the cap and above twice the cap, each
    // further point counts half.
    int capResearchData(int milliPoints);
    int getRankValue();
    int getDevelopWork();
    // In game ticks.
    int getDevelopTime();
    // {x, y + seat height} of direction (a shared buffer).
    std::vector<int>& getDriverOffset(int direction);
    String getName() const { return name; }
    String getName(int) const { return name; }
};
