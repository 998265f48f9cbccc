/*
 * Resets the data tables for a new game and checks that the numbers in them point at records that
 * exist. Resetting goes through the tables by file name and then derives each rival driver's team
 * from the entries. Validation takes conditions, part types, scripts, talks, races and rivals in
 * turn, with hasRecord as the shared test for an index. The first problem found is thrown as a
 * std::string naming the file and the place, so nothing after it is checked.
 */
#include "game/data/AppData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringUtils.h"
#include "game/data/Character.h"
#include "game/data/EntryData.h"
#include "game/data/EventData.h"
#include "game/data/ItemData.h"
#include "game/data/SponsorData.h"
#include "game/data/TrainingData.h"

// The order in which resetTables works. Each name has to match a branch there exactly, since a
// name without a branch is passed over silently.
const char* const AppData::tableResetOrder[12] = {"chips.txt", "charas.txt", "teams.txt", "circuits.txt",
    "entries.txt", "sponsors.txt", "carBodies.txt", "drives.txt", "items.txt", "trainings.txt", "partsType.txt",
    "parts.txt"};

namespace {

// Resets the records in place, so pointers to them stay valid; empty places in the table are
// skipped.
template <class X>
void resetEach(Ary<X>& table)
{
    for (X* record : table.data) {
        if (record != nullptr) {
            record->reset();
        }
    }
}

// The bounds are tested before get, so any number read from a data file may be passed in, negative
// ones included. An empty place counts as no record.
template <class X>
bool hasRecord(Ary<X>& table, int index)
{
    return index >= 0 && index < table.length && table.get(index) != nullptr;
}

// Joins the values for an error text: {2, 15, -1} becomes "2,15,-1", and an empty list gives an
// empty text.
std::string listText(const std::vector<int>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(values[i]);
    }
    return text;
}

} // namespace

// Works in two passes. The tables are reset first, and only then are the drivers' teams written
// from the rival rows, because a later reset of the people would run over records that already
// have their team. The check lists are built last, from the finished tables.
void AppData::resetTables()
{
    for (const char* file : tableResetOrder) {
        const std::string name = file;
        if (name == "chips.txt") {
            resetEach(chips);
        } else if (name == "charas.txt") {
            resetEach(characters);
        } else if (name == "teams.txt") {
            resetEach(teams);
        } else if (name == "circuits.txt") {
            resetEach(circuits);
        } else if (name == "entries.txt") {
            resetEach(entries);
        } else if (name == "sponsors.txt") {
            resetEach(sponsors);
        } else if (name == "carBodies.txt") {
            resetEach(carBodies);
        } else if (name == "drives.txt") {
            resetEach(drives);
        } else if (name == "items.txt") {
            resetEach(items);
        } else if (name == "trainings.txt") {
            resetEach(trainings);
        } else if (name == "partsType.txt") {
            resetEach(partsTypes);
        } else if (name == "parts.txt") {
            resetEach(parts);
        }
    }
    // A person driving in several rival rows keeps the team of the last.
    for (EntryData* entry : entries.data) {
        if (entry == nullptr) {
            continue;
        }
        for (const std::vector<int>& rival : entry->rivals) {
            const int driver = BaseData::valueAt(rival, 2);
            // A driver of -1 means the row names nobody, and a number without a person is skipped
            // here; validateTables is where it is reported.
            if (driver != -1 && hasRecord(characters, driver)) {
                characters.get(driver)->team = BaseData::valueAt(rival, 0);
            }
        }
    }
    buildCheckLists();
}

// Creates new objects from the stored lines instead of resetting the old ones, so a Character
// pointer taken earlier no longer points at the person in the table.
void AppData::rebuildCharacters()
{
    Ary<Character> rebuilt(characterLines.length);
    for (int i = 0; i < characterLines.length; ++i) {
        rebuilt.set(i, new Character(i, characterLines.get(i)));
    }
    characters = rebuilt;
    reindexById(&characters, 0);
}

