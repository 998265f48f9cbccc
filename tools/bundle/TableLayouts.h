#pragma once

#include <string>
#include <vector>

// The columns of the thirteen data tables, in file order, as the record
// classes read them. The bundle tool writes the tables from them and the
// bundle checker reads them back by column name.
enum class ColumnKind {
    Text,    // a text
    Integer, // an int32 in decimal
    List,    // "L": integers separated by ","
    Groups,  // "LL": "L" lists separated by "&"
    Script,  // "C": conditions or script steps, "L" lists separated by "&"
};

struct ColumnLayout {
    const char* name;
    ColumnKind kind;
    // A text the game shows: its English goes into "text.txt".
    bool shown = false;
};

struct TableLayout {
    // The file name inside the text archive, for example "charas.txt".
    const char* file;
    // True when column 0 holds the id; otherwise the id is the line number.
    bool idColumn;
    std::vector<ColumnLayout> columns;

    // The index of the named column; -1 when the table has none.
    int columnIndex(const std::string& name) const;
};

// The thirteen tables in the order the boot loader reads them.
const std::vector<TableLayout>& tableLayouts();
// The layout of the named file; null when no table has that name.
const TableLayout* findTableLayout(const std::string& file);
