// The check of a loaded game: a record whose checksum matches is still
// outside input (another bundle, an older build, a hand edit), so every
// index is checked against the loaded tables and every value the rules
// compute with against its range before the game runs.
#include "game/data/AppData.h"

#include "core/Multibyte.h"
#include "core/TextEntryRules.h"
#include "core/Utf8.h"
#include "game/data/EntryRecord.h"
#include "game/data/RaceRecord.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// Counters, amounts and other values the rules add to: within this bound an
// addition of a week's or a race's worth never overflows.
constexpr long long kAmount = 1000000000;
// The tick within a week runs from 0 to 86399.
constexpr int kTicksPerWeek = 86400;
constexpr int kColours = 10;
// The bound of both serials: the largest one accepted is 2147483646, so adding 1 still fits an
// int.
constexpr int kSerialEnd = 2147483647;
constexpr int kLastYear = 9999;
constexpr int kMaxLevel = 5;
constexpr int kAuraLevels = 4;
constexpr int kLastTask = 6;
constexpr int kFigureKinds = 3;
constexpr int kLastMark = 3;
// The log the game keeps in the settings: its last characters.
constexpr int kLogCharacters = 1024;
// The summary lines of the four save records: team name and money text.
constexpr size_t kFirstSlotName = 2;
constexpr size_t kFirstSlotMoney = 6;
constexpr size_t kLogText = 10;
const char* const kNoRecord = "記録がありません";

// Each failed need ends here with the same text, so whoever catches it learns that the game was
// refused but not by which rule.
[[noreturn]] void refuse() {
    throw String("IllegalFileException()");
}

void need(bool holds) {
    if (!holds) {
        refuse();
    }
}

// Both ends are included. The long long parameters let int values, money and converted sizes share
// one comparison without narrowing.
bool within(long long v, long long low, long long high) {
    return v >= low && v <= high;
}

bool amount(long long v) {
    return within(v, -kAmount, kAmount);
}

// An amount that cannot go below zero, used for counts and progress.
bool counter(long long v) {
    return within(v, 0, kAmount);
}

// Money has its own bound, apart from kAmount, and may be negative.
bool money(long long v) {
    return within(v, -AppData::MONEY_REACH, AppData::MONEY_REACH);
}

// The decimal digits of a money value, as a save writes them.
bool moneyText(const std::string& text) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    const size_t first = text[0] == '-' ? 1 : 0;
    // Accepts "-12" and "0". Refuses "-" because no digit follows the sign, "1a" for the letter
    // and "012" for the leading zero.
    if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos ||
        (text[first] == '0' && text.size() > first + 1)) {
        return false;
    }
    return money(std::stoll(text));
}

bool flag(int v) {
    return v == 0 || v == 1;
}

// The bounds are tested before the table is read. An index whose row is null does not count as a
// record.
template <class T> bool isRecord(const Ary<T>& table, int index) {
    return index >= 0 && index < table.length && table.get(index) != nullptr;
}

// -1 for none, else a record of the table.
template <class T> bool noneOrRecord(const Ary<T>& table, int index) {
    return index == -1 || isRecord(table, index);
}

// Looser than noneOrRecord: the place has to exist but may be empty. Code that needs a car there
// must test for the car itself.
bool noneOrPlace(const Ary<Car>& cars, int place) {
    return place == -1 || (place >= 0 && place < cars.length);
}

void needAmounts(const std::vector<int>& values) {
    for (int v : values) {
        need(amount(v));
    }
}

} // namespace

