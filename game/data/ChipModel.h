#pragma once

#include "core/BoolArray.h"
#include "game/data/BaseData.h"

#include <vector>

class InputStream;
class OutputStream;
class ResourceManager;

// One record of "chips.txt": the model of a chip placed on a circuit map;
// its id is column 0 and the table is in id order. It ties the chip to a
// sprite bank of one of the chip packs (sebId: pack index * 1000 + bank) and
// may change the road surface under it. Every model is one chip wide and one
// high, whatever its columns say.
class ChipModel : public virtual BaseData {
public:
    String name;
    String subName;
    int value3 = 0;
    // 0 on-road, 1 off-road, 2 icy road; -1 keeps the circuit's surface.
    int surface = 0;
    int sebId = 0;
    int value6 = 0;
    int width = 1;
    int height = 1;
    int value9 = 0;
    std::vector<int> list10;
    int value11 = 0;
    String text12;
    std::vector<int> list13;
    std::vector<int> flaggedFrames;

    int lineIndex = 0;
    bool isNew = false;
    int state = 0;
    // One flag per frame of the bank, set for the flagged frames.
    BoolArray frameFlags;
    // Per frame of the bank, rows {track, value}: {-1, 1500} for a frame
    // without a marker on track 0, else one row {odd track, marker's y
    // offset * 100} per visible odd track of a marker pair.
    std::vector<std::vector<std::vector<int>>> frameLayers;

    // Raises a plain text when a flagged frame lies outside a bank that is
    // loaded.
    ChipModel(int lineIndex, String* line);

    // The chip pack of the sprite bank, null when there is none.
    ResourceManager* getSebPack() const;
    int getSebBank() const { return sebId % 1000; }
    void reset();
    void save(OutputStream* out);
    void load(InputStream* in);
};
