#pragma once

#include "tools/bundle/Source.h"

#include <string>
#include <vector>

// A circuit map ("courseNN.mab") as the tool writes it.
struct CourseChip {
    int model = 0;
    int type = 0;
};

struct CourseBarrier {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float dx = 0, dz = 0;
};

struct CourseMap {
    int columns = 0;
    int rows = 0;
    int imageList = 0;
    int header[2] = {0, 0};
    int startDirection = 0;
    std::vector<std::pair<int, int>> slots;
    int startX = 0, startY = 0;
    std::pair<int, int> marker{0, 0};
    // Two polylines of (x, y) points in map units.
    std::vector<std::pair<int, int>> edges[2];
    std::vector<CourseBarrier> barriers[2];
    // rows x columns cells, row 0 first; each the chips bottom first.
    std::vector<std::vector<CourseChip>> cells;
};

// The map point of a grid corner: the top corner of cell (column, row).
std::pair<int, int> gridPoint(int column, int row);

// The course data bytes: sizes, header, start slots, start point, marker,
// the two edge polylines, the two barrier groups and the cells, big-endian;
// a chip of type 0 and a model below 128 takes one byte (bit 7 set).
std::vector<char> encodeCourseMap(const CourseMap& map);

// Reads a course description (see assets/README.md). Raises a SourceError
// for anything it cannot read, counts or values that do not fit the format,
// edge polylines of different lengths or fewer than two points, and a corner
// whose straights point in opposite directions.
CourseMap parseCourseMap(const std::string& file, const std::vector<SourceLine>& lines);