// Runs the groups of checks and stops at the first failure by throwing. checkGameInts comes first
// because it settles the size of the integer list and the range of the garage level, which
// checkTeamObjects then reads. The tail covers what belongs to no table: delayed events, the
// ledger, event run counts and check cursors.
void AppData::checkLoadedGame() {
    checkGameInts();
    checkPeople();
    checkTeamObjects();
    checkTableStates();

    for (int i = 0; i < delayEvents.size(); ++i) {
        const DelayEvent* event = delayEvents.elementAt(i);
        const Script* script = nullptr;
        // Whatever getScript throws for an id is turned into the same refusal as a failed check.
        try {
            script = getScript(event->scriptId);
        } catch (...) {
            refuse();
        }
        need(script != nullptr);
        // The step just past the script's last one is accepted too: a script of 5 steps allows 0
        // to 5.
        need(within(event->resumeStep, 0, static_cast<long long>(script->size())));
        need(amount(event->delay));
        need(within(event->option, -1, 23));
        needAmounts(event->params);
    }
    for (const auto& table : ledger) {
        for (const auto& row : table) {
            for (long long cell : row) {
                need(money(cell));
            }
        }
    }
    for (int run : eventRunCounts) {
        need(counter(run));
    }
    need(counter(unlockCooldown));
    // A cursor may stand anywhere in its list or just past the end. One without a list, because
    // its number is beyond checkGroups or the entry is null, must be 0.
    for (size_t g = 0; g < checkCursors.size(); ++g) {
        const Ary<BaseData>* list =
            g < static_cast<size_t>(checkGroups.length) ? checkGroups.get(static_cast<int>(g)) : nullptr;
        need(within(checkCursors[g], 0, list != nullptr ? list->length : 0));
    }
}

void AppData::checkGameInts() {
    const std::vector<int>& ints = gameRecord->ints;
    // The exact count is settled first, because the lambda below indexes the list without a bounds
    // check.
    need(static_cast<int>(ints.size()) == GameInt::COUNT);
    auto at = [&ints](int slot) { return ints[static_cast<size_t>(slot)]; };
    // Month and week count from 0, so 11 and 3 are the last ones.
    need(within(at(GameInt::YEAR), 0, kLastYear));
    need(within(at(GameInt::MONTH), 0, 11));
    need(within(at(GameInt::WEEK), 0, 3));
    need(within(at(GameInt::TICK), 0, kTicksPerWeek - 1));
    need(amount(at(GameInt::RACE_VIEW_X)) && amount(at(GameInt::RACE_VIEW_Y)));
    for (int slot : {GameInt::SCREEN_MODE, GameInt::RACE_SPEED, GameInt::GAME_CLEARED}) {
        need(flag(at(slot)));
    }
    for (int slot : {GameInt::FIGURE_SERIAL, GameInt::NEXT_CAR_SERIAL}) {
        need(within(at(slot), 0, kSerialEnd - 1));
    }
    // A version above the current one is refused, while older ones pass.
    need(within(at(GameInt::SAVE_VERSION), 0, CURRENT_SAVE_VERSION));
    need(within(at(GameInt::GARAGE_LEVEL), 0, 2));
    // Only the lower end is checked here: -1 or any place from 0 up.
    need(at(GameInt::LAST_RACE_RESULT) >= -1);
    need(within(at(GameInt::RESEARCH_DATA), 0, 999));
    for (int slot :
         {GameInt::MONTH_COUNT, GameInt::WEEK_CYCLE, GameInt::SPONSOR_LIMIT, GameInt::BAD_ROLL_STREAK,
          GameInt::RACE_RESEARCH_DATA, GameInt::TRAININGS_PAID, GameInt::TRAININGS_SINCE_GREAT,
          GameInt::CHECK_COUNTDOWN2, GameInt::CHECK_COUNTDOWN3, GameInt::CHECK_COUNTDOWN4,
          GameInt::CHECK_COUNTDOWN5, GameInt::RACE_TOTAL50, GameInt::RACES_RUN, GameInt::RACES_WON}) {
        need(counter(at(slot)));
    }
    // The upper end is included, so a league equal to the number of entries passes.
    need(within(at(GameInt::LEAGUE), 0, entries.length));
    for (int slot : {GameInt::ROOM_SHOWN40, GameInt::ROOM_SHOWN41}) {
        need(within(at(slot), -1, kLastMark));
    }

    // The entries the team is in, and the race day's.
    const int single = at(GameInt::SINGLE_ENTRY_ID);
    const int series = at(GameInt::DOZAD_DOVU_ENTRY_ID);
    // The index is checked before the entry is read for its kind. Each slot takes only its own
    // kind, so a series entry in the single slot is refused; -1 passes in both.
    need(noneOrRecord(entries, single) && (single == -1 || entries.get(single)->kind == EntryData::SINGLE));
    need(noneOrRecord(entries, series) && (series == -1 || entries.get(series)->kind == EntryData::SERIES));
    need(noneOrRecord(entries, at(GameInt::RACE_ENTRY_INDEX)));
    for (int entry : {single, series, at(GameInt::RACE_ENTRY_INDEX)}) {
        if (entry != -1) {
            const EntryData* e = entries.get(entry);
            // Stricter than checkTableStates, which lets raceIndex equal the number of races. An
            // entry in use must still have a race at its index: with 4 races, 3 passes and 4 does
            // not. The lower end is left to checkTableStates.
            need(e->raceIndex < static_cast<int>(e->races.size()));
        }
    }
    need(noneOrRecord(groups, at(GameInt::RACER1_GROUP)) && noneOrRecord(groups, at(GameInt::RACER2_GROUP)));
    // Only the place numbers are checked, so an empty place passes here, unlike the groups and
    // drivers around it, which must be records when they are not -1.
    need(noneOrPlace(cars, at(GameInt::RACER1_CAR)) && noneOrPlace(cars, at(GameInt::RACER2_CAR)));
    need(noneOrRecord(characters, at(GameInt::RACE_DRIVER1)) &&
         noneOrRecord(characters, at(GameInt::RACE_DRIVER2)));

    // The money may be negative down to its reach, but the third long may not go below 0.
    need(money(gameRecord->longs.at(MONEY)) && within(gameRecord->longs.at(2), 0, MONEY_REACH));
    // The team name as the new-game window gives it; the second text is
    // written by nothing.
    need(isTeamName(gameRecord->strings.at(TEAM_NAME)) && gameRecord->strings.at(1).text.empty());
}

