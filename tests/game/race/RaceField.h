#pragma once

// A small race field for the race tests and the race benchmark: drivers 0
// to 11, teams 0 to 11 (team 0 the player's), car body 0 and the racing body
// 1, two parts, circuit 0, one entry (game int 25) whose race has the given
// laps and rival rows, the player's line-up of one or two cars, and the
// circuit maps written by the bundle tool's course writer.

#include "core/ByteArray.h"
#include "game/data/AppData.h"
#include "game/data/TableRows.h"
#include "game/race/Map.h"
#include "tools/bundle/CourseMap.h"
#include "tools/bundle/TableBuilder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace racefield {

// The racing body: speed, acceleration, cornering, durability, ..., brake
// (10), on-road, off-road, icy road, development cost.
inline const char* const kBodyParams = "100,100,100,300,2,0,100,100,0,0,60,100,60,40,3990";

inline void load(AppData& g, const char* file, const std::vector<std::string>& rows) {
    g.loadTable(String(file), tableLines(rows));
}

// The tables of a field of `rivals` rival rows (rival i: team i + 1, body 1,
// driver i + 2, speed 80 + 3i) in an entry of one race of `laps` laps, with
// every event up to 272, and no line-up.
inline void loadTables(AppData& g, int rivals, int laps) {
    std::vector<std::string> people;
    std::vector<std::string> teams;
    for (int i = 0; i < 12; ++i) {
        people.push_back(PersonRow{.name = "D" + std::to_string(i)}.line());
        teams.push_back(TeamRow{.id = std::to_string(i), .colour = i % 10}.line());
    }
    load(g, "charas.txt", people);
    load(g, "teams.txt", teams);
    load(g, "carBodies.txt",
         {CarBodyRow{}.line(), CarBodyRow{.name = "Racer", .params = kBodyParams}.line()});
    load(g, "partsType.txt", {PartTypeRow{}.line()});
    // Part 0 adds speed (rivals do not get it), part 1 brake (they do).
    load(g, "parts.txt", {PartRow{.paramRows = "0,10,5,5"}.line(), PartRow{.paramRows = "9,10,5,5"}.line()});
    load(g, "circuits.txt", {CircuitRow{}.line()});
    std::vector<std::string> events;
    for (int id = 0; id <= 272; ++id) {
        events.push_back(EventRow{.id = std::to_string(id)}.line());
    }
    load(g, "events.txt", events);
    g.eventRunCounts.assign(static_cast<size_t>(g.events.length), 0);
    std::string rows;
    for (int i = 0; i < rivals; ++i) {
        rows += (i > 0 ? "&" : "") + std::to_string(i + 1) + ",1," + std::to_string(i + 2) + "," +
                std::to_string(80 + 3 * i) + ",90,90,-1,-1,-1,-1,-1,-1,-1";
    }
    load(g, "entries.txt",
         {EntryRow{.races = "0,1," + std::to_string(laps) + ",0,0", .rivals = rows}.line()});
    g.gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX) = 0;
    g.gameRecord->ints.at(GameInt::RACER1_GROUP) = -1;
    g.gameRecord->ints.at(GameInt::RACER2_GROUP) = -1;
}

// The player's `count` cars of the racing body: group i with driver i and
// mechanic 10 + i, car place i, in the line-up (game ints 26 to 29).
inline void lineUp(AppData& g, int count) {
    g.groups = Ary<Group>(count);
    g.cars = Ary<Car>(count);
    for (int i = 0; i < count; ++i) {
        auto* group = new Group(i);
        g.groups.set(i, group);
        group->driverId = i;
        group->members.addElement(new Integer(10 + i));
        auto* car = new Car(i, 1, 0);
        car->params = g.carBodies.get(1)->params;
        car->durability = car->params.at(3);
        car->paint = 3;
        g.cars.set(i, car);
        group->setCar(car);
        g.gameRecord->ints.at(static_cast<size_t>(GameInt::RACER1_GROUP + 2 * i)) = i;
        g.gameRecord->ints.at(static_cast<size_t>(GameInt::RACER1_CAR + 2 * i)) = i;
    }
}

// The lines of a file of the bundle's sources (assets/...); empty when there
// is no such file.
inline std::vector<std::string> sourceLines(const std::string& path) {
    const char* source = std::getenv("PITWALL_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/assets/" + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<SourceLine> numbered(const std::vector<std::string>& lines) {
    std::vector<SourceLine> source;
    for (size_t i = 0; i < lines.size(); ++i) {
        source.push_back({static_cast<int>(i) + 1, lines[i]});
    }
    return source;
}

// A sample circuit of the bundle's sources (maps/courseNN.txt).
inline std::vector<std::string> sampleCourse(int number) {
    return sourceLines("maps/course" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".txt");
}

// The chip models of the bundle's sources (tables/chips.txt), which the
// sample circuits are made of.
inline void loadSampleChips(AppData& g) {
    const RecordFile file = parseRecordFile("chips.txt", numbered(sourceLines("tables/chips.txt")));
    Translations translations;
    const BuiltText table = buildTable(*findTableLayout("chips.txt"), file, translations);
    std::vector<std::string> lines;
    std::string line;
    for (char c : table.text + "\n") {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    g.loadTable(String("chips.txt"), tableLines(lines));
}

// The map of a course description, read and built, made the game state's
// map; the caller keeps it until the game state lets go of it.
inline std::unique_ptr<Map> useCourse(AppData& g, const std::vector<std::string>& lines) {
    const std::vector<char> bytes = encodeCourseMap(parseCourseMap("course.txt", numbered(lines)));
    g.map = nullptr;
    auto map = std::make_unique<Map>();
    map->load(new ByteArray(bytes));
    g.map = map.get();
    map->build();
    return map;
}

} // namespace racefield
