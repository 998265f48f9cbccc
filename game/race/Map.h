#pragma once

#include "core/Ary.h"
#include "core/ByteArray.h"
#include "core/Object.h"
#include "core/Vector3D.h"
#include "game/race/CheckPoint.h"
#include "game/race/CornerNode.h"
#include "game/race/CourseNode.h"
#include "game/race/MapChip.h"
#include "game/race/StraightNode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class AppData;
class Canvas;

// The circuit of a race day: the isometric chip grid read from the course
// data ("courseNN.mab"), the chips indexed by draw block for the painter,
// the starting grid and start point, the barrier lines, and the course ring
// of straights, corners and checkpoints built from the two edge polylines.
//
// Map units are the screen units of the isometric projection: the cell of
// column c and row r has its anchor at ((c - r) * 30, (c + r) * 15) and a
// diamond 60 wide and 30 high centred 30 to the right of and 15 below it.
//
// The course data, big-endian, front to back: columns (u8), rows (u8), the
// image list number (s8), the header pair (s8, s8: the circuit's two tile
// sets), the start direction (s8, 0-3), a slot count n (s8) and n slots
// (s16 column, s16 row), the start point (s32 x, s32 y), the marker cell (s16
// column, s16 row), two edge polylines (s8 count m, m x (s16 x, s16 y)), two
// barrier groups (s8 count m, m x (s32 x1, y1, x2, y2, f32 dx, dz)), then the
// cells row by row, each an s8 chip count k and k chips bottom first: a byte
// v with bit 7 set is model v & 0x7F of type 0, any other byte is model v
// followed by an s8 type.
class Map : public virtual Object {
  public:
    static constexpr int MODEL_SLOTS = 128;
    // Draw blocks are 60 x 45 map units.
    static constexpr int BLOCK_WIDTH = 60;
    static constexpr int BLOCK_HEIGHT = 45;
    // The grandstand models, whose chips the race loader dresses.
    static constexpr int STAND_MODEL_A = 5;
    static constexpr int STAND_MODEL_B = 6;
    // The map's area: the chip grid's bounding rectangle and this many map
    // units around it.
    static constexpr int REACH_MARGIN = 1000;

    using Cell = Ary<MapChip>;
    using BarrierLine = std::array<int, 4>;

    AppData* appData = nullptr;
    Canvas* canvas = nullptr;
    int boundsX = 0;
    int boundsY = 0;
    int boundsWidth = 0;
    int boundsHeight = 0;
    // The race loader opens "img" + this number + ".inf".
    int imageListNumber = 0;
    // The circuit's two tile sets.
    std::vector<int> headerPair;
    // Slots 5 and 6 hold the grandstand chips in reading order; the others
    // are empty.
    Ary<Ary<MapChip>> chipsByModel;
    // (column, row) of each starting-grid slot, slot 0 first.
    std::vector<std::pair<int, int>> startSlots;
    // The start and finish point, (x, 0, z).
    Vector3D startPosition;
    // Along the first straight, from the last corner's inner point to the
    // start position.
    int startOffset = 0;
    // (column, row), or empty.
    std::vector<int> markerCell;
    // 0-3: the start faces sector 0, 2, 4 or 6.
    int startDirection = 0;
    bool isLoading = false;
    bool isBuilt = false;
    // drawBlocks[by][bx]: the chips whose pictures meet block (bx, by),
    // counted from (boundsX, boundsY). The lists do not own the chips.
    std::vector<std::vector<std::vector<MapChip*>>> drawBlocks;
    int blockColumns = 0;
    int blockRows = 0;
    // Straight k at 2k, corner k + 1 at 2k + 1 (corner 0 last).
    Ary<CourseNode> courseNodes;
    // One per course node, in the same order.
    Ary<CheckPoint> checkPoints;
    float courseLength = 0;
    // The walls: lines (x1, y1, x2, y2) and the offset (dx, dz) that moves a
    // racer stopped at each, in two groups.
    std::array<std::vector<BarrierLine>, 2> barrierSegments;
    std::array<std::vector<std::array<float, 2>>, 2> barrierOffsets;
    // The two edge polylines, (x, y) in map units, one point per corner.
    std::array<std::vector<std::pair<int, int>>, 2> edges;
    std::array<int, 2> cellResult = {0, 0};
    std::array<int, 4> rectResult = {0, 0, 0, 0};

    Map();
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void init();
    // read, then isLoading false. The file name (as "course03.mab") names
    // the data in the failures. Every fault of the data raises the String
    // "IllegalFileException(FILE: what is wrong)": no data, data that ends
    // early, a negative count, a grid without cells, a start point or
    // barrier end outside the map's area (the chip grid's bounding rectangle
    // and REACH_MARGIN around it), a starting slot or marker cell outside
    // the grid, an edge point outside the area, a barrier offset that
    // is not a finite number within that reach, edge polylines of different
    // lengths or under two points, a chip of a model the chip-model table
    // does not have or of a type outside 0 to 127.
    void load(ByteArray* data);
    void load(ByteArray* data, const std::string& file);
    void read(ByteArray* data);
    // The bounds, the draw blocks, the course ring and its checkpoints.
    // Needs the chip pictures' banks for the draw blocks. Edges that form no
    // course (a straight without width or length, a corner that turns back
    // on itself, lines that never meet, an arc or a lap that is no positive
    // finite length) raise "IllegalFileException(FILE: what is wrong)".
    void build();
    const std::string& getFileName() const { return fileName; }

    int getRowCount() const { return rows; }
    int getColumnCount() const { return columns; }
    // The (column, row) of the cell under the map point, in cellResult.
    // Points up to half a step outside the first column or row still give
    // 0; further out the values are negative.
    std::array<int, 2>& toCell(int x, int y);
    bool isInGrid(int column, int row) const;
    // The chip stack under the ground point (x, z); null outside the grid.
    Cell* getCell(float x, float z);
    // The chip stack of a cell; null outside the grid.
    Cell* getCellAt(int column, int row) const;

    void computeBounds();
    void buildChipBlocks();
    // The blocks (column, row, columns, rows) that the chip's picture covers,
    // in rectResult; null for a null chip, a chip whose model has no picture
    // or whose resource place is not loaded, and a picture without frame
    // bounds.
    std::array<int, 4>* getChipRect(MapChip* chip);
    void registerChip(MapChip* chip);
    void unregisterChip(MapChip* chip);
    // Takes the chip out of its cell (with a kind-0 effect at its point when
    // effect is set); a cell's last chip stays as model 0, type 0.
    void removeChip(MapChip* chip, bool effect);
    // Start direction 0 or 1: the second edge lies to the right of the first.
    bool isMirrored() const { return static_cast<unsigned>(startDirection) < 2; }

    // The course ring's steps (build).
    void buildCourseNodes();
    void buildCornerGeometry(int index);
    void buildCheckPoints();

    // A float truncated toward zero; NaN and values past the int range give
    // the nearest int bound (a point that far lies outside every grid).
    static int truncated(float v);

  private:
    int columns = 0;
    int rows = 0;
    std::string fileName;
    // rows x columns cells, row 0 first.
    std::vector<Cell*> chipGrid;

    void releaseGrid();
    void setCell(int column, int row, Cell* cell);
    void readFields(ByteArray* data);
    void buildCourse();
    // The course values the racers compute with, each positive and finite.
    void checkCourse() const;
    // The refusal of the data: "IllegalFileException(FILE: why)".
    [[noreturn]] void refuse(const std::string& why) const;
    // Whether the map point lies within the map's area.
    bool withinReach(long long x, long long y) const;
};