// Used for the name in the game record and for the names in the settings, so all of them follow
// one rule.
bool AppData::isTeamName(const String& name) {
    // Tested before the text is measured, so malformed bytes never reach the text entry rules.
    if (!isUtf8(name.text)) {
        return false;
    }
    // A typed name ends in the text entry's mark, a 0x08 byte.
    std::string_view typed = name.text;
    // Only one mark is removed. A second 0x08 before it stays in the text and is judged with it.
    if (!typed.empty() && typed.back() == '\x08') {
        typed.remove_suffix(1);
    }
    const int status = textEntryStatus(typed, TEAM_NAME_LENGTH);
    // A name over the entry limit is still taken if its width is at most TEAM_NAME_REACH; any
    // other failed status refuses it.
    return status == kTextEntryValid || (status == kTextEntryTooWide && textEntryWidth(typed) <= TEAM_NAME_REACH);
}

void AppData::checkPeople() {
    for (const Character* p : characters.data) {
        if (p == nullptr) {
            continue;
        }
        // A person may belong to no team, -1, but a team number has to lead to a real record.
        need(p->team == -1 || isRecord(teams, p->team));
        need(flag(p->state));
        needAmounts(p->skills);
        need(amount(p->stamina) && amount(p->contractMonths) && amount(p->marketWeeks));
        need(amount(p->fee) && amount(p->hireCooldown));
        need(within(p->level, 0, kMaxLevel));
        // Keys are checked only for not being negative; the counts follow the counter rule.
        for (const auto& [key, count] : p->results) {
            need(key >= 0 && counter(count));
        }
        needAmounts(p->raceCounters);
        need(within(p->aura, -1, kAuraLevels - 1) && within(p->pendingAura, -1, kAuraLevels - 1));
        need(counter(p->auraCharge));
        // An aura in use has a level: the work reads the aura table by it.
        need(within(p->activeAuraKind, -1, kLastTask));
        // With no aura in use the level may be -1. With kind 2 in use, level -1 is refused and 0
        // to 3 pass.
        need(p->activeAuraKind == -1 ? within(p->activeAuraLevel, -1, kAuraLevels - 1)
                                     : within(p->activeAuraLevel, 0, kAuraLevels - 1));
    }
}

