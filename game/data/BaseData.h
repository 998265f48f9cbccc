#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <string_view>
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
    // The same over a piece of a line.
    static int parseInteger(std::string_view field);
    static std::vector<int> parseIntList(std::string_view text);
    static std::vector<std::vector<int>> parseIntGroups(std::string_view text);

    // Entry index of a list read from data; 0 where the list ends first, so
    // a short or empty list never reads past its end.
    static int valueAt(const std::vector<int>& list, int index);
    // A rank column: 0 to 5, which selects a row of the rank tables. Anything
    // else raises a plain text naming the value, which the table loader
    // turns into a load failure naming the line.
    static int checkRank(int rank);
    // A column of level counts: -1 stands for 5.
    static int levelsOrDefault(int levels) { return levels == -1 ? 5 : levels; }

protected:
    // Sets id from column 0, for the tables that have an id column.
    void parseIdColumn(String* line);
    // The state step of the tables with a new marker: the marker is set on
    // the step from 0 (locked) to 1 (available).
    static void stepState(int& state, bool& isNew, int s);
    // The new-game state: no marker, locked, then available when the record
    // has flag 1.
    void resetState(int& state, bool& isNew);
    // The unlock test of the tables with conditions: when the conditions
    // hold in the game in hand, unlock runs; the answer is whether they held.
    template <class Unlock>
    static bool unlockWhenHeld(const std::vector<std::vector<int>>& conditions, Unlock unlock)
    {
        const bool holds = conditionsHold(conditions);
        if (holds) {
            unlock();
        }
        return holds;
    }
    static bool conditionsHold(const std::vector<std::vector<int>>& conditions);
};

// The columns of one table line, read by index: the pieces of splitColumns, as views into
// the line (which must outlive them), so that no String is made for a column until one is
// asked for. A column past the last one raises std::out_of_range, as Ary::get does.
class Columns {
public:
    explicit Columns(String* line);

    int count() const { return static_cast<int>(pieces.size()); }
    String text(int i) { return String(std::string(piece(i))); }
    int integer(int i) { return BaseData::parseInteger(piece(i)); }
    // An "L" column.
    std::vector<int> list(int i) { return BaseData::parseIntList(piece(i)); }
    // An "LL" column.
    std::vector<std::vector<int>> groups(int i) { return BaseData::parseIntGroups(piece(i)); }
    // A "C" column.
    std::vector<std::vector<int>> conditions(int i) { return BaseData::parseIntGroups(piece(i)); }

private:
    std::string_view piece(int i) const { return pieces.at(static_cast<size_t>(i)); }

    std::vector<std::string_view> pieces;
};
