/*
 * Turns one table line into a race entry and carries the player's participation in it. The
 * constructor rejects rows outside the limits below. enter() clears the progress counters, opens
 * fresh standings and notes the entry's id in the game record; simulateRace() decides the race
 * raceIndex points at and hands it to the standings; finish() starts the cool-down and clears that
 * id. No method here advances raceIndex, so the caller moves it between races. save() and load()
 * carry progress and both standings, not the table columns.
 */
#include "game/data/EntryData.h"

#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <string>

const std::vector<int> EntryData::prizePercent = {100, 50, 30, 20, 15, 14, 13, 12, 11, 10, 9, 8};
const std::vector<int> EntryData::points = {13, 10, 8, 6, 5, 4, 3, 2, 1, 0};

namespace {

// Team numbers are saved as signed bytes, whose largest value is 127.
const int MAX_TEAM = 127;
const int MAX_RIVALS = 10;
// Team points are saved in a signed byte too: 9 wins at 13 points give 117, while a tenth would
// give 130, above 127.
const int MAX_SERIES_RACES = 9;
const int SERIES_INTRODUCTION = 249;
const int SERIES_LOST = 165;
const int SERIES_WON = 166;
const int LONGEST_TIME = 2147483646;

// v at the table index place, the last value for places past it.
int byPlace(const std::vector<int>& table, int place)
{
    // Place 12 in the ten-value points table reads index 9 and gives 0. A negative place reads the
    // first value, so callers must sort out "did not finish" beforehand.
    return table[static_cast<size_t>(std::clamp(place, 0, static_cast<int>(table.size()) - 1))];
}

// Takes the member by reference so that it becomes null itself, which the null tests in
// getTeamPoints(), save() and simulateRace() rely on.
void deleteRecord(EntryData* owner, EntryRecord*& record)
{
    letGo(owner, record);
    record = nullptr;
}

} // namespace

EntryData::EntryData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    kind = c.integer(1);
    level = c.integer(2);
    image = c.integer(3);
    grade = c.integer(4);
    prize = c.integer(5);
    coolDownWeeks = c.integer(6);
    value7 = c.integer(7);
    races = c.groups(8);
    rivals = c.groups(9);
    checkGroup = c.integer(10);
    unlockConditions = c.conditions(11);
    unlockScript = c.conditions(12);
    rewardConditions = c.conditions(13);
    rewardScript = c.conditions(14);
    otherRewardScript = c.conditions(15);
    subName = c.text(16);
    flags = c.integer(17);
    if (rivals.empty()) {
        throw std::string("the entry has no rival rows");
    }
    if (rivals.size() > MAX_RIVALS) {
        throw "the entry has " + std::to_string(rivals.size()) + " rival rows, more than 10";
    }
    if (kind == SERIES && races.size() > MAX_SERIES_RACES) {
        throw "the series has " + std::to_string(races.size()) + " races, more than 9";
    }
    std::vector<bool> seen(MAX_TEAM + 1, false);
    for (const std::vector<int>& rival : rivals) {
        const int team = valueAt(rival, 0);
        const int driver = valueAt(rival, 2);
        if (team < 0 || team > MAX_TEAM) {
            throw "the rival team " + std::to_string(team) + " is outside 0 to 127";
        }
        // A row needs three columns to hold a driver at all; -1 passes as no driver.
        if (rival.size() < 3 || driver < -1 || driver > MAX_TEAM) {
            throw "the rival driver " + std::to_string(driver) + " is outside -1 to 127";
        }
        // A team may have several rival rows but counts once: teams 4, 4 and 9 make teamCount 2.
        if (!seen[static_cast<size_t>(team)]) {
            seen[static_cast<size_t>(team)] = true;
            ++teamCount;
        }
    }
    if (name == "ｽﾍﾟｲﾝﾚｰｽ") { // untranslated: the table's own name, compared
        // Overrides whatever column 16 held for this one entry.
        subName = String("ｱﾒﾘｶﾚｰｽ");
    }
}

EntryData::~EntryData()
{
    deleteRecord(this, standings);
    deleteRecord(this, lastStandings);
}

bool EntryData::checkCondition()
{
    // unlock() is handed over as a callback, so its script and message run only if unlockWhenHeld
    // calls it.
    return unlockWhenHeld(unlockConditions, [this] { unlock(); });
}

void EntryData::setState(int s)
{
    stepState(state, isNew, s);
}

void EntryData::unlock()
{
    // The state step comes first, so the script and the message run on an entry that has already
    // taken it.
    setState(1);
    AppData* app = AppData::getInstance();
    app->runScript(&unlockScript, name, nullptr, 0);
    app->queueMessage(0, String("新しいレースが追加されました"));
}

