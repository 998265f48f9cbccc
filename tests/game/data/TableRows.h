/*
 * Turns plain structs into the text of one table row, so that a test names just the columns it
 * cares about. A line() joins its fields with "|" in column order and puts fixed text in the
 * columns that have no field. tableLines() later makes each "|" a tab, so a value must not contain
 * one. idRow() and idRows() serve tables whose rows carry an id, fullRows() those numbered by
 * line. Designated initialisers have to follow the declaration order, so moving a field can break
 * the tests that set several.
 */
#pragma once

#include "TableLines.h"

#include <string>
#include <vector>

// Lines of the data tables with every column filled, built in the tests with
// designated initialisers: PersonRow{.baseFee = 500}.line().

struct CarBodyRow {
    std::string name = "Body";
    int value2 = 0;
    int image = 3;
    int seatHeight = 0;
    int rank = 0;
    // Fifteen numbers in the order of a car's own parameters. TeamCarsTest uses index 3 as the
    // highest durability, 6 as the repair efficiency and 14 as the cost, here 20, 100 and 3990.
    std::string params = "100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990";
    int maxUpgradeLevel = 5;
    std::string upgradeGains = "10,10,10,10";
    int maxExpLevel = 5;
    std::string levelGains = "5,5,5,5";
    std::string upgradeCostRange = "10,50";
    std::string expRange = "100,500";
    int flags = 0;

    std::string line() const
    {
        return name + "|t|" + std::to_string(value2) + "|" + std::to_string(image) + "|" +
               std::to_string(seatHeight) + "|" + std::to_string(rank) + "|" + params + "|" +
               std::to_string(maxUpgradeLevel) + "|" + upgradeGains + "|" + std::to_string(maxExpLevel) + "|" +
               levelGains + "|" + upgradeCostRange + "|" + expRange + "|t2|" + std::to_string(flags);
    }
};

struct DriveRow {
    std::string name = "FR";
    // One number for each of the fifteen car parameters; all zeros leave them unchanged.
    std::string modifiers = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    int flags = 0;

    std::string line() const { return name + "|" + modifiers + "|a|b|c|" + std::to_string(flags); }
};

struct PartRow {
    std::string name = "Part";
    int typeId = 0;
    int rank = 0;
    // One group of four per parameter, groups joined by "&". The first number is the part
    // parameter and the second the amount; the third is the gain reached at full upgrade, as in
    // "0,10,10,0", which gives 20 at level 5 of 5.
    std::string paramRows = "0,10,5,5";
    int maxUpgradeLevel = 5;
    std::string upgradeCostRange = "10,50";
    int maxExpLevel = 5;
    std::string expRange = "100,500";
    int price = 10;
    // An image list may be empty, and then the part gives the car no body image. In "6,1&2" the
    // body image is the first number, 6.
    std::string images = "7";
    std::string text = "text";
    int flags = 0;

    std::string line() const
    {
        return name + "|" + std::to_string(typeId) + "|" + std::to_string(rank) + "|" + paramRows + "|" +
               std::to_string(maxUpgradeLevel) + "|" + upgradeCostRange + "|" + std::to_string(maxExpLevel) + "|" +
               expRange + "|" + std::to_string(price) + "|" + images + "|" + text + "|" + std::to_string(flags);
    }
};

struct PartTypeRow {
    std::string name = "Type";
    int icon = 4;
    int startValue1 = 1;
    int startValue2 = 2;
    int flags = 0;

    std::string line() const
    {
        return name + "|" + std::to_string(icon) + "|16|" + std::to_string(startValue1) + "|" +
               std::to_string(startValue2) + "|1,2|text|" + std::to_string(flags);
    }
};

struct PersonRow {
    std::string name = "Person";
    int figureDefault = 1;
    std::string figureImages = "2";
    int baseFee = 100;
    int baseLevel = 1;
    int levelUpCostLow = 20;
    int levelUpCostHigh = 100;
    // Thirteen numbers. Index 8 is the Tech skill, the one that TeamCarsTest sets for its
    // mechanic.
    std::string skills = "50,0,50,0,50,0,50,0,50,0,50,0,80";
    int checkGroup = 0;
    std::string unlockConditions = "";
    std::string unlockScript = "";
    std::string releaseText = "bye";
    // Driver by default.
    int flags = 4;

    std::string line() const
    {
        // Fillers such as t16 and t20 carry their column number, counted from 0, which helps when
        // a column is added or moved. Empty columns still need their separators, or the values
        // after them would shift to the left.
        return name + "|t1|0|t3|" + std::to_string(figureDefault) + "|" + figureImages + "|-1|" +
               std::to_string(baseFee) + "|" + std::to_string(baseLevel) + "|0|" + std::to_string(levelUpCostLow) +
               "|" + std::to_string(levelUpCostHigh) + "|" + skills + "|" + std::to_string(checkGroup) + "|" +
               unlockConditions + "|" + unlockScript + "|t16||" + releaseText + "||t20|" + std::to_string(flags);
    }
};

struct EntryRow {
    std::string name = "Cup";
    int kind = 0;
    int level = 1;
    int prize = 1000;
    std::string races = "0,1,3,0,0";
    // Six numbers per rival, rivals joined by "&". The first is the team and the third the driver;
    // the default of -1 is not the position of any person.
    std::string rivals = "1,0,-1,100,100,100";
    int checkGroup = 0;
    int flags = 0;

