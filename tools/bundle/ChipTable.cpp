/*
 * Builds chip tables and turns them into bytes. A table comes either from source text, read line
 * by line, or from a picture's size, cut into equal cells; encodeChipTable then writes it out
 * without checking anything. The limits of the byte format are therefore enforced while the table
 * is built, where a SourceError can still name the file and line. Grid cells lie row after row,
 * while in a region table entry i of the rectangles belongs to entry i of the cells.
 */
#include "tools/bundle/ChipTable.h"

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"

namespace {

void writePieces(OutputStream* out, const std::vector<ChipPiece>& pieces) {
    for (const ChipPiece& p : pieces) {
        for (int v : {p.image, p.dx, p.dy, p.sx, p.sy, p.w, p.h}) {
            writeShort(out, static_cast<short>(v));
        }
    }
}

// "IMG DX DY SX SY W H" pieces separated by ";".
std::vector<ChipPiece> readPieces(const std::string& text, const std::string& file, int line) {
    std::vector<ChipPiece> pieces;
    for (const std::string& chunk : splitText(text, ';')) {
        const std::vector<std::string> v = splitWords(chunk);
        if (v.size() != 7) {
            throw SourceError(file, line, "a piece is seven numbers: image dx dy sx sy w h");
        }
        ChipPiece p;
        int* fields[] = {&p.image, &p.dx, &p.dy, &p.sx, &p.sy, &p.w, &p.h};
        // The range is that of a signed 16-bit number, so the cast to short in writePieces loses
        // nothing. The pointer order above has to match the order in which writePieces writes the
        // fields.
        for (size_t i = 0; i < 7; ++i) {
            *fields[i] = requireIntIn(v[i], -32768, 32767, file, line, "a piece value");
        }
        pieces.push_back(p);
    }
    // The piece count is written as one signed byte, hence the limit of 127.
    if (pieces.size() > 127) {
        throw SourceError(file, line, "a cell or region holds at most 127 pieces");
    }
    return pieces;
}

} // namespace

std::vector<char> encodeChipTable(const ChipTable& table) {
    ByteArrayOutputStream out;
    if (table.regions) {
        // A grid starts with its chip width, which both builders keep within 1 to 127, so a first
        // byte of 0xFF can only mean regions.
        writeByte(&out, 0xFF);
        writeByte(&out, static_cast<int>(table.rects.size()));
        for (size_t i = 0; i < table.rects.size(); ++i) {
            writeByte(&out, static_cast<int>(table.cells[i].size()));
            for (int v : table.rects[i]) {
                writeByte(&out, v);
            }
            writePieces(&out, table.cells[i]);
        }
    } else {
        writeByte(&out, table.chipWidth);
        writeByte(&out, table.chipHeight);
        writeByte(&out, table.columns);
        writeByte(&out, table.rows);
        // Cells carry no position of their own: a reader finds them by counting, so empty cells
        // must be written too, as a lone count of 0.
        for (const std::vector<ChipPiece>& cell : table.cells) {
            writeByte(&out, static_cast<int>(cell.size()));
            writePieces(&out, cell);
        }
    }
    return out.toByteVector();
}

ChipTable identityChipTable(int width, int height, int chipWidth, int chipHeight, const std::string& file,
                            int line) {
    if (chipWidth < 1 || chipWidth > 127 || chipHeight < 1 || chipHeight > 127) {
        throw SourceError(file, line, "a chip is 1 to 127 pixels wide and high");
    }
    // A remainder would leave a strip of the picture outside every cell, so the size must divide
    // evenly: 100 pixels in chips of 16 leave 4 over and are refused.
    if (width % chipWidth != 0 || height % chipHeight != 0) {
        throw SourceError(file, line,
                          "the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " is no whole number of " + std::to_string(chipWidth) + " x " +
                              std::to_string(chipHeight) + " chips");
    }
    ChipTable table;
    table.chipWidth = chipWidth;
    table.chipHeight = chipHeight;
    table.columns = width / chipWidth;
    table.rows = height / chipHeight;
    if (table.columns > 127 || table.rows > 127) {
        throw SourceError(file, line, "a chip grid has at most 127 columns and rows");
    }
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.columns; ++c) {
            // Each cell gets one piece, placed at its own origin. With 16 x 16 chips and 15
            // columns, column 2 of row 1 is cell 17 and is cut from x 32, y 16.
            table.cells.push_back(
                {ChipPiece{-1, 0, 0, c * chipWidth, r * chipHeight, chipWidth, chipHeight}});
        }
    }
    return table;
}

ChipTable parseChipTable(const std::string& file, const std::vector<SourceLine>& lines) {
    ChipTable table;
    bool started = false;
    for (const SourceLine& source : lines) {
        const std::string text = trimText(source.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const std::vector<std::string> words = splitWords(text);
        const int line = source.number;
        if (!started) {
            if (words[0] == "grid" && words.size() == 5) {
                table.chipWidth = requireIntIn(words[1], 1, 127, file, line, "the chip width");
                table.chipHeight = requireIntIn(words[2], 1, 127, file, line, "the chip height");
                table.columns = requireIntIn(words[3], 1, 127, file, line, "the column count");
                table.rows = requireIntIn(words[4], 1, 127, file, line, "the row count");
                // All cells exist, empty, from here on, so cell lines may come in any order and a
                // cell without a line simply has no pieces.
                table.cells.assign(static_cast<size_t>(table.columns * table.rows), {});
            } else if (words[0] == "regions" && words.size() == 1) {
                table.regions = true;
            } else {
                throw SourceError(file, line,
                                  "a chip table starts with \"grid CW CH COLUMNS ROWS\" or \"regions\"");
            }
            started = true;
            continue;
        }
        // Only the first colon divides the line: the position is before it, the pieces after it. A
        // second header line has no colon and is refused here.
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            throw SourceError(file, line, "a cell or region line holds \":\" before its pieces");
        }
        const std::vector<std::string> head = splitWords(text.substr(0, colon));
        const std::vector<ChipPiece> pieces = readPieces(text.substr(colon + 1), file, line);
        if (!table.regions) {
            if (head.size() != 3 || head[0] != "cell") {
                throw SourceError(file, line, "a grid line is \"cell COLUMN ROW: pieces\"");
            }
            const int c = requireIntIn(head[1], 0, table.columns - 1, file, line, "the column");
            const int r = requireIntIn(head[2], 0, table.rows - 1, file, line, "the row");
            // A second line for the same cell replaces the first. With 15 columns, column 2 of row
            // 1 lands at index 17, the order in which encodeChipTable writes.
            table.cells[static_cast<size_t>(r * table.columns + c)] = pieces;
        } else {
            if (head.size() != 5 || head[0] != "region") {
                throw SourceError(file, line, "a region line is \"region X Y W H: pieces\"");
            }
            std::vector<int> rect;
            for (size_t i = 1; i < 5; ++i) {
                rect.push_back(requireIntIn(head[i], 0, 255, file, line, "a region value"));
            }
            // Both lists grow together, so the pieces stay with their rectangle. Regions keep the
            // order of their lines, and a repeated rectangle becomes a further region.
            table.rects.push_back(rect);
            table.cells.push_back(pieces);
            if (table.rects.size() > 127) {
                throw SourceError(file, line, "a table holds at most 127 regions");
            }
        }
    }
    if (!started) {
        throw SourceError(file, 0, "the chip table is empty");
    }
    return table;
}
