#pragma once

#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;

// One record of "partsType.txt": a category of parts, each part naming its
// type by line number. Flag 2 marks the types tested where two fitted parts
// share a type.
class PartsTypeData : public virtual BaseData {
public:
    String name;
    int icon = 0;
    // Size of the type's picture; half of it centres the picture.
    int imageSize = 0;
    int startValue1 = 0;
    int startValue2 = 0;
    std::vector<int> values;
    String text;

    int state = 0;
    bool isNew = false;
    int value1 = 0;
    int value2 = 0;

    PartsTypeData(int lineIndex, String* line);

    void setState(int s);
    void reset();
    // 10 bytes.
    void save(OutputStream* out);
    void load(InputStream* in);
};