    std::string line() const
    {
        // Five empty columns lie between the check group and "sub", so six separators in a row are
        // intended.
        return name + "|" + std::to_string(kind) + "|" + std::to_string(level) + "|0|0|" + std::to_string(prize) +
               "|4|0|" + races + "|" + rivals + "|" + std::to_string(checkGroup) + "||||||sub|" +
               std::to_string(flags);
    }
};

struct ItemRow {
    std::string name = "Item";
    int rank = 0;
    int flags = 0;

    // The line has no id column, so fullRows() can repeat it unchanged and the records still get
    // different ids.
    std::string line() const { return name + "|1|5|0|0|10|" + std::to_string(rank) + "||0||||text|" + std::to_string(flags); }
};

struct ChipRow {
    std::string id = "0";
    int sebId = 5;
    std::string value6 = "2";
    std::string flaggedFrames = "";
    int flags = 0;

    std::string line() const
    {
        // value6 is column 6 and t12 column 12, counted from 0.
        return id + "|Chip|sub|0|-1|" + std::to_string(sebId) + "|" + value6 + "|3|2|0|1,2|0|t12|3|" + flaggedFrames +
               "|" + std::to_string(flags);
    }
};

struct CircuitRow {
    std::string id = "0";
    int mapNumber = 3;
    int flags = 0;

    std::string line() const
    {
        return id + "|Ring|sub|-1|0|" + std::to_string(mapNumber) + "|0|0|0|0|0|t11|t12|" + std::to_string(flags);
    }
};

// The only row here without a flags column: the script comes last.
struct EventRow {
    std::string id = "0";
    int checkGroup = 0;
    std::string conditions = "";
    std::string script = "0,100";

    std::string line() const
    {
        return id + "|Event|0|" + std::to_string(checkGroup) + "|" + conditions + "|" + script;
    }
};

struct SponsorRow {
    std::string id = "0";
    int category = 0;
    int pointsTarget = 40;
    int basePayment = 1000;
    int levelPayment = 100;
    int checkGroup = 0;
    std::string unlockConditions = "";
    std::string unlockScript = "";
    int flags = 0;

    std::string line() const
    {
        // The fixed texts "Sponsor" and "sub" reappear as the script name "Sponsor\tsub" in the
        // unlock test, so changing them here changes what that test must expect.
        return id + "|Sponsor|" + std::to_string(category) + "|" + std::to_string(pointsTarget) + "|" +
               std::to_string(basePayment) + "|" + std::to_string(levelPayment) + "|7|sub|" +
               std::to_string(checkGroup) + "|" + unlockConditions + "|" + unlockScript + "||||text|" +
               std::to_string(flags);
    }
};

struct TeamRow {
    std::string id = "0";
    std::string name = "Team";
    int colour = 0;
    int flags = 0;
    // Declared last but written as the third column, ahead of the colour. Initialisers follow the
    // order of the fields, the line follows the order of the table.
    int teamClass = 0;

    std::string line() const
    {
        return id + "|" + name + "|" + std::to_string(teamClass) + "|" + std::to_string(colour) + "|text|" +
               std::to_string(flags);
    }
};

struct TrainingRow {
    std::string name = "Training";
    int checkGroup = 0;
    std::string unlockConditions = "";
    std::string unlockScript = "";
    int flags = 0;

    std::string line() const
    {
        // The six numbers joined by "&" are one column. The check group, conditions and script
        // follow in the same order as in a sponsor row.
        return name + "|1&0&0&0&0&0|0|0|10|5|" + std::to_string(checkGroup) + "|" + unlockConditions + "|" +
               unlockScript + "|text|" + std::to_string(flags);
    }
};

// A full line of a table with an id column, with this id.
inline std::string idRow(const std::string& file, const std::string& id)
{
    if (file == "chips.txt") {
        return ChipRow{.id = id}.line();
    }
    if (file == "circuits.txt") {
        return CircuitRow{.id = id}.line();
    }
    if (file == "events.txt") {
        return EventRow{.id = id}.line();
    }
    if (file == "sponsors.txt") {
        return SponsorRow{.id = id}.line();
    }
    // Any other file name ends up here and gets a team row, so a new table with an id column needs
    // its own branch above.
    return TeamRow{.id = id}.line();
}

inline std::vector<std::string> idRows(const std::string& file, const std::vector<std::string>& ids)
{
    // The ids are strings and go in unchecked, in the given order, so tests can pass "x", "-1" or
    // repeated ids.
    std::vector<std::string> rows;
    for (const std::string& id : ids) {
        rows.push_back(idRow(file, id));
    }
    return rows;
}

// n lines of a table, each with every column filled.
inline std::vector<std::string> fullRows(const std::string& file, int n)
{
    // Stays empty for a name not listed below, which then yields n empty lines. Tables with an id
    // column are not listed, because identical rows would all have the same id; idRows() is for
    // them.
    std::string row;
    if (file == "carBodies.txt") {
        row = CarBodyRow{}.line();
    } else if (file == "drives.txt") {
        row = DriveRow{}.line();
    } else if (file == "parts.txt") {
        row = PartRow{}.line();
    } else if (file == "partsType.txt") {
        row = PartTypeRow{}.line();
    } else if (file == "charas.txt") {
        // Flag 8, as for the mechanic in TeamCarsTest, replaces the driver default of 4.
        row = PersonRow{.flags = 8}.line();
    } else if (file == "entries.txt") {
        row = EntryRow{}.line();
    } else if (file == "items.txt") {
        row = ItemRow{}.line();
    } else if (file == "trainings.txt") {
        row = TrainingRow{}.line();
    }
    // n must not be negative: the cast would turn -1 into an enormous size.
    return std::vector<std::string>(static_cast<size_t>(n), row);
}
