/*
 * Reads a course map from text, checks it and writes it as the bytes of a course file. Parsing
 * first collects the lines, copying a legend entry's chip stack into the map for each character of
 * a row, and then, once the whole map is known, adds the surroundings to the border cells and
 * tests the edge polylines. Every error is a SourceError; those found after the last line name the
 * last line with content. The encoder trusts the ranges checked here and casts without testing.
 */
#include "tools/bundle/CourseMap.h"

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

// "C,R" as a grid point.
std::pair<int, int> readGridPoint(const std::string& token, const std::string& file, int line) {
    const std::vector<std::string> v = splitText(token, ',');
    if (v.size() != 2) {
        throw SourceError(file, line, "a grid point is COLUMN,ROW, not \"" + token + "\"");
    }
    // Within these bounds x runs from -29970 to 30030 and y from -15000 to 15000, so an edge point
    // always fits the 16-bit fields it is written to.
    return gridPoint(requireIntIn(v[0], -500, 500, file, line, "a column"),
                     requireIntIn(v[1], -500, 500, file, line, "a row"));
}

// The nearest of the eight directions (2,-1), (2,0), (2,1), (0,1), (-2,1),
// (-2,0), (-2,-1), (0,-1) to a straight of the map.
int sectorOf(int dx, int dy) {
    static const double dirs[8][2] = {{2, -1}, {2, 0}, {2, 1}, {0, 1}, {-2, 1}, {-2, 0}, {-2, -1}, {0, -1}};
    int best = 0;
    double bestDot = -1e9;
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    for (int k = 0; k < 8; ++k) {
        const double dl = std::sqrt(dirs[k][0] * dirs[k][0] + dirs[k][1] * dirs[k][1]);
        // Dividing by both lengths matters because the eight directions differ in length;
        // otherwise the longer ones would win too often. A step of (30, 15) has cosine 1 with (2,
        // 1) and so gives 2.
        const double dot = (dx * dirs[k][0] + dy * dirs[k][1]) / (len * dl);
        if (dot > bestDot) {
            bestDot = dot;
            best = k;
        }
    }
    return best;
}

// Copies the bits of the float into an integer, so it goes out in the same byte order as the other
// 32-bit values instead of being rounded to a whole number.
void writeFloat32(OutputStream* out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    writeInt(out, static_cast<int>(bits));
}

} // namespace

// Projects the grid onto the slanted view: a step of one column moves 30 right and 15 down, a step
// of one row 30 left and 15 down. Column 3, row 1 gives x 90, y 60.
std::pair<int, int> gridPoint(int column, int row) {
    return {(column - row) * 30 + 30, (column + row) * 15};
}

std::vector<char> encodeCourseMap(const CourseMap& map) {
    ByteArrayOutputStream out;
    writeByte(&out, map.columns);
    writeByte(&out, map.rows);
    writeByte(&out, map.imageList);
    writeByte(&out, map.header[0]);
    writeByte(&out, map.header[1]);
    writeByte(&out, map.startDirection);
    writeByte(&out, static_cast<int>(map.slots.size()));
    for (const auto& [c, r] : map.slots) {
        writeShort(&out, static_cast<short>(c));
        writeShort(&out, static_cast<short>(r));
    }
    // The start is written in 32 bits, unlike the edge points, because a start-point line may give
    // any integer.
    writeInt(&out, map.startX);
    writeInt(&out, map.startY);
    writeShort(&out, static_cast<short>(map.marker.first));
    writeShort(&out, static_cast<short>(map.marker.second));
    for (const auto& edge : map.edges) {
        writeByte(&out, static_cast<int>(edge.size()));
        for (const auto& [x, y] : edge) {
            writeShort(&out, static_cast<short>(x));
            writeShort(&out, static_cast<short>(y));
        }
    }
    for (const auto& group : map.barriers) {
        writeByte(&out, static_cast<int>(group.size()));
        for (const CourseBarrier& b : group) {
            writeInt(&out, b.x1);
            writeInt(&out, b.y1);
            writeInt(&out, b.x2);
            writeInt(&out, b.y2);
            writeFloat32(&out, b.dx);
            writeFloat32(&out, b.dz);
        }
    }
    for (const std::vector<CourseChip>& cell : map.cells) {
        writeByte(&out, static_cast<int>(cell.size()));
        for (const CourseChip& chip : cell) {
            // A chip of type 0 takes one byte with the top bit set, any other takes two, model
            // first. Model 5 becomes 0x85 with type 0, but 5 and then 3 with type 3. Models stay
            // within 0 to 127, which keeps the top bit free as the mark.
            if (chip.type == 0) {
                writeByte(&out, 0x80 | chip.model);
            } else {
                writeByte(&out, chip.model);
                writeByte(&out, chip.type);
            }
        }
    }
    return out.toByteVector();
}

