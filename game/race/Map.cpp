/*
 * Reads a course from a byte stream into a grid of chips, start data, edge polylines and barrier
 * lines, and sorts the chips into blocks for drawing. Loading checks the data as it goes and turns
 * read failures into one kind of message that names the file. The grid owns its cells, so
 * replacing a cell deletes the old one. The order is load, then computeBounds(), then
 * buildChipBlocks(), because the blocks are measured from the bounds. Later removals keep cells
 * and blocks in step. toCell() and getChipRect() hand out shared result fields that their next
 * call overwrites.
 */
#include "game/race/Map.h"

#include "core/ByteArrayInputStream.h"
#include "core/DegreeMath.h"
#include "core/StreamFunctions.h"
#include "core/String.h"
#include "game/data/AppData.h"
#include "game/data/ChipModel.h"
#include "game/data/EngineHooks.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// read() looks for this prefix to tell a finished refusal from a raw failure, so that it does not
// wrap a message twice.
const char* const kIllegalFilePrefix = "IllegalFileException(";

int readUnsigned8(InputStream* in) {
    // Without the cast a byte of 128 or more could come out negative: 200 has to stay 200 for grid
    // sizes and chip bytes.
    return static_cast<unsigned char>(readFully(in, readBuffer, 1)[0]);
}

// The start point moved back against the start direction.
std::pair<int, int> startShift(int direction) {
    switch (direction) {
    case 0:
        return {-10, 5};
    case 1:
        return {-10, -5};
    case 2:
        return {10, -5};
    case 3:
        return {10, 5};
    default:
        return {0, 0};
    }
}

} // namespace

