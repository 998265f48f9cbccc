#include "CourseFixture.h"

#include "core/TestSupport.h"

#include <stdexcept>

namespace {

class MapTest : public CourseFixture {
  protected:
    // A 3 x 2 course of the given rows and legend.
    static std::vector<char> small(const std::vector<std::string>& cells,
                                   const std::vector<std::string>& legend) {
        // Both edges have three points because load() refuses polylines of unequal length. The
        // cells passed in must be two rows of three letters to match the size.
        std::vector<std::string> lines = {"size 3 2", "start-direction 2", "start-point 100 200",
                                          "edge 0,0 2,0 2,2", "edge 0,1 1,1 2,1"};
        lines.insert(lines.end(), legend.begin(), legend.end());
        for (const std::string& r : cells)
            lines.push_back("row " + r);
        return courseBytes(lines);
    }

    std::vector<std::pair<int, int>> cellChips(Map& map, int column, int row) {
        std::vector<std::pair<int, int>> out;
        // The pairs are (model, type), lowest chip first. The cell is used without a null check,
        // so column and row must lie in the grid.
        Map::Cell* cell = map.getCellAt(column, row);
        for (MapChip* chip : cell->data)
            out.emplace_back(chip->getModelIndex(), chip->getType());
        return out;
    }
};

// The bytes of a course: fields 1 to 11 as given, then the cells.
std::vector<char> rawCourse(int columns, int rows, std::vector<int> middle, std::vector<int> cells) {
    // The cast keeps the low eight bits, so callers may write 0x85 or -1 alike. Nothing is checked
    // against the counts, which lets tests build broken courses.
    std::vector<char> b = {static_cast<char>(columns), static_cast<char>(rows)};
    for (int v : middle)
        b.push_back(static_cast<char>(v));
    for (int v : cells)
        b.push_back(static_cast<char>(v));
    return b;
}

// Fields 3 to 11 of a course with no slots, start (0, 0), marker (0, 0), two
// edges of two points and no barriers.
const std::vector<int> kPlainMiddle = {0, 0, 0, 2, 0,           // image list, header, direction, slots
                                       0, 0, 0, 0, 0, 0, 0,  0, // start
                                       0, 0, 0, 0,              // marker
                                       2, 0, 0, 0, 0, 0, 60, 0, 30, 2, 0, 0, 0, 30, 0, 60, 0, 60, // edges
                                       0, 0};                                                     // barriers

} // namespace

TEST_F(MapTest, ACourseReadsIntoItsGridSlotsEdgesAndBarriers) {
    std::vector<std::string> lines = {"size 3 2",
                                      "image-list 4",
                                      "header 1 -2",
                                      "start-direction 2",
                                      "slot 2,1",
                                      "slot 1,0",
                                      "start-point 100 200",
                                      "marker 1,1",
                                      "edge 0,0 2,0 2,2",
                                      "edge 0,1 1,1 2,1",
                                      "barrier 1 10 20 30 40 -3 4",
                                      "legend . 0",
                                      "legend S 0 5",
                                      "legend s 1 6:2",
                                      "legend T 7:1",
                                      "legend - -",
                                      "row .S-",
                                      "row sT."};
    std::unique_ptr<Map> map = mapOf(courseBytes(lines));
    EXPECT_FALSE(map->isLoading);
    EXPECT_FALSE(map->isBuilt);
    EXPECT_EQ(map->getColumnCount(), 3);
    EXPECT_EQ(map->getRowCount(), 2);
    EXPECT_EQ(map->imageListNumber, 4);
    EXPECT_EQ(map->headerPair, (std::vector<int>{1, -2}));
    EXPECT_EQ(map->startDirection, 2);
    EXPECT_FALSE(map->isMirrored());
    EXPECT_EQ(map->startSlots, (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}}));
    EXPECT_EQ(map->markerCell, (std::vector<int>{1, 1}));
    // An edge cell (c, r) becomes the point ((c - r) * 30 + 30, (c + r) * 15), the top corner of
    // its diamond: (2, 0) gives (90, 30) and (0, 1) gives (0, 15).
    EXPECT_EQ(map->edges[0], (std::vector<std::pair<int, int>>{{30, 0}, {90, 30}, {30, 60}}));
    EXPECT_EQ(map->edges[1], (std::vector<std::pair<int, int>>{{0, 15}, {30, 30}, {60, 45}}));
    EXPECT_TRUE(map->barrierSegments[0].empty());
    // The leading 1 of the barrier line picks the group, the next four numbers are the two ends,
    // and the last two go to a separate list of offsets.
    EXPECT_EQ(map->barrierSegments[1], (std::vector<Map::BarrierLine>{{10, 20, 30, 40}}));
    EXPECT_EQ(map->barrierOffsets[1], (std::vector<std::array<float, 2>>{{-3, 4}}));

    EXPECT_EQ(cellChips(*map, 0, 0), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(cellChips(*map, 1, 0), (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}}));
    EXPECT_EQ(cellChips(*map, 2, 0), (std::vector<std::pair<int, int>>{{0, 0}})) << "an empty corner cell";
    EXPECT_EQ(cellChips(*map, 0, 1), (std::vector<std::pair<int, int>>{{1, 0}, {6, 2}}));
    EXPECT_EQ(cellChips(*map, 1, 1), (std::vector<std::pair<int, int>>{{7, 1}}));
    MapChip* stacked = map->getCellAt(0, 1)->get(1);
    EXPECT_EQ(stacked->getLayer(), 1);
    EXPECT_EQ(stacked->getColumn(), 0);
    EXPECT_EQ(stacked->getRow(), 1);
    // The grandstands, by model, in reading order.
    ASSERT_EQ(map->chipsByModel.length, 128);
    EXPECT_EQ(map->chipsByModel.get(5)->data, (std::vector<MapChip*>{map->getCellAt(1, 0)->get(1)}));
    EXPECT_EQ(map->chipsByModel.get(6)->data, (std::vector<MapChip*>{stacked}));
    // Model 7 stands in cell (1, 1), yet its list is empty: load() gathers only some models, so
    // these lists cannot serve to find every chip.
    EXPECT_EQ(map->chipsByModel.get(7)->length, 0);
}

