#pragma once

#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "drives.txt": a drive type that a car can be built with; its
// id is its line number. Its modifiers change the car parameters (see
// CarData::getParam); scripts make new types available.
class DriveData : public virtual BaseData {
public:
    String name;
    // One value per car parameter; 0 leaves the parameter as it is.
    std::vector<int> modifiers;
    String text2;
    String text3;
    String text4;

    int state = 0;
    bool isNew = false;

    DriveData(int lineIndex, String* line);

    void setState(int s);
    // Available, with the unlock notice {1, id}.
    void unlock();
    void reset();
    void save(OutputStream* out);
    void load(InputStream* in);
};