// Checks cars, groups, figures and contracted sponsors, whose numbers refer to the loaded tables
// and to one another. The garage level decides how many cars and groups there may be.
void AppData::checkTeamObjects() {
    const int garage = gameRecord->ints.at(GameInt::GARAGE_LEVEL);
    // The number of places must match the capacity exactly; empty places count too.
    need(cars.length == getGarageCapacity());
    // Level 0 allows one group only. From level 1 a second is allowed, as expandGarage adds it,
    // but not required.
    need(groups.length >= 1 && groups.length <= 1 + (garage > 0 ? 1 : 0));

    for (const Car* car : cars.data) {
        if (car == nullptr) {
            continue;
        }
        need(isRecord(carBodies, car->bodyIndex) && isRecord(drives, car->driveType));
        need(counter(car->work));
        for (const std::vector<int>& slot : car->parts) {
            // Value 0 of a slot is the part, -1 for none, and value 4 is the flag that needsSetUp
            // reads: 0 while set-up is still due. at() throws if a slot is too short.
            need(noneOrRecord(parts, slot.at(0)));
            need(within(slot.at(1), 0, kAmount) && within(slot.at(2), 0, kAmount));
            need(amount(slot.at(3)) && flag(slot.at(4)));
        }
        // Both lists have the full parameter count, so one parameter number is valid in either.
        // The schedule targets checked further down rely on this.
        need(car->params.size() == static_cast<size_t>(Car::PARAM_COUNT) &&
             car->results.size() == car->params.size());
        needAmounts(car->params);
        needAmounts(car->results);
        // READY and SETTING_UP are taken as the two ends of the state numbers, so a state added
        // outside them would be refused until this range is widened.
        need(within(car->state, Car::READY, Car::SETTING_UP));
        need(amount(car->researchMilli) && amount(car->repairMilli) && counter(car->durability));
        need(within(car->paint, 0, kColours - 1));
    }

    for (const Group* group : groups.data) {
        // A missing group is refused, whereas an empty car place is skipped above.
        need(group != nullptr);
        need(noneOrRecord(characters, group->driverId));
        for (int i = 0; i < group->members.size(); ++i) {
            need(isRecord(characters, group->members.elementAt(i)->value));
        }
        need(noneOrPlace(cars, group->carSlot) && noneOrPlace(cars, group->repairCarSlot));
        need(within(group->task, Group::IDLE, kLastTask));
        need(noneOrRecord(parts, group->partIndex) && noneOrRecord(carBodies, group->bodyIndex));
        // A group's drive type is the parameter of the body it improves
        // (task 5), not a drive.
        need(within(group->driveType, -1, CarData::UPGRADABLE_COUNT - 1) && noneOrRecord(items, group->itemIndex));
        // What each task works on.
        switch (group->task) {
        case Group::DEVELOP_CAR:
        case Group::SET_UP_PARTS:
            // The place check above lets -1 and empty places through, so these two tasks need the
            // car itself tested.
            need(group->car != nullptr);
            break;
        case Group::RESEARCH:
            // Any index other than -1 has already been proved to be a record, so this test is
            // enough for the task to have its item. The cases below rest on the same earlier
            // checks.
            need(group->itemIndex != -1);
            break;
        case Group::DESIGN_BODY:
            need(group->bodyIndex != -1 && group->driveType != -1);
            break;
        case Group::DEVELOP_PART:
            need(group->partIndex != -1);
            break;
        default:
            break;
        }
        need(within(group->taskStage, -1, kAmount));
        need(counter(group->work) && counter(group->progress) && counter(group->stepCounter));
        need(counter(group->idleCounter) && counter(group->bonusPoints));
        for (int i = 0; i < group->schedule.size(); ++i) {
            const std::vector<int>& entry = group->schedule.elementAt(i)->values;
            // The target is a car parameter (a new car) or a part slot (a
            // set-up) of the group's car.
            const int target = entry.at(1);
            // The bound depends on the task. During a set-up on a car with 2 slots the targets 0
            // and 1 pass; for other tasks the target is held to PARAM_COUNT.
            const size_t targets = group->task == Group::SET_UP_PARTS && group->car != nullptr
                                       ? group->car->parts.size()
                                       : static_cast<size_t>(Car::PARAM_COUNT);
            need(target >= 0 && static_cast<size_t>(target) < targets);
            need(within(entry.at(3), -1, 1));
        }
        needAmounts(group->phaseFlags);
    }

    for (int i = 0; i < humans.size(); ++i) {
        const Human* figure = humans.elementAt(i);
        need(within(figure->kind, 0, kFigureKinds - 1));
        // The id is a character only for a PERSON; for the other kinds it is not checked here.
        need(figure->kind != Human::PERSON || isRecord(characters, figure->id));
        // The facing: the eight directions, -1 to take it afresh.
        need(within(figure->direction, -1, 7));
        for (float v : {figure->x, figure->y, figure->velocityX, figure->velocityY}) {
            need(Human::withinReach(v));
        }
        need(amount(figure->motionFrame) && amount(figure->motionParam) && amount(figure->nextMotion));
    }

    for (int i = 0; i < contractedSponsors.size(); ++i) {
        // The list holds sponsor numbers, and -1 is not allowed: a contract always names a record.
        need(isRecord(sponsors, contractedSponsors.elementAt(i)->value));
    }
}