TEST_F(MapTest, AChipEntryIsOneByteForType0AndTwoOtherwise) {
    // One cell: a chip count of 2, then 0x85 (model 5, type 0) and 0x05 0x03.
    std::unique_ptr<Map> map = mapOf(rawCourse(1, 1, kPlainMiddle, {2, 0x85, 0x05, 0x03}));
    EXPECT_EQ(cellChips(*map, 0, 0), (std::vector<std::pair<int, int>>{{5, 0}, {5, 3}}));
    EXPECT_EQ(map->chipsByModel.get(5)->length, 2);
}

TEST_F(MapTest, TheStartPointMovesBackAgainstTheStartDirection) {
    struct Case {
        int direction;
        float x, z;
    };
    // Directions 0 and 1 take 10 from x, while 2 and 3 add it; 1 and 2 take 5 from y, while 0 and
    // 3 add it. Direction 7 moves nothing. The map's y ends up in z, and the position's own y
    // stays 0.
    for (const Case& c :
         std::vector<Case>{{0, 90, 205}, {1, 90, 195}, {2, 110, 195}, {3, 110, 205}, {7, 100, 200}}) {
        std::vector<int> middle = kPlainMiddle;
        // Index 3 is the direction; 5 to 8 hold the start's x and 9 to 12 its y, highest byte
        // first, so setting the last byte is enough for values up to 255.
        middle[3] = c.direction;
        middle[5] = 0, middle[8] = 100; // x 100
        middle[12] = -56;               // y 200 (0xC8)
        std::unique_ptr<Map> map = mapOf(rawCourse(1, 1, middle, {0}));
        EXPECT_EQ(map->startPosition.x, c.x) << c.direction;
        EXPECT_EQ(map->startPosition.y, 0);
        EXPECT_EQ(map->startPosition.z, c.z) << c.direction;
    }
}

TEST_F(MapTest, APointFindsTheCellWhoseDiamondHoldsIt) {
    std::unique_ptr<Map> map = mapOf(small({"...", "..."}, {"legend . 0"}));
    struct Case {
        int x, y, column, row;
    };
    // Cell (0, 0) is a diamond 60 wide and 30 high around (30, 15), so x 59 and 61 fall on either
    // side of its right corner. The answer is not limited to the grid, as column -1 shows, so it
    // needs a check before it is used as an index. The last case has coordinates near the limit of
    // int.
    for (const Case& c : std::vector<Case>{{30, 15, 0, 0},
                                           {30, 45, 1, 1},
                                           {0, 30, 0, 1},
                                           {0, 0, 0, 0},
                                           {-31, 15, -1, 1},
                                           {90, 45, 2, 0},
                                           {59, 15, 0, 0},
                                           {61, 15, 1, 0},
                                           {2000000000, 2000000000, 99999999, 33333333}}) {
        const std::array<int, 2>& cell = map->toCell(c.x, c.y);
        EXPECT_EQ(cell, (std::array<int, 2>{c.column, c.row})) << c.x << "," << c.y;
    }
    EXPECT_EQ(map->getCell(30.9f, 45.9f), map->getCellAt(1, 1));
    EXPECT_EQ(map->getCell(-31, 15), nullptr) << "left of the grid";
    // C++ defines no conversion to int for a float beyond its range or for NaN, so getCell() has
    // to give null for these without relying on one.
    EXPECT_EQ(map->getCell(1e30f, 0), nullptr);
    EXPECT_EQ(map->getCell(std::numeric_limits<float>::quiet_NaN(), 0), nullptr);
    EXPECT_TRUE(map->isInGrid(2, 1));
    EXPECT_FALSE(map->isInGrid(3, 1));
    EXPECT_FALSE(map->isInGrid(2, 2));
}

