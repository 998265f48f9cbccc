#pragma once

#include "tools/bundle/Source.h"

#include <string>
#include <vector>

// A chip table (".opt" beside a picture): either a grid of cells or a list of
// regions, each holding pieces cut from the picture itself (image -1) or from
// another picture of its group.
struct ChipPiece {
    int image = -1;
    int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

struct ChipTable {
    bool regions = false;
    // Grid: cell size, cells per row, rows; cells row after row.
    int chipWidth = 0, chipHeight = 0, columns = 0, rows = 0;
    std::vector<std::vector<ChipPiece>> cells;
    // Regions: rectangle x, y, w, h (0..255 each) per region, pieces in cells.
    std::vector<std::vector<int>> rects;
};

// Grid: chip width, chip height, columns, rows (int8 each), then every cell's
// piece count (int8) and pieces (7 int16 each). Regions: 0xFF, the region
// count (int8), then per region its piece count, x, y, w, h (bytes) and
// pieces.
std::vector<char> encodeChipTable(const ChipTable& table);

// A grid over a picture of width x height whose every cell shows that cell
// of the picture itself: drawing a cell-sized region gives the same pixels
// as the plain picture. The picture must be a whole number of cells.
ChipTable identityChipTable(int width, int height, int chipWidth, int chipHeight, const std::string& file,
                            int line);

// Reads a chip-table source (see assets/README.md). Raises a SourceError for
// anything it cannot read or that does not fit the format's fields.
ChipTable parseChipTable(const std::string& file, const std::vector<SourceLine>& lines);
