#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <vector>

class CarData;
class Group;
class InputStream;
class OutputStream;

// A vehicle: a car of the player's team (AppData::cars, one per garage slot)
// or a rival's car of a race day. Its parameters are its base values plus a
// temporary bonus plus what its fitted parts give.
//
// A part slot is {part index (-1 empty), upgrade level at fitting, experience
// level at fitting, set-up percentage, set-up state (0 while waiting)}.
class Car : public virtual Object {
public:
    static constexpr int PARAM_COUNT = 15;
    static constexpr int READY = 0;
    static constexpr int UNDER_DEVELOPMENT = 1;
    static constexpr int SETTING_UP = 2;

    int serial = 0;
    String name;
    int bodyIndex = -1;
    int driveType = 0;
    std::vector<std::vector<int>> parts;
    std::vector<int> params = std::vector<int>(PARAM_COUNT, 0);
    // Per-parameter results of the development.
    std::vector<int> results = std::vector<int>(PARAM_COUNT, 0);
    int work = 0;
    int researchMilli = 0;
    int paint = 0;
    // When not 0 the fitted parts count without their upgrade bonus.
    int noPartBonus = 0;
    int state = READY;
    // Repair progress towards the next durability point, 0 to 999.
    int repairMilli = 0;
    int durability = 0;
    std::vector<int> bonus = std::vector<int>(PARAM_COUNT, 0);
    int imageOverride = -1;

    // An empty car for load.
    Car();
    Car(int serial, int bodyIndex, int driveType);
    // A rival's car of drive type 0.
    Car(int serial, int bodyIndex);

    void init(int newSerial, int newBodyIndex, int newDriveType);
    void setState(int s) { state = s; }
    CarData* getCarData();
    int getResearchData();
    int getParam(int index, bool withParts, bool withBonus);
    int getParam(int index, bool withParts) { return getParam(index, withParts, true); }
    int getParam(int index) { return getParam(index, true, true); }
    // What the fitted parts add, by part parameter (a shared buffer).
    std::vector<int>& sumPartsParams();
    void repair(Group* group, int percent);
    void repair(Group* group) { repair(group, 100); }
    // In money units, rounded down to tens; 0 while under development.
    int getSellPrice();
    int getBodyImage();

    void save(OutputStream* out);
    void load(InputStream* in);

private:
    static std::vector<int> partsSum;
    static std::vector<int> partsAtFitting;
    static std::vector<int> partsNow;
};