TEST_F(MapTest, AnEmptyCellInTheMiddleStaysEmpty) {
    // Cells (1, 0) and (1, 1) are not corners of the 3 x 2 grid, so they keep no chips. The single
    // cell below is a corner of its grid and is given model 0, type 0.
    std::unique_ptr<Map> map = mapOf(small({".-.", ".-."}, {"legend . 0", "legend - -"}));
    ASSERT_NE(map->getCellAt(1, 0), nullptr);
    EXPECT_EQ(map->getCellAt(1, 0)->length, 0);
    EXPECT_EQ(map->getCell(30, 45), map->getCellAt(1, 1)) << "an empty array, not null";

    std::unique_ptr<Map> single = mapOf(rawCourse(1, 1, kPlainMiddle, {0}));
    EXPECT_EQ(cellChips(*single, 0, 0), (std::vector<std::pair<int, int>>{{0, 0}}));
    // In both grids the width is (columns + rows) * 30 and the height (columns + rows) * 15 + 42:
    // 60 and 72 for one cell, 150 and 117 for 3 x 2. The second row moves the left side to -30.
    single->computeBounds();
    EXPECT_EQ(
        (std::array<int, 4>{single->boundsX, single->boundsY, single->boundsWidth, single->boundsHeight}),
        (std::array<int, 4>{0, -29, 60, 72}));
    map->computeBounds();
    EXPECT_EQ((std::array<int, 4>{map->boundsX, map->boundsY, map->boundsWidth, map->boundsHeight}),
              (std::array<int, 4>{-30, -29, 150, 117}));
}

