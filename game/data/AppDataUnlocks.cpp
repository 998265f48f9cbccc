/*
 * Tests the conditions that unlock records and open events, and decides when each group of records
 * is looked at. buildCheckLists must run after the tables are loaded; it sorts records into groups
 * 1 to 5 and leaves every cursor at the end. stepCheckCountdowns later rewinds the cursors of
 * groups 2 to 5, and runUnlockPass walks on from wherever they stand. Event run counts are kept
 * beside the event table and feed back into the conditions.
 */
#include "game/data/AppData.h"


namespace {

// Group 0 is included but stays empty, so group numbers serve directly as indexes.
const int GROUPS = 6;
const int PART_SELECTOR = 1000;
const int BODY_SELECTOR = 2000;

// The range test from position from of the condition: an absent bound does
// not limit; compared in 64 bits.
bool inRange(const std::vector<int>& c, size_t from, long long v)
{
    // Both bounds are inclusive: with from 2, the condition 0,4,4,6 accepts values 4, 5 and 6.
    if (c.size() > from && v < static_cast<long long>(c[from])) return false;
    return c.size() <= from + 1 || v <= static_cast<long long>(c[from + 1]);
}

template <class X>
X* recordAt(Ary<X>& table, int index)
{
    // An index outside the table gives null, which callers treat as a condition not met.
    return index >= 0 && index < table.length ? table.get(index) : nullptr;
}

long long percentOf(long long part, long long whole)
{
    // Nothing to upgrade counts as complete. The division cuts, so 199 of 200 is 99 and 100 needs
    // every level.
    return whole <= 0 ? 100 : part * 100 / whole;
}

} // namespace