// Checks the scripts of six tables and then the talk lines. A step is a list whose first value is
// its kind and whose second is mostly an index into the table that belongs to the kind. Script
// problems go through fail, which adds the file and line; talk problems are thrown directly with
// the entry number.
template <class Fail>
void AppData::checkScripts(const Fail& fail)
{
    // The list a step kind looks its value up in: its name and its entries.
    auto lacks = [](const char* list, int count, int value) {
        // For value 40 and a parts list of 30 this gives "names parts.txt entry 40, which it does
        // not have (30 entries)". The callers put the subject in front of it.
        return "names " + std::string(list) + " entry " + std::to_string(value) + ", which it does not have (" +
               std::to_string(count) + " entries)";
    };
    // Returns an empty text for a step without a problem, so the caller needs only one test.
    auto problem = [&](const std::vector<int>& step) -> std::string {
        if (step.empty()) {
            return {};
        }
        const int value = BaseData::valueAt(step, 1);
        // A script parameter is not looked up in a table. The size test keeps a step that has only
        // a kind from passing as one.
        if (step.size() > 1 && isScriptParameter(value)) {
            return {};
        }
        auto inTable = [&](const char* list, auto& table) {
            return hasRecord(table, value) ? std::string() : lacks(list, table.length, value);
        };
        // A talk's and a message's further values name the lines of the
        // string table that fill their places.
        if (step[0] == 2 || step[0] == 4 || step[0] == 17) {
            // Starts at 2, after the kind and the looked-up value: in {4, 7, 12} the 7 is an event
            // message and the 12 a line of the string table.
            for (size_t k = 2; k < step.size(); ++k) {
                if (!isScriptParameter(step[k]) && !hasRecord(EventData::stringTable, step[k])) {
                    return lacks("strtbl.txt", EventData::stringTable.length, step[k]);
                }
            }
        }
        switch (step[0]) {
        case 2:
        case 17:
            return inTable("talk.txt", talkLines);
        case 3:
            // The news texts are a plain vector without empty places to test for, so the bounds
            // are enough here.
            return value >= 0 && value < static_cast<int>(newsTexts.size())
                       ? std::string()
                       : lacks("news.txt", static_cast<int>(newsTexts.size()), value);
        case 4:
            return inTable("evtmsgs.txt", eventMessages);
        case 9:
            return inTable("parts.txt", parts);
        case 10:
            return inTable("sponsors.txt", sponsors);
        case 11:
            return inTable("items.txt", items);
        case 12:
            return inTable("carBodies.txt", carBodies);
        case 13:
            return inTable("drives.txt", drives);
        case 15:
            return inTable("entries.txt", entries);
        case 16:
            return inTable("trainings.txt", trainings);
        case 18:
            return inTable("charas.txt", characters);
        // Other kinds are accepted as they are, because their value is not matched with a table
        // here.
        default:
            return {};
        }
    };
    auto check = [&](const char* file, int index, const Script& script) {
        for (size_t k = 0; k < script.size(); ++k) {
            const std::string what = problem(script[k]);
            if (!what.empty()) {
                // Steps are counted from 1 in the message, so k = 0 is reported as step 1.
                fail(file, index,
                     "step " + std::to_string(k + 1) + " (" + listText(script[k]) + ") of its script " + what);
            }
        }
    };
    // Takes any number of member pointers and checks those scripts of a record in the order given
    // before it moves to the next record. A new script column is covered by adding its pointer to
    // the matching call below.
    auto each = [&](const char* file, auto& table, auto... columns) {
        for (int i = 0; i < table.length; ++i) {
            if (auto* record = table.get(i)) {
                (check(file, i, record->*columns), ...);
            }
        }
    };
    each("events.txt", events, &EventData::script);
    each("charas.txt", characters, &Character::unlockScript, &Character::list17, &Character::list19);
    each("entries.txt", entries, &EntryData::unlockScript, &EntryData::rewardScript, &EntryData::otherRewardScript);
    each("items.txt", items, &ItemData::unlockScript, &ItemData::resultScript);
    each("trainings.txt", trainings, &TrainingData::unlockScript);
    each("sponsors.txt", sponsors, &SponsorData::unlockScript, &SponsorData::rewardScript,
         &SponsorData::otherRewardScript);
    // A talk: its speaker (-1 the one of the event), the talk it goes on
    // with (a negative one ends it) and at least one page.
    std::vector<std::string_view> fields;
    for (int i = 0; i < talkLines.length; ++i) {
        const String* line = talkLines.get(i);
        if (line == nullptr) {
            continue;
        }
        // Put before each message of this loop, giving for example "talk.txt entry 5: its speaker
        // names charas.txt entry 99, which it does not have".
        const std::string entry = "talk.txt entry " + std::to_string(i) + ": ";
        fields.clear();
        // The fields are views into the line's own text, not copies, so they are valid only while
        // that line is.
        splitViews(line->text, '\t', true, false, fields);
        if (fields.size() < 3) {
            throw entry + "fewer than three fields (a speaker, the next talk and a page)";
        }
        const std::optional<int> who = parseWholeNumber(fields[0]);
        const std::optional<int> then = parseWholeNumber(fields[1]);
        if (!who || !then) {
            throw entry + "its speaker or its next talk is no whole number";
        }
        const int speaker = *who;
        const int next = *then;
        if (speaker != -1 && !hasRecord(characters, speaker)) {
            throw entry + "its speaker " + lacks("charas.txt", characters.length, speaker);
        }
        // Zero is a real talk, so only numbers below it count as the end and skip the lookup.
        if (next >= 0 && !hasRecord(talkLines, next)) {
            throw entry + "its next talk " + lacks("talk.txt", talkLines.length, next);
        }
    }
}