TEST_F(MapTest, FaultyDataIsRefusedNamingTheFileAndTheFault) {
    const std::vector<int>& m = kPlainMiddle;
    // Indexes used below: 4 is the slot count, 13 to 16 the marker, 17 and 26 the point counts of
    // the two edges, each followed by four bytes a point, and 35 and 36 the barrier counts.
    // Inserting or erasing bytes shifts the indexes after them.
    auto with = [&m](std::vector<std::pair<size_t, int>> changes) {
        std::vector<int> v = m;
        for (const auto& [at, value] : changes)
            v[at] = value;
        return v;
    };
    // Edges of 2 and 3 points: the second polyline gets a point more.
    std::vector<int> uneven = m;
    uneven.insert(uneven.begin() + 35, {0, 5, 0, 5});
    uneven[26] = 3;
    std::vector<int> onePoint = m;
    // Bytes 22 to 25 are the second point of the first edge. Once they are gone the second edge
    // lies four bytes lower, hence the - 4 in its indexes.
    onePoint.erase(onePoint.begin() + 22, onePoint.begin() + 26);
    onePoint[17] = 1;
    onePoint.erase(onePoint.begin() + 31 - 4, onePoint.begin() + 35 - 4);
    onePoint[26 - 4] = 1;
    // One starting slot, at cell (9, 0).
    std::vector<int> farSlot = with({{4, 1}});
    farSlot.insert(farSlot.begin() + 5, {0, 9, 0, 0});
    // One barrier line of group 0, (0, 0) to (60, 30), whose offset x is NaN.
    std::vector<int> nanWall = m;
    nanWall[35] = 1;
    // The bytes 0x7F, 0xC0 (-64), 0, 0 form the float 0x7FC00000, a NaN.
    nanWall.insert(nanWall.begin() + 36, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0, 30,      // the line
                                          0x7F, -64, 0, 0, 0, 0, 0, 0});                         // NaN, 0
    struct Case {
        std::vector<char> bytes;
        std::string why;
    };
    const std::string models = std::to_string(AppData::getInstance()->chips.data.size());
    // 0x83 names model 3, whose place in the table is empty, and 0x8A names model 10, past its
    // end. Both are refused at load, because a chip looking them up later would get no record or
    // an exception.
    for (const Case& c : std::vector<Case>{
             {rawCourse(1, 1, with({{4, -1}}), {0}), "a negative count of starting slots (-1)"},
             {rawCourse(1, 1, with({{17, -2}}), {0}), "a negative count of edge points (-2)"},
             {rawCourse(1, 1, with({{35, -1}}), {0}), "a negative count of barrier lines (-1)"},
             {rawCourse(1, 1, m, {-1}), "a negative count of chips in a cell (-1)"},
             {rawCourse(1, 1, uneven, {0}),
              "edge polylines of 2 and 3 points (the same number, at least two, form a course)"},
             {rawCourse(1, 1, onePoint, {0}),
              "edge polylines of 1 and 1 points (the same number, at least two, form a course)"},
             {rawCourse(1, 1, m, {1, 0x83}),
              "the cell (0, 0) holds chip model 3, which chips.txt does not have (" + models + " models)"},
             {rawCourse(1, 1, m, {1, 0x8A}),
              "the cell (0, 0) holds chip model 10, which chips.txt does not have (" + models + " models)"},
             {rawCourse(1, 1, m, {1, 0x05, -1}), "the cell (0, 0) holds a chip of type -1 (types are 0 to 127)"},
             {rawCourse(0, 1, m, {}), "a grid of 0 x 1 cells"},
             {rawCourse(2, 1, m, {0}), "it ends early (1 bytes wanted, 0 there)"},
             // Values the race computes with, outside the map.
             {rawCourse(1, 1, with({{5, 0x7F}, {6, -1}, {7, -1}, {8, -1}}), {0}),
              "the start point (2147483647, 0) lies outside the map"},
             {rawCourse(1, 1, with({{9, -128}}), {0}), "the start point (0, -2147483648) lies outside the map"},
             {rawCourse(1, 1, farSlot, {0}), "the starting slot (9, 0) lies outside the grid"},
             {rawCourse(1, 1, with({{14, 1}}), {0}), "the marker cell (1, 0) lies outside the grid"},
             {rawCourse(1, 1, with({{18, 0x7F}, {19, -1}}), {0}), "the edge point (32767, 0) lies outside the map"},
             {rawCourse(1, 1, nanWall, {0}), "a barrier offset (nan, 0) beyond the map's reach"},
         }) {
        SCOPED_TRACE(c.why);
        Map map;
        expectStringFailure([&] { map.load(new ByteArray(c.bytes), "course07.mab"); },
                            std::string("IllegalFileException(course07.mab: ") + c.why + ")");
        // The flag must also fall on failure, or the map would seem to be loading for ever.
        EXPECT_FALSE(map.isLoading);
    }
    Map map;
    expectStringFailure([&] { map.load(nullptr); }, "IllegalFileException(the course data: there is no data)");
    expectStringFailure([&] { map.load(new ByteArray(nullptr, 0)); },
                        "IllegalFileException(the course data: there is no data)");
    // Within the area: the grid's rectangle and its margin.
    EXPECT_NO_THROW(map.load(new ByteArray(rawCourse(1, 1, with({{5, 0}, {7, 0x03}, {8, -24}}), {0}))))
        << "x 1000 (0x03E8)";
}

namespace {

class DrawBlockTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        g().chipPacks[0] = pack();
        // Models 0, 1 and 7 draw one point at their anchor, model 5 a picture
        // wider than the map; model 2 has no frame bounds.
        for (int model : {0, 1, 7})
            hooks.frameBounds[{pack(), model}] = {{0, 0, 1, 1}};
        hooks.frameBounds[{pack(), 5}] = {{-100, -50, 300, 200}};
    }
    void TearDown() override {
        g().chipPacks[0] = nullptr;
        MapTest::TearDown();
    }
    // The address of packToken serves as a distinct key for frameBounds. No ResourceManager lies
    // behind it, so it must not be dereferenced.
    ResourceManager* pack() { return reinterpret_cast<ResourceManager*>(&packToken); }

    // The blocks (column, row) that list the chip.
    static std::vector<std::pair<int, int>> blocksOf(const Map& map, const MapChip* chip) {
        // drawBlocks is indexed row first, but the pairs are column first. A chip listed twice in
        // one block would appear twice here.
        std::vector<std::pair<int, int>> out;
        for (int by = 0; by < map.blockRows; ++by)
            for (int bx = 0; bx < map.blockColumns; ++bx)
                for (const MapChip* c : map.drawBlocks[static_cast<size_t>(by)][static_cast<size_t>(bx)])
                    if (c == chip) out.emplace_back(bx, by);
        return out;
    }

    int packToken = 0;
};

} // namespace

