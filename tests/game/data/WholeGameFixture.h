#pragma once

#include "ScriptFixture.h"

#include "core/UserDefaults.h"

#include <string>
#include <vector>

// Every table with a few records, as the boot loader leaves them, ready for
// a new game:
// - people 0 "Ace" and 1 "Bee" are starting drivers, 2 "Cog" a starting
//   mechanic, 3 "Dot" a mechanic available from the start, 4 "Rex" drives
//   for rival team 1;
// - teams 0 (class 0), 1 (class 0, colour 2), 2 (class 1, colour 5);
// - sponsor 0 is under contract from the start, 1 is offered, 2 available;
// - event 1 and the item "Turbo" open with the first unlock pass: the event
//   sets story flag 16, the item's script brings 7 and its message is
//   queued.
class WholeGameFixture : public ScriptFixture {
protected:
    // The rows of every table file, in the order the boot loader reads them.
    static std::vector<std::pair<std::string, std::vector<std::string>>> tableRows()
    {
        return {
            {"events.txt", {EventRow{.id = "0", .script = "0,1"}.line(),
                               EventRow{.id = "1", .checkGroup = 1, .script = "7,16"}.line()}},
            {"charas.txt", {PersonRow{.name = "Ace", .flags = 6}.line(), PersonRow{.name = "Bee", .flags = 6}.line(),
                               PersonRow{.name = "Cog", .flags = 10}.line(),
                               PersonRow{.name = "Dot", .flags = 9}.line(), PersonRow{.name = "Rex"}.line()}},
            {"chips.txt", {ChipRow{}.line()}},
            {"circuits.txt", {CircuitRow{}.line()}},
            {"entries.txt", {EntryRow{.rivals = "1,0,4,100,100,100"}.line()}},
            {"sponsors.txt", {SponsorRow{.id = "0", .flags = 3}.line(), SponsorRow{.id = "1", .flags = 4}.line(),
                                 SponsorRow{.id = "2", .flags = 1}.line()}},
            {"teams.txt", {TeamRow{.id = "0"}.line(), TeamRow{.id = "1", .colour = 2}.line(),
                              TeamRow{.id = "2", .colour = 5, .teamClass = 1}.line()}},
            {"carBodies.txt", {CarBodyRow{.flags = 1}.line(), CarBodyRow{.name = "Wide", .rank = 2}.line()}},
            {"drives.txt", {DriveRow{.flags = 1}.line()}},
            {"items.txt", {"Turbo|1|5|0|0|10|0||1||0,7||text|0"}},
            {"trainings.txt", {TrainingRow{.flags = 1}.line()}},
            {"parts.txt", {PartRow{.flags = 1}.line()}},
            {"partsType.txt", {PartTypeRow{.flags = 1}.line()}},
        };
    }

    void loadTables()
    {
        for (const auto& [file, rows] : tableRows()) {
            load(file.c_str(), rows);
            if (file == "events.txt") {
                g().eventRunCounts.clear();
            }
        }
        g().validateTables();
    }

    // The tables, then a new game in slot 1 for team "T" in colour 2.
    void startGame()
    {
        loadTables();
        g().newGame(1, String("T"), 2);
    }

    // The bytes stored under a key of the save folder; empty when none.
    static std::vector<char> stored(const std::string& key)
    {
        std::vector<char> bytes;
        standardUserDefaults().dataForKey(key, bytes);
        return bytes;
    }

    static bool isStored(const std::string& key)
    {
        std::vector<char> bytes;
        return standardUserDefaults().dataForKey(key, bytes);
    }
};
