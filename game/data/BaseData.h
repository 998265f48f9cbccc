#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <vector>

// Common base of the records of the data tables. A table file holds one
// record per line, its columns separated by tabs; each record class reads its
// own columns in its constructor X(int lineIndex, String* line).
//
// Column kinds: a text; an integer (an optional sign and decimal digits within
// the int32 range); "L", integers separated by ","; "LL" and "C", "L" lists
// separated by "&" (a "C" list holds conditions or script steps). Every piece
// is trimmed of tabs, line feeds, carriage returns and spaces; an empty field
// is an empty list, an empty piece of an "L" list is no integer.
class BaseData : public virtual Object {
public:
    // The line number, or column 0 where the table has an id column.
    int id = 0;
    // Bit 1: available from the start of a new game; other bits per table.
    int flags = 0;

    BaseData() = default;
    ~BaseData() override = default;

    virtual bool hasFlag(int mask) { return (flags & mask) != 0; }
    // 1 to 5 for a record that takes part in an unlock check group, else 0.
    virtual int getCheckGroup() { return 0; }
    // Tests the unlock conditions and, when they hold, unlocks the record.
    virtual bool checkCondition() { return false; }
    // True while a record with unlock conditions is still locked.
    virtual bool isPending() { return false; }

    // The tab-separated columns of a line, each trimmed, empty ones kept. The
    // array lives until the end of the frame. Reading a column past the last
    // one raises the range failure of Ary::get.
    static Ary<String>* splitColumns(String* line);
    // An integer column; raises boost::bad_lexical_cast for anything else.
    static int parseInteger(const String& field);
    static std::vector<int> parseIntList(const String& text);
    static std::vector<std::vector<int>> parseIntGroups(const String& text);
    static std::vector<std::vector<int>> parseCondition(const String& text);

protected:
    // Sets id from column 0, for the tables that have an id column.
    void parseIdColumn(String* line);
};
