#pragma once

#include "core/Object.h"

#include <cstdint>

class ChipModel;

// One tile of a circuit map, or one object standing on a tile: its cell
// (column, row), its place in the cell's stack (layer 0 at the bottom), the
// chip model it shows (an index into the chip-model table, which is in id
// order) and its type, the frame of the model's sprite bank. Two packed
// words hold it all: type and model in bits 0-7 and 8-15 of the first; the
// flag byte (bit 0 the painter's mark), row, column and layer in bits 0-7,
// 8-15, 16-23 and 24-31 of the second. The setters do not mask: callers keep
// every value within 0-255.
class MapChip : public virtual Object {
  public:
    MapChip(int layer, int column, int row);

    // Both words 0, the place bytes set, then model index 0 and type 0.
    void init(int layer, int column, int row);

    int getType() const { return static_cast<int>(modelWord & 0xFF); }
    // Keeps the model byte.
    void setType(int type);
    int getModelIndex() const { return static_cast<int>((modelWord >> 8) & 0xFF); }
    // Model -1 stands for model 0.
    void setModel(int model, int type);
    void setModelIndex(int model) { setModel(model, getType()); }

    int getLayer() const { return static_cast<int>(placeWord >> 24); }
    void setLayer(int value) { setPlaceByte(24, value); }
    int getColumn() const { return static_cast<int>((placeWord >> 16) & 0xFF); }
    void setColumn(int value) { setPlaceByte(16, value); }
    int getRow() const { return static_cast<int>((placeWord >> 8) & 0xFF); }
    void setRow(int value) { setPlaceByte(8, value); }
    bool isMarked() const { return (placeWord & 1) != 0; }
    // Replaces the whole flag byte.
    void setMark(int value) { setPlaceByte(0, value); }

    // The isometric point of the cell in map units.
    int getScreenX() const { return (getColumn() - getRow()) * 30; }
    int getScreenY() const { return (getColumn() + getRow()) * 15; }

    // The chip-model table's record at the model index; null for an empty
    // slot. An index past the table raises std::out_of_range.
    ChipModel* getChipModel() const;
    // False without a model.
    bool hasModelFlag(int mask) const;
    // -1 without a model.
    int getModelId() const;
    // Whether the model's bank marks this type as flagged; false without a
    // model, with no flags or for a type past them.
    bool isFlaggedType() const;

  private:
    void setPlaceByte(int shift, int value);

    uint32_t modelWord = 0;
    uint32_t placeWord = 0;
};