// Converting a float outside the int range is undefined in C++, so far values are held at the ends
// and NaN goes to INT_MIN. getCell() then finds such points outside the grid.
int Map::truncated(float v) {
    if (isNaN(v)) return INT_MIN;
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

Map::Map() {
    init();
    appData = AppData::getInstance();
    canvas = engineHooks().getCanvas();
}

Map::~Map() {
    releaseGrid();
}

void Map::releaseGrid() {
    for (Cell*& cell : chipGrid) {
        delete cell;
        cell = nullptr;
    }
    chipGrid.clear();
    // With both sizes at 0, isInGrid() turns down all cells, so nothing can index the emptied
    // grid.
    columns = rows = 0;
}

// Puts the map back to empty but leaves fileName, isLoading, appData and canvas alone.
void Map::init() {
    boundsX = boundsY = boundsWidth = boundsHeight = 0;
    imageListNumber = 0;
    headerPair.clear();
    releaseGrid();
    chipsByModel = Ary<Ary<MapChip>>();
    startSlots.clear();
    startPosition.set(0, 0, 0);
    startOffset = 0;
    markerCell.clear();
    startDirection = 0;
    isBuilt = false;
    drawBlocks.clear();
    blockColumns = blockRows = 0;
    courseNodes = Ary<CourseNode>();
    checkPoints = Ary<CheckPoint>();
    courseLength = 0;
    for (int g = 0; g < 2; ++g) {
        barrierSegments[static_cast<size_t>(g)].clear();
        barrierOffsets[static_cast<size_t>(g)].clear();
        edges[static_cast<size_t>(g)].clear();
    }
    cellResult = {0, 0};
    rectResult = {0, 0, 0, 0};
}

void Map::load(ByteArray* data) {
    read(data);
    isLoading = false;
}

void Map::load(ByteArray* data, const std::string& file) {
    // Set before reading, because refuse() puts the name into its message.
    fileName = file;
    load(data);
}

// Throws and never returns; the checks in readFields() rely on this and go on without a return of
// their own.
void Map::refuse(const std::string& why) const {
    throw String(std::string(kIllegalFilePrefix) + (fileName.empty() ? "the course data" : fileName) + ": " +
                 why + ")");
}

bool Map::withinReach(long long x, long long y) const {
    // The bounding rectangle of the chips (computeBounds) and a margin
    // around it: a course may reach a little beyond its chips, never far.
    const long long c = columns;
    const long long r = rows;
    const long long m = REACH_MARGIN;
    // For 10 columns and 8 rows, x runs from -210 to 330 and y from -29 to 283, each widened by
    // the margin. The sums are in 64 bits, so coordinates near the int limits do not overflow.
    return x >= -(r - 1) * 30 - m && x <= (c - 1) * 30 + 60 + m && y >= -29 - m && y <= (c + r - 2) * 15 + 43 + m;
}

// Brings the kinds of failure caught here into the form refuse() gives and clears isLoading first.
// The fields are filled while reading, so after a failure the map holds what was read up to then.
void Map::read(ByteArray* data) {
    try {
        readFields(data);
    } catch (const String& failure) {
        isLoading = false;
        if (failure.text.rfind(kIllegalFilePrefix, 0) == 0) throw;
        refuse(describeReadFailure(failure.text));
    } catch (const std::string& failure) {
        isLoading = false;
        refuse(describeReadFailure(failure));
    } catch (const char* failure) {
        isLoading = false;
        refuse(describeReadFailure(failure != nullptr ? failure : ""));
    }
}

// The order of the reads is the file format: sizes, header values, slots, start, marker, edges,
// barriers, cells. Moving one read shifts all that follow.
void Map::readFields(ByteArray* data) {
    if (data == nullptr) refuse("there is no data");
    // The map holds the bytes while it reads them, like the stream; an array
    // without a holder goes once both let go, also when it holds no bytes.
    struct Hold {
        Map* map;
        ByteArray* data;
        ~Hold() { letGo(map, data); }
    } hold{this, data};
    // hold is declared before the stream, so on leaving, also by a refusal, the stream goes first
    // and the bytes are let go after it.
    data->addOwner(this);
    if (data->data == nullptr) refuse("there is no data");
    isLoading = true;
    ByteArrayInputStream stream(data);
    InputStream* in = &stream;
    auto count = [this, in](const char* what) {
        // One signed byte: counts reach 127 at most, and a negative one would otherwise just skip
        // its loop and leave the following reads out of place.
        const int n = saveblock::readInt8(in);
        if (n < 0) refuse(std::string("a negative count of ") + what + " (" + std::to_string(n) + ")");
        return n;
    };

    const int newColumns = readUnsigned8(in);
    const int newRows = readUnsigned8(in);
    // The bounds are taken from the corner cells: a grid has at least one.
    if (newColumns == 0 || newRows == 0)
        refuse("a grid of " + std::to_string(newColumns) + " x " + std::to_string(newRows) + " cells");
    releaseGrid();
    // Set before the checks below, since needCell and needPoint measure against them. The cells
    // themselves follow much later.
    columns = newColumns;
    rows = newRows;
    auto place = [](long long x, long long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    auto needCell = [&](const char* what, int column, int row) {
        if (!isInGrid(column, row)) refuse(std::string(what) + " " + place(column, row) + " lies outside the grid");
    };
    auto needPoint = [&](const char* what, long long x, long long y) {
        if (!withinReach(x, y)) refuse(std::string(what) + " " + place(x, y) + " lies outside the map");
    };

    imageListNumber = saveblock::readInt8(in);
    // Braces fix the order of the two reads from left to right; as plain function arguments they
    // could be swapped.
    headerPair = {saveblock::readInt8(in), saveblock::readInt8(in)};
    startDirection = saveblock::readInt8(in);
    const int slots = count("starting slots");
    startSlots.clear();
    for (int i = 0; i < slots; ++i) {
        const int column = saveblock::readInt16(in);
        const int row = saveblock::readInt16(in);
        needCell("the starting slot", column, row);
        startSlots.emplace_back(column, row);
    }
    const int startX = saveblock::readInt32(in);
    const int startY = saveblock::readInt32(in);
    needPoint("the start point", startX, startY);
    const auto [dx, dy] = startShift(startDirection);
    // The point is checked as read and shifted afterwards: direction 0 turns (100, 200) into (90,
    // 205).
    startPosition.set(static_cast<float>(startX + dx), 0, static_cast<float>(startY + dy));
    const int markerColumn = saveblock::readInt16(in);
    const int markerRow = saveblock::readInt16(in);
    needCell("the marker cell", markerColumn, markerRow);
    markerCell = {markerColumn, markerRow};
    for (auto& edge : edges) {
        edge.clear();
        const int points = count("edge points");
        for (int i = 0; i < points; ++i) {
            const int x = saveblock::readInt16(in);
            const int y = saveblock::readInt16(in);
            needPoint("the edge point", x, y);
            edge.emplace_back(x, y);
        }
    }
    // The course ring is built from the two polylines point by point.
    if (edges[0].size() != edges[1].size() || edges[0].size() < 2)
        refuse("edge polylines of " + std::to_string(edges[0].size()) + " and " + std::to_string(edges[1].size()) +
               " points (the same number, at least two, form a course)");
    // A wall moves a racer by at most the map's own reach.
    const float reach = static_cast<float>((columns + rows) * 30 + 2 * REACH_MARGIN);
    for (size_t g = 0; g < 2; ++g) {
        barrierSegments[g].clear();
        barrierOffsets[g].clear();
        const int lines = count("barrier lines");
        for (int i = 0; i < lines; ++i) {
            BarrierLine line{};
            for (int& v : line)
                v = saveblock::readInt32(in);
            needPoint("the barrier end", line[0], line[1]);
            needPoint("the barrier end", line[2], line[3]);
            // Segments and offsets are filled in pairs, so the same index in both lists means the
            // same barrier.
            barrierSegments[g].push_back(line);
            const float ox = saveblock::readFloat32(in);
            const float oz = saveblock::readFloat32(in);
            // The finite test is needed beside the range test, because comparisons with NaN are
            // false and would let it through.
            if (!std::isfinite(ox) || !std::isfinite(oz) || std::abs(ox) > reach || std::abs(oz) > reach) {
                char offset[64];
                std::snprintf(offset, sizeof offset, "(%g, %g)", static_cast<double>(ox), static_cast<double>(oz));
                refuse(std::string("a barrier offset ") + offset + " beyond the map's reach");
            }
            barrierOffsets[g].push_back({ox, oz});
        }
    }

    chipGrid.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), nullptr);
    const size_t models = appData->chips.data.size();
    std::array<std::vector<MapChip*>, 2> stands;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int k = count("chips in a cell");
            if (k == 0) {
                // An empty corner still gets one chip, since computeBounds() takes the first chip
                // of each corner. Other empty cells get a cell without chips, not a null.
                const bool corner = (r == 0 || r == rows - 1) && (c == 0 || c == columns - 1);
                auto* cell = new Cell(corner ? 1 : 0);
                setCell(c, r, cell);
                if (corner) cell->set(0, new MapChip(0, c, r));
                continue;
            }
            auto* cell = new Cell(k);
            // The cell goes into the grid, and each chip into its cell, before more is read. If a
            // refusal throws in between, the grid already owns them and nothing leaks.
            setCell(c, r, cell);
            for (int i = 0; i < k; ++i) {
                auto* chip = new MapChip(i, c, r);
                cell->set(i, chip);
                const int v = readUnsigned8(in);
                // The low seven bits are the model. A set high bit means type 0 with no further
                // byte: 0x85 is model 5, type 0, while 0x05 followed by 3 is model 5, type 3.
                const int model = v & 0x7F;
                const int type = (v & 0x80) != 0 ? 0 : saveblock::readInt8(in);
                if (type < 0)
                    refuse("the cell " + place(c, r) + " holds a chip of type " + std::to_string(type) +
                           " (types are 0 to 127)");
                chip->setModel(model, type);
                const ChipModel* record =
                    static_cast<size_t>(model) < models ? appData->chips.data[static_cast<size_t>(model)] : nullptr;
                if (record == nullptr)
                    refuse("the cell " + place(c, r) + " holds chip model " + std::to_string(model) +
                           ", which chips.txt does not have (" + std::to_string(models) + " models)");
                // Goes by the id in the record, not by the model number used to find it. The two
                // stand ids must follow each other, as their difference indexes a pair.
                if (record->id == STAND_MODEL_A || record->id == STAND_MODEL_B)
                    stands[static_cast<size_t>(record->id - STAND_MODEL_A)].push_back(chip);
            }
        }
    }
    chipsByModel = Ary<Ary<MapChip>>(MODEL_SLOTS);
    // Each slot gets a list, empty for all but the two stand models, so readers need no null
    // check. The stand chips are listed here and in their cells as well.
    for (int id = 0; id < MODEL_SLOTS; ++id) {
        const bool stand = id == STAND_MODEL_A || id == STAND_MODEL_B;
        const std::vector<MapChip*> none;
        const std::vector<MapChip*>& list = stand ? stands[static_cast<size_t>(id - STAND_MODEL_A)] : none;
        auto* chips = new Ary<MapChip>(static_cast<int>(list.size()));
        chipsByModel.set(id, chips);
        for (size_t i = 0; i < list.size(); ++i)
            chips->set(static_cast<int>(i), list[i]);
    }
    isLoading = false;
}