// Checks the changing values stored in the rows of the data tables. Null rows are gaps in a table
// and are skipped. Where a row carries its own maximum, that maximum is the bound.
void AppData::checkTableStates() {
    for (const TeamData* team : teams.data) {
        if (team != nullptr) {
            need(within(team->colour, 0, kColours - 1) && counter(team->counter) && flag(team->state));
        }
    }
    for (const CircuitData* circuit : circuits.data) {
        if (circuit != nullptr) {
            need(flag(circuit->state) && circuit->bestPlace >= -1);
        }
    }
    // Tells whether the standings of an entry fit its races and the loaded tables. No standings at
    // all is valid. It returns a result instead of refusing, so the current and the last standings
    // can share one need.
    auto standingsHold = [this](const EntryData* e, const EntryRecord* record) {
        if (record == nullptr) {
            return true;
        }
        // The race slots must match the entry's races one for one: an entry with 4 races needs 4
        // slots.
        if (static_cast<size_t>(record->raceSlots.length) != e->races.size()) {
            return false;
        }
        for (const std::vector<int>& row : record->teamRows) {
            if (!isRecord(teams, row.at(0))) {
                return false;
            }
        }
        for (const RaceRecord* race : record->raceSlots.data) {
            for (const std::vector<int>& row : race->pointsRows) {
                if (!isRecord(teams, row.at(0))) {
                    return false;
                }
            }
            for (const std::vector<int>& row : race->finishRows) {
                // A finish row must name a team, but its driver may be -1.
                if (!isRecord(teams, row.at(0)) || !noneOrRecord(characters, row.at(1))) {
                    return false;
                }
            }
        }
        return true;
    };
    for (const EntryData* e : entries.data) {
        if (e == nullptr) {
            continue;
        }
        need(flag(e->state) && counter(e->coolDown) && counter(e->weekCount));
        // The index may equal the number of races, one past the last. checkGameInts narrows this
        // for entries in use.
        need(within(e->raceIndex, 0, static_cast<long long>(e->races.size())));
        need(e->bestResult >= -1 && counter(e->wins) && counter(e->entryCount));
        need(standingsHold(e, e->standings) && standingsHold(e, e->lastStandings));
    }
    for (const SponsorData* s : sponsors.data) {
        if (s != nullptr) {
            need(within(s->state, 0, SponsorData::UNDER_CONTRACT));
            need(counter(s->monthsContracted) && amount(s->periodPoints) && amount(s->coolDownWeeks));
            need(amount(s->basePayment) && amount(s->gauge) && amount(s->levelPoints));
            // The maximum is checked first because it is then the upper bound of the level.
            need(within(s->maxLevel, 0, kAmount) && within(s->level, 0, s->maxLevel));
        }
    }
    for (const CarData* body : carBodies.data) {
        if (body != nullptr) {
            needAmounts(body->params);
            for (int level : body->upgradeLevels) {
                // Every upgrade level of a body shares the one maximum of that body.
                need(within(level, 0, body->maxUpgradeLevel));
            }
            need(within(body->expLevel, 0, body->maxExpLevel));
            need(counter(body->builtCount) && counter(body->expPoints) && within(body->state, 0, 3));
        }
    }
    for (const DriveData* drive : drives.data) {
        if (drive != nullptr) {
            need(flag(drive->state));
        }
    }
    for (const ItemData* item : items.data) {
        if (item != nullptr) {
            need(within(item->state, 0, ItemData::RESEARCHED));
            need(amount(item->costLeft) && amount(item->counter1) && amount(item->counter2));
            need(amount(item->counter3) && amount(item->count));
        }
    }
    for (const PartsData* part : parts.data) {
        if (part != nullptr) {
            // Two exact values are allowed, not the range between them.
            need(part->state == 0 || part->state == PartsData::STATE_OWNED);
            need(within(part->expLevel, 0, part->maxExpLevel) &&
                 within(part->upgradeLevel, 0, part->maxUpgradeLevel));
            need(counter(part->expPoints));
        }
    }
    for (const PartsTypeData* type : partsTypes.data) {
        if (type != nullptr) {
            need(flag(type->state) && amount(type->value1) && amount(type->value2));
        }
    }
    for (const TrainingData* training : trainings.data) {
        if (training != nullptr) {
            need(flag(training->state));
        }
    }
    for (const ChipModel* chip : chips.data) {
        if (chip != nullptr) {
            need(flag(chip->state));
        }
    }
}