void EntryData::reset()
{
    state = 0;
    coolDown = 0;
    weekCount = 0;
    raceIndex = 0;
    // Not 0, which would read as a win.
    bestResult = -1;
    wins = 0;
    entryCount = 0;
    // The standings of an earlier game go too: a later enter() would keep
    // them as the previous participation, and a save would carry them.
    deleteRecord(this, standings);
    deleteRecord(this, lastStandings);
    resetState(state, isNew);
}

std::vector<int>* EntryData::getCurrentRace()
{
    // at() throws when raceIndex has run past the last race, for instance 3 in a series of three.
    // The pointer leads into races itself, not to a copy.
    return &races.at(static_cast<size_t>(raceIndex));
}

CircuitData* EntryData::getCurrentCircuit()
{
    return AppData::getInstance()->circuits.get(valueAt(*getCurrentRace(), 0));
}

int EntryData::getPoints(int place)
{
    return byPlace(points, place);
}

int EntryData::getPrize(int place)
{
    // The product is taken in 64 bits because a large prize times 100 can pass the int range.
    // Dividing by 10 and multiplying back drops the last digit: prize 1250 at place 5 earns 15
    // percent, 187, paid as 180.
    return static_cast<int>(static_cast<long long>(prize) * byPlace(prizePercent, place) / 100 / 10 * 10);
}

int EntryData::getPrize(int race, int place)
{
    // Each series race carries its own base in column 3; a single race ignores the race argument.
    const int base = kind == SERIES ? valueAt(races.at(static_cast<size_t>(race)), 3) : prize;
    return static_cast<int>(static_cast<long long>(base) * byPlace(prizePercent, place) / 100 / 10 * 10);
}

int EntryData::getRaceImage(int race)
{
    return kind == SERIES ? image : valueAt(races.at(static_cast<size_t>(race)), 4);
}

int EntryData::getTeamPoints(int race, int team)
{
    if (standings == nullptr) {
        return -1;
    }
    const std::vector<int>* row = standings->raceSlots.get(race)->getTeamRow(team);
    // Points rows are {team, points, place}. Testing the place keeps a team that did not finish,
    // -1, apart from a finisher who scored 0.
    if (row == nullptr || (*row)[2] == -1) {
        return -1;
    }
    return (*row)[1];
}

int EntryData::getTeamPosition(int race, int team)
{
    if (standings == nullptr) {
        return -1;
    }
    const std::vector<int>* row = standings->raceSlots.get(race)->getTeamRow(team);
    return row == nullptr ? -1 : (*row)[2];
}

void EntryData::enter()
{
    coolDown = 0;
    weekCount = 0;
    raceIndex = 0;
    entryCount += 1;
    startStandings();
    AppData* app = AppData::getInstance();
    if (kind == SERIES) {
        // Set before the introduction event runs, so its script already finds the entry recorded.
        app->gameRecord->ints.at(GameInt::DOZAD_DOVU_ENTRY_ID) = id;
        if (!app->isEventDone(SERIES_INTRODUCTION)) {
            app->runEvent(SERIES_INTRODUCTION, String(""), nullptr);
        }
    } else {
        app->gameRecord->ints.at(GameInt::SINGLE_ENTRY_ID) = id;
    }
}

void EntryData::keepStandings(EntryRecord*& slot, EntryRecord* record)
{
    if (record != nullptr) {
        // The new record gains its owner before the old one is let go, and a record already in the
        // slot is not let go. A null record just empties the slot.
        record->addOwner(this);
    }
    if (slot != nullptr && slot != record) {
        letGo(this, slot);
    }
    slot = record;
}

void EntryData::startStandings()
{
    deleteRecord(this, lastStandings);
    // The record only changes members within the same owner, so no owner is added or let go.
    // standings must then be null, or keepStandings() below would let go of the record that
    // lastStandings now holds.
    lastStandings = standings;
    standings = nullptr;

    const int teams = AppData::getInstance()->teams.length;
    std::vector<bool> racing(static_cast<size_t>(std::max(teams, 1)), false);
    // Team 0 is the player's and takes part without a rival row. Rivals 5, 2, 5 therefore give the
    // rows {0, 0}, {2, 0}, {5, 0}.
    racing[0] = true;
    for (const std::vector<int>& rival : rivals) {
        const int team = valueAt(rival, 0);
        if (team >= 0 && team < static_cast<int>(racing.size())) {
            racing[static_cast<size_t>(team)] = true;
        }
    }
    EntryRecord* record = new EntryRecord();
    for (size_t team = 0; team < racing.size(); ++team) {
        if (racing[team]) {
            record->teamRows.push_back({static_cast<int>(team), 0});
        }
    }
    record->raceSlots = Ary<RaceRecord>(static_cast<int>(races.size()));
    for (int i = 0; i < record->raceSlots.length; ++i) {
        // Filled with empty records so that the getters can look into a race that has not been run
        // yet.
        record->raceSlots.set(i, new RaceRecord());
    }
    keepStandings(standings, record);
}