// Returns normally only when the checks find nothing. A record's index is turned into a line of
// its file, so the message leads to the row to correct.
void AppData::validateTables()
{
    auto fail = [this](const char* file, int index, const std::string& what) {
        const std::vector<int>& lines = recordLines[file];
        const int line = index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)]
                                                                               : index + 1;
        throw std::string(file) + " line " + std::to_string(line) + ": " + what;
    };
    // A condition's length and the record its kind names.
    auto checkList = [this, &fail](const char* file, int index, const std::vector<std::vector<int>>& conditions) {
        for (const std::vector<int>& c : conditions) {
            const std::string text = "the condition " + listText(c);
            // The kind is the second value of a condition. A condition too short to have one gets
            // -1 and is rejected by the length test below.
            const int kind = c.size() > 1 ? c[1] : -1;
            const bool indexed = kind == 2 || kind == 7 || kind == 9 || kind == 10 || kind == 11 || kind == 12 ||
                                 kind == 13 || kind == 14;
            // fail throws, so the read of c[2] below is reached only when that value exists.
            if (c.size() < 2 || (indexed && c.size() < 3)) {
                fail(file, index, text + " is too short for its kind");
            }
            const int target = indexed ? c[2] : 0;
            std::string missing;
            if (kind == 7 && !hasRecord(characters, target)) {
                missing = "person";
            } else if ((kind == 9 || kind == 14) && !hasRecord(entries, target)) {
                // Kinds 10 and 11 pack the sort of record into the number: 1007 is part 7 and 2003
                // is car body 3, while a target below 1000 is not looked up. Kinds 12 and 13 hold
                // the plain index of a part or a car body.
                missing = "entry";
            } else if ((kind == 12 || ((kind == 10 || kind == 11) && target >= 1000 && target < 2000)) &&
                       !hasRecord(parts, kind == 12 ? target : target % 1000)) {
                missing = "part";
            } else if ((kind == 13 || ((kind == 10 || kind == 11) && target >= 2000)) &&
                       !hasRecord(carBodies, kind == 13 ? target : target % 1000)) {
                missing = "car body";
            }
            if (!missing.empty()) {
                // The number is unpacked again for kinds 10 and 11, so the message shows the index
                // that was looked up: 7 and not 1007.
                fail(file, index, text + " names no " + missing + " " +
                                      std::to_string(kind == 10 || kind == 11 ? target % 1000 : target));
            }
        }
    };
    for (int i = 0; i < characters.length; ++i) {
        if (Character* p = characters.get(i)) {
            checkList("charas.txt", i, p->unlockConditions);
        }
    }
    for (int i = 0; i < events.length; ++i) {
        if (EventData* e = events.get(i)) {
            checkList("events.txt", i, e->conditions);
        }
    }
    for (int i = 0; i < items.length; ++i) {
        checkList("items.txt", i, items.get(i)->unlockConditions);
    }
    for (int i = 0; i < sponsors.length; ++i) {
        if (SponsorData* s = sponsors.get(i)) {
            checkList("sponsors.txt", i, s->unlockConditions);
            checkList("sponsors.txt", i, s->rewardConditions);
        }
    }
    for (int i = 0; i < trainings.length; ++i) {
        checkList("trainings.txt", i, trainings.get(i)->unlockConditions);
    }
    for (int i = 0; i < parts.length; ++i) {
        if (!hasRecord(partsTypes, parts.get(i)->typeId)) {
            fail("parts.txt", i, "the part type " + std::to_string(parts.get(i)->typeId) + " is not in partsType.txt");
        }
    }
    // Passing the same fail gives script errors the same file and line form as the condition
    // errors.
    checkScripts(fail);
    for (int i = 0; i < entries.length; ++i) {
        EntryData* e = entries.get(i);
        if (e == nullptr) {
            continue;
        }
        checkList("entries.txt", i, e->unlockConditions);
        checkList("entries.txt", i, e->rewardConditions);
        for (const std::vector<int>& race : e->races) {
            // The first value of a race row is the index of its circuit.
            if (!hasRecord(circuits, BaseData::valueAt(race, 0))) {
                fail("entries.txt", i, "the race " + listText(race) + " names no circuit");
            }
        }
        // A rival row holds the team, the car body and the driver in this order, the same places
        // resetTables reads. Only the driver may be -1, for a row that names no person.
        for (const std::vector<int>& rival : e->rivals) {
            const int driver = BaseData::valueAt(rival, 2);
            if (!hasRecord(teams, BaseData::valueAt(rival, 0))) {
                fail("entries.txt", i, "the rival " + listText(rival) + " names no team");
            }
            if (!hasRecord(carBodies, BaseData::valueAt(rival, 1))) {
                fail("entries.txt", i, "the rival " + listText(rival) + " names no car body");
            }
            if (driver != -1 && !hasRecord(characters, driver)) {
                fail("entries.txt", i, "the rival " + listText(rival) + " names no person");
            }
        }
    }
}