// Checks the settings, which are kept apart from the game record. Most numbers here are fixed
// places in the lists, so a change in the order of the settings must be followed here.
void AppData::checkLoadedSettings(const Property& settings) {
    const std::vector<int>& ints = settings.ints;
    // The highest place read below is 20. A longer list passes.
    need(ints.size() >= 21);
    // The date stamps of the four records the title lists: -1 none.
    for (size_t k = 6; k <= 9; ++k) {
        const int stamp = ints[k];
        // A stamp is year * 10000 + month * 100 + week. 120302 splits into year 12, month 3, week
        // 2 and passes; 120305 fails because its week is 5. Negative stamps other than -1 fail, as
        // one of their parts comes out below 0.
        need(stamp == -1 || (within(stamp / 10000, 0, kLastYear) && within(stamp % 10000 / 100, 0, 11) &&
                             within(stamp % 100, 0, 3)));
    }
    need(within(ints[3], 0, 100) && within(ints[4], 0, 100));
    for (size_t k : {10, 11, 17, 20}) {
        need(flag(ints[k]));
    }
    // The pad's modes: 0, 1 and 2 (the keys at the sides).
    need(within(ints[18], 0, 2));
    // The colours of the showcase car and of the player's team pick pictures.
    need(within(ints[14], 0, kColours - 1) && within(ints[15], 0, kColours - 1));
    need(within(ints[16], -1, 3));
    for (long long v : settings.longs) {
        need(money(v));
    }
    // The texts as the game writes them: the best results' team names (or
    // the text of no record), the four summaries' team names (empty for no
    // save) and money texts, and the log.
    const std::vector<String>& texts = settings.strings;
    // The log at place 10 is the last text read, so at least 11 are needed.
    need(texts.size() >= 11);
    for (size_t k : {0, 1}) {
        need(texts[k].text == kNoRecord || isTeamName(texts[k]));
    }
    for (size_t k = kFirstSlotName; k < kFirstSlotName + 4; ++k) {
        need(texts[k].text.empty() || isTeamName(texts[k]));
    }
    for (size_t k = kFirstSlotMoney; k < kFirstSlotMoney + 4; ++k) {
        // Unlike the names above, an empty text is refused here, so a record without a save still
        // needs digits such as "0".
        need(moneyText(texts[k].text));
    }
    // The encoding is tested first, so the length is taken only of valid UTF-8. The limit counts
    // characters, so the log may take more than 1024 bytes.
    need(isUtf8(texts[kLogText].text) && mbLength(1, texts[kLogText].text) <= kLogCharacters);
}