void EntryData::finish()
{
    coolDown = coolDownWeeks;
    AppData::getInstance()->gameRecord->ints.at(kind == SERIES ? GameInt::DOZAD_DOVU_ENTRY_ID
                                                               : GameInt::SINGLE_ENTRY_ID) = -1;
}

void EntryData::simulateRace()
{
    AppData* app = AppData::getInstance();
    CircuitData* circuit = getCurrentCircuit();
    const long long laps = valueAt(*getCurrentRace(), 2);
    RaceRecord* race = new RaceRecord();
    for (const std::vector<int>& rival : rivals) {
        const long long lap = circuit->estimateLapTime(
            this, valueAt(rival, 0), valueAt(rival, 3), valueAt(rival, 4), valueAt(rival, 5));
        // Clamped in 64 bits before narrowing, so a huge lap time cannot wrap to a negative one
        // and win.
        const int time = static_cast<int>(std::clamp(lap * laps, 0LL, static_cast<long long>(LONGEST_TIME)));
        race->finishRows.push_back({valueAt(rival, 0), valueAt(rival, 2), time});
    }
    std::vector<std::vector<int>>& finish = race->finishRows;
    // Fastest first. Only a strictly smaller time moves up, so equal times keep the order of the
    // rival rows.
    for (size_t i = 0; i + 1 < finish.size(); ++i) {
        for (size_t j = finish.size() - 1; j > i; --j) {
            if (finish[j][2] < finish[j - 1][2]) {
                std::swap(finish[j], finish[j - 1]);
            }
        }
    }
    // Covers a race simulated without enter() having opened the standings.
    if (standings == nullptr) {
        startStandings();
    }
    for (const std::vector<int>& row : standings->teamRows) {
        const int place = race->finishingPlace(row[0]);
        // The -1 test is needed because getPoints(-1) would clamp to the winner's 13 points.
        race->pointsRows.push_back({row[0], place == -1 ? 0 : getPoints(place), place});
    }
    std::vector<std::vector<int>>& table = race->pointsRows;
    // Most points first; teams level on points keep their current standings order.
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        for (size_t j = table.size() - 1; j > i; --j) {
            if (table[j][1] > table[j - 1][1]) {
                std::swap(table[j], table[j - 1]);
            }
        }
    }
    const int finishers = static_cast<int>(race->finishRows.size());
    // Standings with no free race slot refuse the race: it is not kept.
    try {
        // From here the standings hold the race, and their rows are sorted again with its points
        // included.
        standings->addRace(race);
    } catch (...) {
        delete race;
        throw;
    }

    const bool lastOfSeries = kind == SERIES && raceIndex + 1 >= static_cast<int>(races.size());
    // The player has no car in this race, so the result is one place behind the last finisher: 8
    // finishers fill places 0 to 7 and the result is 8.
    int result = finishers;
    int playerRow = -1;
    if (lastOfSeries) {
        for (size_t i = 0; i < standings->teamRows.size(); ++i) {
            if (standings->teamRows[i][0] == 0) {
                playerRow = static_cast<int>(i);
                break;
            }
        }
        // After the last series race the result is the final standings row instead. The int
        // maximum marks standings without a row for team 0, and then neither event runs.
        result = playerRow == -1 ? 2147483647 : playerRow;
    }
    // Stored before the closing events so that their scripts can read it.
    app->gameRecord->ints.at(GameInt::LAST_RACE_RESULT) = result;
    if (lastOfSeries && playerRow > 0) {
        // The event text is the name, a tab and the 1-based place: row 2 gives 3.
        app->runEvent(SERIES_LOST, String(name.text + "\t" + std::to_string(playerRow + 1)), nullptr);
    } else if (lastOfSeries && playerRow == 0) {
        app->runEvent(SERIES_WON, name, nullptr);
    }
}

void EntryData::save(OutputStream* out)
{
    writeByte(out, state);
    writeBoolean(out, isNew);
    // load() reads these in the same order; changing one list without the other breaks saved
    // games.
    for (int v : {coolDown, weekCount, raceIndex, bestResult, wins, entryCount}) {
        writeInt(out, v);
    }
    for (EntryRecord* record : {standings, lastStandings}) {
        // The flag tells load() whether a record follows.
        writeBoolean(out, record != nullptr);
        if (record != nullptr) {
            record->write(out);
        }
    }
}

void EntryData::load(InputStream* in)
{
    state = saveblock::readInt8(in);
    isNew = saveblock::readFlag(in);
    for (int* v : {&coolDown, &weekCount, &raceIndex, &bestResult, &wins, &entryCount}) {
        *v = saveblock::readInt32(in);
    }
    for (EntryRecord** slot : {&standings, &lastStandings}) {
        if (saveblock::readFlag(in)) {
            EntryRecord* record = new EntryRecord();
            try {
                record->read(in);
            } catch (...) {
                // Until keepStandings() takes the record nothing owns it, so a failed read must
                // delete it here.
                delete record;
                throw;
            }
            keepStandings(*slot, record);
        }
    }
}