TEST_F(DrawBlockTest, ACellsChipsAreListedUpToTheFirstUnflaggedOne) {
    std::unique_ptr<Map> map = mapOf(
        small({"GTW", "N.."}, {"legend . 0", "legend G 1", "legend T 7 1 2", "legend W 7 5", "legend N 2"}));
    map->computeBounds();
    map->buildChipBlocks();
    EXPECT_EQ(map->blockColumns, 3);
    EXPECT_EQ(map->blockRows, 3);
    using Blocks = std::vector<std::pair<int, int>>;
    // Cell (1, 0) stacks models 7, 1 and 2. Type 0 of model 7 is flagged, so the listing goes on
    // to model 1; that one is unflagged and ends it before model 2.
    Map::Cell* t = map->getCellAt(1, 0);
    EXPECT_EQ(blocksOf(*map, t->get(0)), (Blocks{{1, 0}})) << "a flagged type: the next chip too";
    EXPECT_EQ(blocksOf(*map, t->get(1)), (Blocks{{1, 0}}));
    EXPECT_EQ(blocksOf(*map, t->get(2)), Blocks{}) << "above the first unflagged chip";
    Map::Cell* w = map->getCellAt(2, 0);
    EXPECT_EQ(blocksOf(*map, w->get(0)), (Blocks{{1, 1}}));
    EXPECT_EQ(blocksOf(*map, w->get(1)).size(), 9u) << "a picture over the whole map, clamped to the blocks";
    EXPECT_EQ(blocksOf(*map, map->getCellAt(0, 1)->get(0)), Blocks{}) << "no frame bounds: in no block";
    EXPECT_EQ(blocksOf(*map, map->getCellAt(1, 1)->get(0)), (Blocks{{0, 1}}));
    EXPECT_EQ(map->getChipRect(nullptr), nullptr);

    // Without its resource place the chip has no rectangle.
    g().chipPacks[0] = nullptr;
    EXPECT_EQ(map->getChipRect(t->get(0)), nullptr);
    g().chipPacks[0] = pack();
    // The model's sebId leads to the place in chipPacks: 3005 points past the end and throws,
    // whereas an empty place gives null.
    g().chips.get(1)->sebId = 3005;
    EXPECT_THROW(map->getChipRect(t->get(1)), std::out_of_range) << "a place past the table";
    g().chips.get(1)->sebId = 1;
}

TEST_F(DrawBlockTest, ARemovedChipLeavesItsCellAndItsBlocks) {
    std::unique_ptr<Map> map = mapOf(
        small({"GTW", "N.."}, {"legend . 0", "legend G 1", "legend T 7 1 2", "legend W 7 5", "legend N 2"}));
    map->computeBounds();
    map->buildChipBlocks();
    Map::Cell* t = map->getCellAt(1, 0);
    MapChip* kept0 = t->get(0);
    MapChip* kept2 = t->get(2);
    MapChip* wide = map->getCellAt(2, 0)->get(1);
    // This is block row 0, column 1. Its chips stand in the reading order of their cells and from
    // the bottom of each stack up, so the wide picture of cell (2, 0) comes last.
    ASSERT_EQ(map->drawBlocks[0][1], (std::vector<MapChip*>{kept0, t->get(1), wide}));
    map->removeChip(t->get(1), true);
    // The cell is looked up again because the removal may put another array in its place; t is not
    // used after it.
    Map::Cell* rebuilt = map->getCellAt(1, 0);
    EXPECT_EQ(rebuilt->data, (std::vector<MapChip*>{kept0, kept2}));
    EXPECT_EQ(map->drawBlocks[0][1], (std::vector<MapChip*>{kept0, wide})) << "the others keep their order";
    ASSERT_EQ(g().particles.size(), 1);
    // The second and third values are the screen position of the removed chip's cell (1, 0): (1 -
    // 0) * 30 = 30 and (1 + 0) * 15 = 15.
    EXPECT_EQ(g().particles.elementAt(0)->values, (std::vector<int>{0, 30, 15, 0, 0}));

    // A cell's only chip stays as model 0, type 0, listed again.
    MapChip* only = map->getCellAt(0, 0)->get(0);
    // The same chip object stays in the cell and is only reset, so pointers to it remain good.
    // Passing false adds no particle, which is why the count below is still 1.
    map->removeChip(only, false);
    ASSERT_EQ(map->getCellAt(0, 0)->length, 1);
    EXPECT_EQ(map->getCellAt(0, 0)->get(0), only);
    EXPECT_EQ(only->getModelIndex(), 0);
    EXPECT_EQ(blocksOf(*map, only), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(g().particles.size(), 1);
}
