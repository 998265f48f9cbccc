#pragma once

#include "tools/bundle/RecordFile.h"
#include "tools/bundle/TableLayouts.h"
#include "tools/bundle/Translations.h"

#include <string>
#include <vector>

// Where a row of a built file came from.
struct SourcePlace {
    std::string file;
    int line = 0;
};

// A text entry of the text archive with the source of each of its rows
// (lines of a table, pieces of a "|"-separated list).
struct BuiltText {
    std::string name;
    std::string text;
    std::vector<SourcePlace> rows;
};

// Writes one data table from its record file: one line per record, the
// columns in table order separated by tabs, no line break after the last
// line. Records are numbered 0, 1, 2, ... without gaps; a table with an id
// column gets the record number there. Every column comes from the record or
// from [defaults]; a text the game shows that is not plain ASCII needs its
// English ("name.en"), which goes into translations. Raises a SourceError for
// an unknown key, a missing column, a value of the wrong kind or a gap in
// the numbering.
BuiltText buildTable(const TableLayout& layout, const RecordFile& source, Translations& translations);

// Checks one value of a column kind; returns the reason it is not one, or
// an empty text.
std::string checkColumnValue(ColumnKind kind, const std::string& value);
