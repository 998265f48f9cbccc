/*
 * Packs a tile's place, model and type into two 32-bit words by shifting and masking, and answers
 * questions about the model by looking up its record in the shared table on each call.
 */
#include "game/race/MapChip.h"

#include "game/data/AppData.h"
#include "game/data/ChipModel.h"

MapChip::MapChip(int layer, int column, int row) {
    init(layer, column, row);
}

void MapChip::init(int layer, int column, int row) {
    AppData::getInstance();
    modelWord = 0;
    placeWord = 0;
    setLayer(layer);
    setColumn(column);
    setRow(row);
    setModelIndex(-1);
}

void MapChip::setType(int type) {
    modelWord = static_cast<uint32_t>(type) | (modelWord & 0xFF00u);
}

void MapChip::setModel(int model, int type) {
    modelWord = (static_cast<uint32_t>(model == -1 ? 0 : model) << 8) | static_cast<uint32_t>(type);
}

void MapChip::setPlaceByte(int shift, int value) {
    // Clears the one byte, then writes the value there, so the other three keep theirs: layer 2,
    // column 3 and row 4 give 0x02030400.
    placeWord = (placeWord & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

ChipModel* MapChip::getChipModel() const {
    return AppData::getInstance()->chips.data.at(static_cast<size_t>(getModelIndex()));
}

bool MapChip::hasModelFlag(int mask) const {
    ChipModel* model = getChipModel();
    return model != nullptr && model->hasFlag(mask);
}

int MapChip::getModelId() const {
    ChipModel* model = getChipModel();
    return model != nullptr ? model->id : -1;
}

bool MapChip::isFlaggedType() const {
    ChipModel* model = getChipModel();
    if (model == nullptr) return false;
    const int type = getType();
    // The length test comes first so that a type past the flags never indexes them.
    return type < model->frameFlags.length && model->frameFlags.values[static_cast<size_t>(type)] != 0;
}
