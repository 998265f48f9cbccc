#include "game/data/AppData.h"

#include <boost/lexical_cast.hpp>

#include <stdexcept>
#include <string>

const char* const AppData::tableFileNames[13] = {"events.txt", "charas.txt", "chips.txt", "circuits.txt",
    "entries.txt", "sponsors.txt", "teams.txt", "carBodies.txt", "drives.txt", "items.txt", "trainings.txt",
    "parts.txt", "partsType.txt"};

namespace {

// The save format counts the rows of most tables in a signed byte: at most
// 127 rows, and for the tables in id order at most 127 entries, so ids up to
// 126.
constexpr int MAX_SAVED_ROWS = 127;
constexpr int MAX_SAVED_ID = MAX_SAVED_ROWS - 1;
// A script id is table-and-column x 1000 + record index: events and people
// past index 999 have no script id.
constexpr int MAX_SCRIPT_ID = 999;
// Map chips are placed by id; an id sizes the table, so it is bounded too.
constexpr int MAX_CHIP_ID = 9999;
constexpr int NO_LIMIT = -1;

[[noreturn]] void tableFailure(const String& fileName, int line, const std::string& what)
{
    throw fileName.text + " line " + std::to_string(line) + ": " + what;
}

// The records of a table in id order: the record with id n at index n, null
// where no record has the id; a later record with the same id wins.
template <class X>
void reindex(Ary<X>& table)
{
    int n = 0;
    for (X* record : table.data) {
        if (record != nullptr && record->id > n) {
            n = record->id;
        }
    }
    Ary<X> byId(n + 1);
    for (X* record : table.data) {
        if (record != nullptr) {
            byId.set(record->id, record);
        }
    }
    table = byId;
}

// One record per line, then id order for the id-indexed tables. A failure
// names the line and leaves table as it was. maxRows and maxId are limits of
// the save format (NO_LIMIT for none). Returns the line of the record at
// each table index (0 where there is none).
template <class X>
std::vector<int> buildTable(
    Ary<X>& table, const String& fileName, Ary<String>* lines, bool idOrder, int maxRows, int maxId)
{
    if (maxRows != NO_LIMIT && lines->length > maxRows) {
        tableFailure(fileName, maxRows + 1,
            "the table has " + std::to_string(lines->length) + " rows, more than " + std::to_string(maxRows));
    }
    Ary<X> built(lines->length);
    for (int i = 0; i < lines->length; ++i) {
        try {
            built.set(i, new X(i, lines->get(i)));
        } catch (const boost::bad_lexical_cast&) {
            tableFailure(fileName, i + 1, "a number column holds no whole number");
        } catch (const std::out_of_range&) {
            tableFailure(fileName, i + 1, "a column is missing");
        } catch (const std::string& what) {
            tableFailure(fileName, i + 1, what);
        } catch (const String& what) {
            tableFailure(fileName, i + 1, what.text);
        }
        const int id = built.get(i)->id;
        if (id < 0) {
            tableFailure(fileName, i + 1, "the id " + std::to_string(id) + " is negative");
        }
        if (maxId != NO_LIMIT && id > maxId) {
            tableFailure(fileName, i + 1, "the id " + std::to_string(id) + " is above " + std::to_string(maxId));
        }
    }
    std::vector<int> ids;
    for (X* record : built.data) {
        ids.push_back(record->id);
    }
    if (idOrder) {
        reindex(built);
    }
    // A later line with the same id is the one that stays.
    std::vector<int> lineOf(static_cast<size_t>(built.length), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        lineOf[idOrder ? static_cast<size_t>(ids[i]) : i] = static_cast<int>(i) + 1;
    }
    table = built;
    return lineOf;
}

} // namespace

void AppData::loadTable(const String& fileName, Ary<String>* lines)
{
    const std::string& name = fileName.text;
    const int rows = MAX_SAVED_ROWS;
    const int none = NO_LIMIT;
    std::vector<int> lineOf;
    if (name == "events.txt") {
        lineOf = buildTable(events, fileName, lines, true, none, MAX_SCRIPT_ID);
        eventsById = events;
    } else if (name == "charas.txt") {
        lineOf = buildTable(characters, fileName, lines, true, none, MAX_SCRIPT_ID);
        characterLines = *lines;
    } else if (name == "chips.txt") {
        lineOf = buildTable(chips, fileName, lines, true, none, MAX_CHIP_ID);
    } else if (name == "circuits.txt") {
        lineOf = buildTable(circuits, fileName, lines, true, rows, MAX_SAVED_ID);
    } else if (name == "entries.txt") {
        lineOf = buildTable(entries, fileName, lines, true, rows, MAX_SAVED_ID);
    } else if (name == "sponsors.txt") {
        lineOf = buildTable(sponsors, fileName, lines, true, rows, MAX_SAVED_ID);
    } else if (name == "teams.txt") {
        lineOf = buildTable(teams, fileName, lines, true, rows, MAX_SAVED_ID);
    } else if (name == "carBodies.txt") {
        lineOf = buildTable(carBodies, fileName, lines, false, rows, none);
    } else if (name == "drives.txt") {
        lineOf = buildTable(drives, fileName, lines, false, rows, none);
    } else if (name == "items.txt") {
        lineOf = buildTable(items, fileName, lines, false, rows, none);
    } else if (name == "trainings.txt") {
        lineOf = buildTable(trainings, fileName, lines, false, rows, none);
    } else if (name == "parts.txt") {
        lineOf = buildTable(parts, fileName, lines, false, rows, none);
    } else if (name == "partsType.txt") {
        lineOf = buildTable(partsTypes, fileName, lines, false, rows, none);
    } else {
        throw "no data table is named " + name;
    }
    recordLines[name] = lineOf;
}

Object* AppData::reindexById(Object* table, int kind)
{
    auto as = [table](auto* typed) {
        using A = std::remove_pointer_t<decltype(typed)>;
        if (A* t = dynamic_cast<A*>(table)) {
            reindex(*t);
        }
    };
    switch (kind) {
    case 0:
        as(static_cast<Ary<Character>*>(nullptr));
        break;
    case 1:
        as(static_cast<Ary<ChipModel>*>(nullptr));
        break;
    case 2:
        as(static_cast<Ary<EventData>*>(nullptr));
        break;
    case 3:
        as(static_cast<Ary<CircuitData>*>(nullptr));
        break;
    case 4:
        as(static_cast<Ary<EntryData>*>(nullptr));
        break;
    case 5:
        as(static_cast<Ary<SponsorData>*>(nullptr));
        break;
    case 6:
        as(static_cast<Ary<TeamData>*>(nullptr));
        break;
    default:
        break;
    }
    return table;
}
