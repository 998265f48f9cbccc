#pragma once

#include "core/Integer.h"
#include "core/NumArray.h"
#include "core/Object.h"
#include "core/String.h"
#include "core/StringArray.h"
#include "core/Vector.h"

#include <vector>

class Car;
class CarData;
class Character;
class InputStream;
class ItemData;
class OutputStream;
class PartsData;

// A work group of the player's team: at most one driver and any number of
// mechanics, the car they work on and the task they do. The team has one
// group, two once the garage is extended (AppData::groups).
//
// Tasks: 0 idle, 1 develop a new car (the new car is car), 2 set up the parts
// fitted to car, 3 research itemIndex, 4 repair car, 5 design the body
// bodyIndex with driveType, 6 develop the part partIndex.
class Group : public virtual Object {
public:
    static constexpr int IDLE = 0;
    static constexpr int DEVELOP_CAR = 1;
    static constexpr int SET_UP_PARTS = 2;
    static constexpr int RESEARCH = 3;
    static constexpr int REPAIR = 4;
    static constexpr int DESIGN_BODY = 5;
    static constexpr int DEVELOP_PART = 6;

    static StringArray ordinals;
    // By forecast row 0 to 5.
    static StringArray forecastMessages;
    static NumArray<int> skillThresholds;
    // Rows {margin low, margin high, min % at low, max % at low, min % at
    // high, max % at high}.
    static std::vector<std::vector<int>> outcomeTable;

    int index = 0;
    int driverId = -1;
    // Person ids of the mechanics in joining order; the driver is not here.
    Vector<Integer> members;
    // Not owned.
    Car* car = nullptr;
    int task = 0;
    // -1 while the work runs; counts the finishing steps afterwards.
    int taskStage = 0;
    int partIndex = -1;
    int bodyIndex = -1;
    int driveType = -1;
    int work = 0;
    int progress = 0;
    int stepCounter = 0;
    int itemIndex = -1;
    int idleCounter = 0;
    // 0 to 100 display ramp; not saved.
    int showPercent = 100;
    std::vector<int> phaseFlags = std::vector<int>(7, 0);
    // Entries {point, target, amount, mark} of the task's plan.
    Vector<NumArray<int>> schedule;
    int bonusPoints = 0;
    // Car queued for repair; not owned.
    Car* repairCar = nullptr;
    // Saved indexes of car and repairCar in AppData::cars, until resolveCars.
    int carSlot = -1;
    int repairCarSlot = -1;
    // {min %, max %, row} of the last forecast.
    std::vector<int> forecastResult = std::vector<int>(3, 0);

    explicit Group(int index);

    void reset();
    int getDriverId() const { return driverId; }
    int getMemberCount() const;
    bool hasMember(int personId);
    bool isBusy() const { return task != IDLE && task != REPAIR; }
    void setCar(Car* newCar);
    void addMember(Character* p);
    bool removeMember(Character* p);
    // The driver, else the mechanic with the highest fee; -1 when neither.
    int getLeaderId();
    // The mechanics' fees (the driver's is not included).
    int getTotalFee();

    // The group's weighted skill in attribute attr: the best counts fully,
    // the second two thirds, the third half and so on. The driver's aura
    // adds to Tech for task kinds 1 and 3.
    int getSkill(int attr, int taskKind);
    int getSkill(int attr) { return getSkill(attr, -1); }
    // The expected result band of developing something of rank rank.
    std::vector<int>& forecast(int rank, bool activeOnly);
    int getForecastLevel(int rank, bool activeOnly) { return forecast(rank, activeOnly)[2]; }
    String getForecastText(int rank, bool activeOnly);

    int getDevelopSpeed(CarData* body);
    int getDevelopSpeed(PartsData* part);
    int getResearchSpeed(ItemData* item, bool activeOnly);
    // Weeks of work; 0 when the speed is 0.
    int getDevelopDays(CarData* body);
    int getDevelopDays(PartsData* part);
    int getResearchDays(ItemData* item);

    void startTask(int newTask, int newWork);
    void stopTask();

    // The schedule of a new car's development (task 1), decided at once from
    // the forecast: entries {point, car parameter, amount, mark}.
    void planDevelopment();
    // The schedule of the set-up of the fitted parts (task 2): entries
    // {point, part slot, set-up percentage, mark}.
    void planPartSetup();
    // Called by the weekly step: gathers points and, at 1,000, gives one of
    // the people a skill point or research data.
    void rollMemberBonus();

    String getName(bool withOrdinal);
    String getName();

    void save(OutputStream* out);
    void load(InputStream* in);
    // After the cars are loaded: car and repairCar from their saved slots.
    void resolveCars();

private:
    Character* person(int personId);
    Character* driver();
    // The forecast's skill: the aura of task kind auraKind counts.
    int auraSkill(int auraKind, bool activeOnly);
    // The driver's active aura is of kind 3 (development).
    bool hasDevelopmentAura();
    // The planned entries become the schedule, each amount within a signed
    // byte: an amount beyond it is split over entries at the same point.
    void keepPlan(const std::vector<std::vector<int>>& plan, bool stopAtZero);
};
