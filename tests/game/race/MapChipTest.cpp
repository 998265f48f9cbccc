/*
 * Checks the chip of a map cell: the place, model, type and mark it holds itself, and the answers
 * it fetches through its model index from the chip-model table of the game state. Setters must
 * leave the other values alone, and lookups are tried for a model with a record, one whose place
 * in the table is empty, and one past the table's end.
 */
#include "CourseFixture.h"

#include "game/race/MapChip.h"

#include <stdexcept>

using MapChipTest = CourseFixture;

TEST_F(MapChipTest, AChipKnowsItsCellLayerModelAndType) {
    MapChip fresh(2, 3, 5);
    EXPECT_EQ(fresh.getModelIndex(), 0);
    EXPECT_EQ(fresh.getType(), 0);
    EXPECT_FALSE(fresh.isMarked());
    EXPECT_EQ(fresh.getLayer(), 2);
    EXPECT_EQ(fresh.getColumn(), 3);
    EXPECT_EQ(fresh.getRow(), 5);

    struct Place {
        int column, row, x, y;
    };
    // Cell (c, r) sits at x = (c - r) * 30 and y = (c + r) * 15, so (3, 5) gives (-60, 120).
    for (const Place& p :
         std::vector<Place>{{3, 5, -60, 120}, {5, 0, 150, 75}, {0, 0, 0, 0}, {255, 255, 0, 7650}}) {
        MapChip chip(0, p.column, p.row);
        EXPECT_EQ(chip.getScreenX(), p.x) << p.column << "," << p.row;
        EXPECT_EQ(chip.getScreenY(), p.y) << p.column << "," << p.row;
    }

    MapChip chip(0, 0, 0);
    // The index -1 falls back to model 0, while the type given with it is still taken.
    chip.setModel(-1, 4);
    EXPECT_EQ(chip.getModelIndex(), 0);
    EXPECT_EQ(chip.getType(), 4);
    chip.setModel(12, 3);
    chip.setType(7);
    EXPECT_EQ(chip.getModelIndex(), 12);
    EXPECT_EQ(chip.getType(), 7);
    chip.setModelIndex(9);
    EXPECT_EQ(chip.getType(), 7) << "the type stays";
    // Each place byte is its own.
    chip.setLayer(200);
    chip.setColumn(17);
    chip.setRow(250);
    chip.setMark(1);
    EXPECT_EQ(chip.getLayer(), 200);
    EXPECT_EQ(chip.getColumn(), 17);
    EXPECT_EQ(chip.getRow(), 250);
    EXPECT_TRUE(chip.isMarked());
    chip.setMark(0);
    EXPECT_FALSE(chip.isMarked());
    EXPECT_EQ(chip.getRow(), 250);
}

TEST_F(MapChipTest, TheModelRecordAnswersForTheChip) {
    struct Case {
        int model, type;
        int id;
        bool flagged;
    };
    // Model 7 flags frames 0 and 2 of its three; model 3 has no record.
    for (const Case& c : std::vector<Case>{{7, 0, 7, true},
                                           {7, 1, 7, false},
                                           {7, 2, 7, true},
                                           {7, 3, 7, false},
                                           {1, 0, 1, false},
                                           {3, 0, -1, false}}) {
        MapChip chip(0, 0, 0);
        chip.setModel(c.model, c.type);
        EXPECT_EQ(chip.getModelId(), c.id) << c.model << ":" << c.type;
        EXPECT_EQ(chip.isFlaggedType(), c.flagged) << c.model << ":" << c.type;
        EXPECT_EQ(chip.getChipModel() == nullptr, c.id == -1);
    }
    g().chips.get(4)->flags = 0x20;
    MapChip offRoad(0, 0, 0);
    offRoad.setModel(4, 0);
    EXPECT_TRUE(offRoad.hasModelFlag(0x20));
    EXPECT_FALSE(offRoad.hasModelFlag(0x10));
    MapChip none(0, 0, 0);
    none.setModel(3, 0);
    EXPECT_FALSE(none.hasModelFlag(-1)) << "no model: no flag";
    MapChip past(0, 0, 0);
    // Index 10 is past the places 0 to 9, so the lookup throws; the absent model 3 lies inside the
    // table and gives the id -1 instead.
    past.setModel(10, 0);
    EXPECT_THROW(past.getModelId(), std::out_of_range);
}