// c[0] set to 1 negates the result, c[1] picks the kind, and the rest are its arguments, usually a
// minimum and a maximum.
bool AppData::testCondition(const std::vector<int>& c)
{
    // The tables refuse conditions too short for their kind when they load.
    if (c.size() < 2 || gameRecord == nullptr) {
        // Leaves before the negation, so a negated condition is false here too.
        return false;
    }
    const std::vector<int>& ints = gameRecord->ints;
    bool holds = false;
    switch (c[1]) {
    case 0:
        // Never holds, so its negated form always does.
        holds = false;
        break;
    case 1:
        holds = inRange(c, 2, gameRecord->longs.at(MONEY));
        break;
    case 2:
        // Values after the event index are a range tested against 0: without them the event alone
        // decides, and a minimum of 1 makes it fail.
        holds = c.size() > 2 && isEventDone(c[2]) && inRange(c, 3, 0);
        break;
    case 3:
        // The year is stored from 0 but conditions count from 1; month and week below work the
        // same way.
        holds = inRange(c, 2, static_cast<long long>(ints.at(GameInt::YEAR)) + 1);
        break;
    case 4:
        holds = inRange(c, 2, static_cast<long long>(ints.at(GameInt::MONTH)) + 1);
        break;
    case 5:
        holds = inRange(c, 2, static_cast<long long>(ints.at(GameInt::WEEK)) + 1);
        break;
    case 6:
        // Each 3600 ticks make one step, counted from 1: tick 7200 is step 3.
        holds = inRange(c, 2, ints.at(GameInt::TICK) / 3600 + 1);
        break;
    case 7: {
        Character* p = c.size() > 2 ? recordAt(characters, c[2]) : nullptr;
        holds = p != nullptr && p->state == 1 && inRange(c, 3, 0);
        break;
    }
    case 8:
        holds = inRange(c, 2, ints.at(GameInt::RESEARCH_DATA));
        break;
    case 9: {
        EntryData* e = c.size() > 2 ? recordAt(entries, c[2]) : nullptr;
        holds = e != nullptr && e->state != 0 && inRange(c, 3, 0);
        break;
    }
    case 10:
    case 11: {
        if (c.size() < 3) {
            break;
        }
        // Below 1000 means all parts and bodies together, 1000 to 1999 one part, and from 2000 one
        // body. So 1012 is part 12 and 2003 is body 3.
        const int selector = c[2];
        long long steps = 0;
        long long levels = 0;
        bool found = true;
        if (selector < PART_SELECTOR) {
            for (PartsData* part : parts.data) {
                if (part != nullptr) {
                    steps += part->upgradeLevel;
                    levels += part->maxUpgradeLevel;
                }
            }
            for (CarData* body : carBodies.data) {
                if (body != nullptr) {
                    for (int level : body->upgradeLevels) {
                        steps += level;
                    }
                    // A body has several upgradable values, each with the same maximum, so the
                    // total is that maximum times their number.
                    levels += static_cast<long long>(body->maxUpgradeLevel) * CarData::UPGRADABLE_COUNT;
                }
            }
        } else if (selector < BODY_SELECTOR) {
            PartsData* part = recordAt(parts, selector % 1000);
            found = part != nullptr;
            if (found) {
                steps = part->upgradeLevel;
                levels = part->maxUpgradeLevel;
            }
        } else {
            CarData* body = recordAt(carBodies, selector % 1000);
            found = body != nullptr;
            if (found) {
                for (int level : body->upgradeLevels) {
                    steps += level;
                }
                levels = static_cast<long long>(body->maxUpgradeLevel) * CarData::UPGRADABLE_COUNT;
            }
        }
        // For the whole team the selector is the range's minimum.
        const size_t from = selector <= 999 ? 2 : 3;
        // Kind 10 compares levels gained and kind 11 the percentage. 0,11,50,80 asks for 50 to 80
        // percent overall, while 0,10,1012,2 asks for at least 2 levels on part 12.
        holds = found && inRange(c, from, c[1] == 10 ? steps : percentOf(steps, levels));
        break;
    }
    case 12: {
        PartsData* part = c.size() > 2 ? recordAt(parts, c[2]) : nullptr;
        holds = part != nullptr && part->state == PartsData::STATE_OWNED && inRange(c, 3, 0);
        break;
    }
    case 13: {
        CarData* body = c.size() > 2 ? recordAt(carBodies, c[2]) : nullptr;
        holds = body != nullptr && body->state == 1 && inRange(c, 3, 0);
        break;
    }
    case 14: {
        EntryData* e = c.size() > 2 ? recordAt(entries, c[2]) : nullptr;
        // Without this test the -1 of an entry with no result would pass the comparison below.
        if (e == nullptr || e->bestResult == -1) {
            break;
        }
        if (c.size() > 3) {
            // The limit is exclusive: 3 accepts results 0, 1 and 2. With no limit only 0 will do.
            holds = e->bestResult < c[3] && inRange(c, 4, 0);
        } else {
            holds = e->bestResult == 0;
        }
        break;
    }
    default:
        // An unknown kind holds unless its range shuts out 0.
        holds = inRange(c, 2, 0);
        break;
    }
    return c[0] == 1 ? !holds : holds;
}

// Every condition must hold, so an empty list is true.
bool AppData::checkConditions(const std::vector<std::vector<int>>& conditions)
{
    for (const std::vector<int>& c : conditions) {
        if (!testCondition(c)) {
            return false;
        }
    }
    return true;
}

void AppData::buildCheckLists()
{
    unlockCooldown = 0;
    checkCursors.assign(GROUPS, 0);
    checkGroups = Ary<Ary<BaseData>>(GROUPS);
    checkGroups.set(0, new Ary<BaseData>());
    // Lists hold the record pointers, so tables loaded later need a new build. Within a group, the
    // order of the collect calls is the order of checking.
    for (int g = 1; g < GROUPS; ++g) {
        std::vector<BaseData*> members;
        auto collect = [&members, g](auto& table) {
            for (auto* record : table.data) {
                if (record != nullptr && record->getCheckGroup() == g) {
                    members.push_back(record);
                }
            }
        };
        collect(characters);
        collect(entries);
        collect(events);
        collect(items);
        collect(sponsors);
        collect(trainings);
        Ary<BaseData>* list = new Ary<BaseData>(static_cast<int>(members.size()));
        for (size_t i = 0; i < members.size(); ++i) {
            list->set(static_cast<int>(i), members[i]);
        }
        checkGroups.set(g, list);
        // At the end means nothing to check until the cursor is rewound.
        checkCursors[static_cast<size_t>(g)] = list->length;
    }
}