CourseMap parseCourseMap(const std::string& file, const std::vector<SourceLine>& lines) {
    CourseMap map;
    // Rows look up their characters as they are read, so a legend line must come before the first
    // row that uses it. A later line for the same character changes only the rows after it.
    std::map<char, std::vector<CourseChip>> legend;
    // The chip models of the surroundings beyond the four edges, -1 none.
    int around[4] = {-1, -1, -1, -1};
    int edgeCount = 0;
    int rowsRead = 0;
    int lastLine = 0;
    for (const SourceLine& source : lines) {
        const std::string text = trimText(source.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const std::vector<std::string> w = splitWords(text);
        const int line = source.number;
        lastLine = line;
        const std::string& key = w[0];
        if (key == "size" && w.size() == 3) {
            map.columns = requireIntIn(w[1], 1, 255, file, line, "the column count");
            map.rows = requireIntIn(w[2], 1, 255, file, line, "the row count");
        } else if (key == "image-list" && w.size() == 2) {
            map.imageList = requireIntIn(w[1], 0, 127, file, line, "the image list number");
        } else if (key == "header" && w.size() == 3) {
            map.header[0] = requireIntIn(w[1], -128, 127, file, line, "a header value");
            map.header[1] = requireIntIn(w[2], -128, 127, file, line, "a header value");
        } else if (key == "start-direction" && w.size() == 2) {
            map.startDirection = requireIntIn(w[1], 0, 3, file, line, "the start direction");
        } else if (key == "slot" && w.size() == 2) {
            const std::vector<std::string> v = splitText(w[1], ',');
            if (v.size() != 2) {
                throw SourceError(file, line, "a slot is COLUMN,ROW");
            }
            map.slots.emplace_back(requireIntIn(v[0], 0, 255, file, line, "a column"),
                                   requireIntIn(v[1], 0, 255, file, line, "a row"));
        } else if (key == "start" && w.size() == 2) {
            // The start may be given as a grid point, converted here, or directly in map
            // coordinates by a start-point line. Both set the same fields, so the last such line
            // counts.
            const auto p = readGridPoint(w[1], file, line);
            map.startX = p.first;
            map.startY = p.second;
        } else if (key == "start-point" && w.size() == 3) {
            map.startX = requireInt(w[1], file, line, "the start x");
            map.startY = requireInt(w[2], file, line, "the start y");
        } else if (key == "marker" && w.size() == 2) {
            const std::vector<std::string> v = splitText(w[1], ',');
            if (v.size() != 2) {
                throw SourceError(file, line, "the marker is COLUMN,ROW");
            }
            map.marker = {requireIntIn(v[0], 0, 255, file, line, "a column"),
                          requireIntIn(v[1], 0, 255, file, line, "a row")};
        } else if (key == "edge" && w.size() >= 3) {
            // Each edge line fills one whole polyline, the first line edge 0 and the second edge
            // 1.
            if (edgeCount == 2) {
                throw SourceError(file, line, "a course has two edge polylines");
            }
            for (size_t i = 1; i < w.size(); ++i) {
                map.edges[edgeCount].push_back(readGridPoint(w[i], file, line));
            }
            ++edgeCount;
        } else if (key == "barrier" && w.size() == 8) {
            const int group = requireIntIn(w[1], 0, 1, file, line, "the barrier group");
            CourseBarrier b;
            b.x1 = requireInt(w[2], file, line, "x1");
            b.y1 = requireInt(w[3], file, line, "y1");
            b.x2 = requireInt(w[4], file, line, "x2");
            b.y2 = requireInt(w[5], file, line, "y2");
            b.dx = static_cast<float>(requireInt(w[6], file, line, "dx"));
            b.dz = static_cast<float>(requireInt(w[7], file, line, "dz"));
            map.barriers[group].push_back(b);
        } else if (key == "legend" && w.size() >= 3 && w[1].size() == 1) {
            std::vector<CourseChip> stack;
            // A lone "-" defines a cell without chips. Otherwise the chips are listed from the
            // bottom up, each as MODEL or MODEL:TYPE, with type 0 when it is left out.
            if (!(w.size() == 3 && w[2] == "-")) {
                for (size_t i = 2; i < w.size(); ++i) {
                    const std::vector<std::string> v = splitText(w[i], ':');
                    CourseChip chip;
                    chip.model = requireIntIn(v[0], 0, 127, file, line, "a chip model");
                    chip.type = v.size() > 1 ? requireIntIn(v[1], 0, 127, file, line, "a chip type") : 0;
                    stack.push_back(chip);
                }
            }
            legend[w[1][0]] = stack;
        } else if (key == "surroundings" && w.size() == 5) {
            for (int side = 0; side < 4; ++side) {
                around[side] = w[static_cast<size_t>(side) + 1] == "-"
                                   ? -1
                                   : requireIntIn(w[static_cast<size_t>(side) + 1], 0, 127, file, line,
                                                  "a chip model");
            }
        } else if (key == "row" && w.size() == 2) {
            if (map.columns == 0) {
                throw SourceError(file, line, "the size comes before the rows");
            }
            // Every character stands for one cell. Exact row lengths are what lets a cell be found
            // later as row * columns + column.
            if (static_cast<int>(w[1].size()) != map.columns) {
                throw SourceError(file, line,
                                  "a row holds " + std::to_string(map.columns) + " cells, this one " +
                                      std::to_string(w[1].size()));
            }
            if (rowsRead == map.rows) {
                throw SourceError(file, line, "more rows than the size says");
            }
            for (char c : w[1]) {
                const auto found = legend.find(c);
                if (found == legend.end()) {
                    throw SourceError(file, line, std::string("the cell \"") + c + "\" has no legend line");
                }
                map.cells.push_back(found->second);
            }
            ++rowsRead;
        } else {
            throw SourceError(file, line, "\"" + key + "\" is no course line of this form");
        }
    }
    // The test for zero rows catches a source without a size line, where no rows read would
    // otherwise match no rows expected.
    if (rowsRead != map.rows || map.rows == 0) {
        throw SourceError(file, lastLine, "the course needs its size and as many rows as it says");
    }
    // Each cell along an edge carries, above its bottom chip, the piece of
    // the surroundings between it and that edge of the map's bounding
    // rectangle: frame k the piece k cells from the nearer corner, the
    // upper left and upper right edges counted from the top corner, the
    // lower ones from the bottom corner.
    for (int r = 0; r < map.rows; ++r) {
        for (int c = 0; c < map.columns; ++c) {
            std::vector<CourseChip>& cell = map.cells[static_cast<size_t>(r * map.columns + c)];
            std::vector<CourseChip> pieces;
            // For each side: whether the cell lies on it, and its distance from the corner where
            // counting starts. On a map of 10 columns and 8 rows, the cell at column 0, row 7 lies
            // on side 0 at distance 7 and on side 2 at distance 9, so a corner cell can take two
            // pieces.
            const int sides[4][2] = {{c == 0, r},
                                     {r == 0, c},
                                     {r == map.rows - 1, map.columns - 1 - c},
                                     {c == map.columns - 1, map.rows - 1 - r}};
            for (int side = 0; side < 4; ++side) {
                if (around[side] >= 0 && sides[side][0] != 0) {
                    // The distance is stored as the chip's type, which has to stay within 127 like
                    // the types of the legend.
                    if (sides[side][1] > 127) {
                        throw SourceError(file, lastLine, "the surroundings reach 128 cells along an edge");
                    }
                    pieces.push_back({around[side], sides[side][1]});
                }
            }
            if (cell.empty() && !pieces.empty()) {
                throw SourceError(file, lastLine, "an edge cell without a chip carries no surroundings");
            }
            // Pieces go in after the bottom chip and before the rest: a stack of A, B becomes A,
            // piece, B. An empty cell has no position 1, so it inserts its empty list at the start
            // instead.
            cell.insert(cell.begin() + (cell.empty() ? 0 : 1), pieces.begin(), pieces.end());
        }
    }
    if (edgeCount != 2 || map.edges[0].size() != map.edges[1].size() || map.edges[0].size() < 2 ||
        map.edges[0].size() > 127) {
        throw SourceError(file, lastLine, "a course has two edge polylines of the same 2 to 127 points");
    }
    if (map.slots.size() > 127 || map.barriers[0].size() > 127 || map.barriers[1].size() > 127) {
        throw SourceError(file, lastLine, "at most 127 slots and 127 barriers a group");
    }
    const size_t n = map.edges[0].size();
    std::vector<int> sectors;
    for (size_t i = 0; i < n; ++i) {
        const auto& a = map.edges[0][i];
        // The polyline is closed: the last straight runs from the last point back to the first,
        // giving as many straights as points. Only edge 0 is measured.
        const auto& b = map.edges[0][(i + 1) % n];
        if (a == b) {
            throw SourceError(file, lastLine, "straight " + std::to_string(i) + " has no length");
        }
        sectors.push_back(sectorOf(b.first - a.first, b.second - a.second));
    }
    for (size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 away keeps the unsigned index from wrapping at corner 0, whose
        // previous straight is the last one.
        int turn = sectors[i] - sectors[(i + n - 1) % n];
        // Brings the difference into -3 to 4, the short way round the eight directions: from 7 to
        // 0 is -7 and becomes 1, from 0 to 6 is 6 and becomes -2. A difference of 4 either way is
        // a reversal, which the next test refuses.
        turn = turn < -3 ? turn + 8 : turn > 4 ? turn - 8 : turn;
        if (turn == 4 || turn == -4) {
            throw SourceError(file, lastLine, "corner " + std::to_string(i) + " turns back on itself");
        }
    }
    return map;
}