// Rows lie one after another: column 3 of row 2 in a grid 10 wide is index 23. There is no range
// check, so the caller must pass a cell of the grid.
void Map::setCell(int column, int row, Cell* cell) {
    Cell*& slot =
        chipGrid[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    delete slot;
    slot = cell;
}

std::array<int, 2>& Map::toCell(int x, int y) {
    // In 64 bits: the sums of a far point do not overflow.
    const long long X = x;
    const long long Y = y;
    // Undoes the slanted layout. Point (60, 45) gives 3120 / 30 - 100 = 4, so column 2, and 1530 /
    // 15 - 100 = 2, so row 1. The 100 added beforehand keeps the first division rounding down a
    // good way before the origin too.
    cellResult[0] = static_cast<int>(((X + 2970 + 2 * Y) / 30 - 100) / 2);
    cellResult[1] = static_cast<int>(((Y + 1515 - X / 2) / 15 - 100) / 2);
    return cellResult;
}

bool Map::isInGrid(int column, int row) const {
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

Map::Cell* Map::getCellAt(int column, int row) const {
    if (!isInGrid(column, row)) return nullptr;
    return chipGrid[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
}

Map::Cell* Map::getCell(float x, float z) {
    const std::array<int, 2>& cell = toCell(truncated(x), truncated(z));
    return getCellAt(cell[0], cell[1]);
}

void Map::computeBounds() {
    auto first = [this](int column, int row) { return getCellAt(column, row)->get(0); };
    // In the slanted grid the leftmost cell is the first of the last row, the topmost is the first
    // of all, and the rightmost ends the first row. Width and height use the origin just set, so
    // these lines keep their order. A grid of 10 by 8 gives 540 by 312.
    boundsX = first(0, rows - 1)->getScreenX();
    boundsY = first(0, 0)->getScreenY() - 29;
    boundsWidth = first(columns - 1, 0)->getScreenX() - boundsX + 60;
    boundsHeight = first(columns - 1, rows - 1)->getScreenY() - boundsY + 43;
}

void Map::buildChipBlocks() {
    // Rounded up, so a rest narrower than a block still gets one. Assigning the lists anew drops
    // earlier registrations, so building twice leaves no duplicates.
    blockColumns = (boundsWidth + BLOCK_WIDTH - 1) / BLOCK_WIDTH;
    blockRows = (boundsHeight + BLOCK_HEIGHT - 1) / BLOCK_HEIGHT;
    drawBlocks.assign(static_cast<size_t>(blockRows),
                      std::vector<std::vector<MapChip*>>(static_cast<size_t>(blockColumns)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Cell* cell = getCellAt(c, r);
            for (MapChip* chip : cell->data) {
                if (chip == nullptr) continue;
                registerChip(chip);
                // The chips up to the first one that is not of a flagged type.
                if (!chip->isFlaggedType()) break;
            }
        }
    }
}

// Gives the blocks a chip's picture touches as first column, first row, columns and rows, or null
// when it has no picture.
std::array<int, 4>* Map::getChipRect(MapChip* chip) {
    if (chip == nullptr) return nullptr;
    const ChipModel* model = chip->getChipModel();
    if (model == nullptr || model->sebId < 0) return nullptr;
    const std::vector<ResourceManager*>& places = appData->chipPacks;
    // The id holds two numbers: 2034 means pack 2, entry 34. A pack number past the list makes
    // at() throw.
    ResourceManager* place = places.at(static_cast<size_t>(model->sebId / 1000));
    if (place == nullptr) return nullptr;
    std::array<int, 4> frame{};
    if (!engineHooks().getSebFrameBounds(place, model->sebId % 1000, chip->getType(), frame)) return nullptr;
    const int left = (frame[0] - boundsX) + chip->getScreenX();
    const int top = (frame[1] - boundsY) + chip->getScreenY();
    // Pictures that stick out over the bounds are put into the edge blocks instead of being lost.
    // The last pixel counts, hence the - 1: a picture exactly one block wide at left 0 stays in
    // one column.
    const int c0 = clampInt(left / BLOCK_WIDTH, 0, blockColumns - 1);
    const int r0 = clampInt(top / BLOCK_HEIGHT, 0, blockRows - 1);
    const int c1 = clampInt((left + frame[2] - 1) / BLOCK_WIDTH, 0, blockColumns - 1);
    const int r1 = clampInt((top + frame[3] - 1) / BLOCK_HEIGHT, 0, blockRows - 1);
    rectResult = {c0, r0, c1 - c0 < 0 ? 1 : c1 - c0 + 1, r1 - r0 < 0 ? 1 : r1 - r0 + 1};
    return &rectResult;
}

// Appends without looking for an earlier entry, so a chip has to be unregistered before it is
// registered again.
void Map::registerChip(MapChip* chip) {
    const std::array<int, 4>* rect = getChipRect(chip);
    if (rect == nullptr) return;
    const std::array<int, 4> r = *rect;
    for (int by = r[1]; by < r[1] + r[3]; ++by)
        for (int bx = r[0]; bx < r[0] + r[2]; ++bx)
            drawBlocks[static_cast<size_t>(by)][static_cast<size_t>(bx)].push_back(chip);
}

// The blocks are worked out anew from the chip's present model and type, so this has to run before
// either changes. A chip that buildChipBlocks() passed over is simply not found.
void Map::unregisterChip(MapChip* chip) {
    const std::array<int, 4>* rect = getChipRect(chip);
    if (rect == nullptr) return;
    const std::array<int, 4> r = *rect;
    for (int by = r[1]; by < r[1] + r[3]; ++by) {
        for (int bx = r[0]; bx < r[0] + r[2]; ++bx) {
            std::vector<MapChip*>& list = drawBlocks[static_cast<size_t>(by)][static_cast<size_t>(bx)];
            const auto at = std::find(list.begin(), list.end(), chip);
            if (at != list.end()) list.erase(at);
        }
    }
}

void Map::removeChip(MapChip* chip, bool effect) {
    if (effect) appData->addParticle0(chip->getScreenX(), chip->getScreenY());
    // Comes before setModel() below, while the picture still leads to the blocks the chip was
    // entered in.
    unregisterChip(chip);
    Cell* cell = getCellAt(chip->getColumn(), chip->getRow());
    if (cell == nullptr) return;
    std::vector<MapChip*> others;
    for (MapChip* c : cell->data)
        if (c != nullptr && c != chip) others.push_back(c);
    // A cell is not left empty: its last chip stays as model 0, type 0, and is registered with
    // that picture. This also keeps a chip in the corners for computeBounds().
    if (others.empty()) {
        chip->setModel(0, 0);
        registerChip(chip);
        others.push_back(chip);
    }
    // Built with the remaining chips in their old order before the old cell is replaced, so they
    // already have a new holder when that one is deleted.
    auto* rebuilt = new Cell(static_cast<int>(others.size()));
    for (size_t i = 0; i < others.size(); ++i)
        rebuilt->set(static_cast<int>(i), others[i]);
    // The old cell lets go of its chips; the removed one goes with it unless
    // a grandstand list still holds it.
    setCell(chip->getColumn(), chip->getRow(), rebuilt);
}