void AppData::runUnlockPass()
{
    if (checkCursors.size() < GROUPS || checkGroups.length < GROUPS) {
        return;
    }
    // Group 1 starts over on every pass, even during the cooldown.
    checkCursors[1] = 0;
    if (unlockCooldown > 0) {
        unlockCooldown -= 1;
        return;
    }
    for (int g = 1; g < GROUPS; ++g) {
        Ary<BaseData>* list = checkGroups.get(g);
        // A reference, so the position outlasts the call and the next pass resumes there.
        int& cursor = checkCursors[static_cast<size_t>(g)];
        while (cursor < list->length) {
            BaseData* record = list->get(cursor);
            if (record != nullptr && record->isPending() && record->checkCondition()) {
                // The same record is looked at again on the next pass.
                unlockCooldown = random(40) + 40;
                return;
            }
            ++cursor;
        }
    }
}

// Needs a game record. The staggered lengths keep groups 2 to 5 from being rewound in the same
// call when several periods change at once.
void AppData::stepCheckCountdowns(bool quarterChanged, bool weekChanged, bool monthChanged)
{
    std::vector<int>& ints = gameRecord->ints;
    if (quarterChanged) {
        ints.at(GameInt::CHECK_COUNTDOWN2) = 40;
    }
    if (weekChanged) {
        ints.at(GameInt::CHECK_COUNTDOWN2 + 1) = 80;
    }
    if (monthChanged) {
        ints.at(GameInt::CHECK_COUNTDOWN2 + 2) = 120;
        if (ints.at(GameInt::MONTH) % 3 == 0) {
            ints.at(GameInt::CHECK_COUNTDOWN2 + 3) = 160;
        }
    }
    for (int g = 2; g < GROUPS; ++g) {
        int& countdown = ints.at(static_cast<size_t>(GameInt::CHECK_COUNTDOWN2 + g - 2));
        if (countdown > 0) {
            // Also runs in the call that sets the value, so a 40 reaches 0 on the 40th call, that
            // one included. The cursor is rewound once, and the countdown then rests at 0 until it
            // is set again.
            countdown -= 1;
            if (countdown == 0 && checkCursors.size() == GROUPS) {
                checkCursors[static_cast<size_t>(g)] = 0;
            }
        }
    }
}

// Tests every pending record in one go, ignoring cursors and cooldown and not stopping at a
// success.
void AppData::sweepUnlocks()
{
    for (int g = 0; g < checkGroups.length; ++g) {
        Ary<BaseData>* list = checkGroups.get(g);
        for (int i = 0; list != nullptr && i < list->length; ++i) {
            BaseData* record = list->get(i);
            if (record != nullptr && record->isPending()) {
                record->checkCondition();
            }
        }
    }
}

bool AppData::isEventDone(int eventIndex)
{
    // The counts may be shorter than the table, so both sizes limit the index.
    if (eventIndex < 0 || eventIndex >= events.length || eventIndex >= static_cast<int>(eventRunCounts.size())) {
        return false;
    }
    return eventRunCounts[static_cast<size_t>(eventIndex)] >= 1;
}

void AppData::markEventRun(int eventIndex)
{
    // Written only inside the counts, whatever the size of the table.
    if (eventIndex >= 0 && eventIndex < static_cast<int>(eventRunCounts.size())) {
        // Sets the count to 1 rather than raising it, so a higher count falls back to 1.
        eventRunCounts[static_cast<size_t>(eventIndex)] = 1;
    }
}

// Returns null when no event has the index. Empty values are replaced by the team name if there is
// a game record.
SubFormRequest* AppData::runEvent(int eventIndex, const String& values, const std::vector<int>* params)
{
    if (eventIndex < 0 || eventIndex >= events.length || events.get(eventIndex) == nullptr) {
        return nullptr;
    }
    String text = values;
    if (text.text.empty() && gameRecord != nullptr) {
        text = gameRecord->strings.at(TEAM_NAME);
    }
    if (eventIndex < static_cast<int>(eventRunCounts.size())) {
        // Raised before the script starts, so isEventDone already reports the event as done while
        // it runs.
        eventRunCounts[static_cast<size_t>(eventIndex)] += 1;
    }
    return runScript(&events.get(eventIndex)->script, text, params, 0);
}
