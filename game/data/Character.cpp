/*
 * Follows a person through the game: unlocking, skills and grade, the aura a driver charges and
 * uses, race results, and the fee asked at a contract. chargeAura fills the charge, hands over to
 * raiseAura when it is full, and counts a pending aura down until it is ready; useAura then moves
 * it into the active fields. recordResult packs each result into one integer key, which
 * getContractValue unpacks again. save and load choose their blocks by team and table flags, so
 * load must read team before anything that depends on it.
 */
#include "game/data/Character.h"

#include "game/data/AppData.h"
#include "core/Easing.h"
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <string>

StringArray Character::skillNames(13, "ｱｸｾﾙ", "", "ｼﾌﾄ", "", "ｽﾃｱ", "", "魅力", "", "技術", "", "分析", "", "ｽﾀﾐﾅ");
// getGrade divides by 6, the length of this list, so the two must change together.
const int Character::gradedSkills[6] = {0, 2, 4, 6, 8, 10};
const int Character::drivingSkills[3] = {0, 2, 4};
const int Character::staffSkills[3] = {6, 8, 10};
const int Character::auraTable[4][9] = {
    {240, 140, 400, 300, 150, 150, 30, 10, 5000},
    {260, 160, 600, 500, 200, 160, 40, 20, 8000},
    {280, 180, 800, 700, 250, 170, 50, 30, 11000},
    {300, 200, 1000, 900, 300, 180, 60, 40, 14000},
};
StringArray Character::releaseLines(12, "家のローンがあと30年あります", "ふふふ、わたしを切れるかな…",
    "まだまだ活躍できると思います", "ちょうど引退を考えてました", "私はこれから伸びると思います",
    "考え直すと良いでしょう…", "わたしの貯金は3000円ですよ？", "再就職が楽しみです", "まだ輝けると思うんです",
    "いやいや、他の人こそ…", "明日からもっと頑張りますよ…", "わたしはこれから伸び盛りです");

namespace {

const int PEOPLE_MET = 0;
// A race result: its int32 key and int16 count.
const int RESULT_BYTES = 6;
// The race figures keep a driver's index in a signed byte.
const int MAX_DRIVER_INDEX = 127;
const int MARK_AURA_READY = 23;
const int MARK_AURA_SURE = 0;
const int REPAIR_TASK = 4;

// A float sum turned back into an int, held within the int range.
int truncated(float v)
{
    // Converting a float outside the int range is undefined in C++. The constant rounds up to 2 to
    // the power of 31 as a float, so the test catches the first value that no longer fits.
    if (v >= 2147483647.0f) {
        return 2147483647;
    }
    if (v <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(v);
}

} // namespace

Character::Character(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    text1 = c.text(1);
    value2 = c.integer(2);
    text3 = c.text(3);
    figureDefault = c.integer(4);
    figureImages = c.list(5);
    portraitImage = c.integer(6);
    baseFee = c.integer(7);
    baseLevel = c.integer(8);
    value9 = c.integer(9);
    levelUpCostLow = c.integer(10);
    levelUpCostHigh = c.integer(11);
    baseSkills = c.list(12);
    checkGroup = c.integer(13);
    unlockConditions = c.conditions(14);
    unlockScript = c.conditions(15);
    text16 = c.text(16);
    list17 = c.conditions(17);
    releaseText = c.text(18);
    list19 = c.conditions(19);
    text20 = c.text(20);
    flags = c.integer(21);
    if (hasFlag(FLAG_DRIVER) && id > MAX_DRIVER_INDEX) {
        throw "a driver's line number is above " + std::to_string(MAX_DRIVER_INDEX + 1);
    }
    // A first figure of -1 stands for the default figure, unless that is -1 too.
    if (!figureImages.empty() && figureImages[0] == -1 && figureDefault != -1) {
        figureImages[0] = figureDefault;
    }
    if (releaseText.text.empty()) {
        // Picked by id, so a person without a text of their own has the same line each time the
        // table is read.
        releaseText = *releaseLines.slots[static_cast<size_t>(id % 12)];
    }
}

bool Character::checkCondition()
{
    return unlockWhenHeld(unlockConditions, [this] { unlock(); });
}

void Character::setState(int s)
{
    state = s;
    if (s != 1) {
        return;
    }
    // Unlike stepState, this sets the marker on any change to 1, even from 1, and never clears it;
    // reset does that.
    isNew = true;
    std::vector<std::vector<char>>& bytes = AppData::getInstance()->settingsRecord.byteArrays;
    // The settings record is apart from the person's own state: reset does not take the byte back,
    // so someone once met stays met.
    if (bytes.size() > PEOPLE_MET) {
        // Padded, never cut, so that a record from a smaller table still
        // has this person's byte.
        std::vector<char>& met = bytes[PEOPLE_MET];
        if (static_cast<int>(met.size()) <= id) {
            met.resize(static_cast<size_t>(id) + 1, 0);
        }
        met[static_cast<size_t>(id)] = 1;
    }
}

void Character::unlock()
{
    // The state changes first, so the script runs with this person already available.
    setState(1);
    AppData::getInstance()->runScript(&unlockScript, name, nullptr, 0);
}

void Character::reset()
{
    skills = baseSkills;
    // getSkill reads skills, so they must have been copied from the table by now.
    stamina = getSkill(STAMINA);
    team = -1;
    marketWeeks = -1;
    fee = baseFee;
    level = baseLevel;
    hireCooldown = 0;
    results.clear();
    aura = -1;
    activeAuraKind = -1;
    activeAuraLevel = -1;
    pendingAura = -1;
    auraCharge = 0;
    pendingCountdown = 0;
    auraCounter = 0;
    raceCounters.assign(4, 0);
    // Cleared before the state is set: for a person with flag 1 the second setState turns the
    // marker on again, and it stays on.
    isNew = false;
    setState(0);
    if (hasFlag(1)) {
        setState(1);
    }
}

void Character::save(OutputStream* out)
{
    // Always written, and first, because it tells load which of the two blocks below follow.
    writeByte(out, team);
    // The full record is kept only for people with team -1 or 0 and without FLAG_TEAM_ONLY; for
    // the others the save holds the team alone.
    if (!hasFlag(FLAG_TEAM_ONLY) && (team == -1 || team == 0)) {
        saveblock::writeInt16(out, state);
        writeBoolean(out, isNew);
        // As many skills as the table row has, which is what a load reads:
        // a person rebuilt from the table and not yet reset holds none.
        for (size_t i = 0; i < baseSkills.size(); ++i) {
            saveblock::writeInt16(out, getSkill(static_cast<int>(i)));
        }
        saveblock::writeInt16(out, stamina);
        saveblock::writeInt16(out, contractMonths);
        saveblock::writeInt16(out, marketWeeks);
        writeInt(out, fee);
        writeInt(out, level);
        writeInt(out, hireCooldown);
        saveblock::writeInt16(out, static_cast<int>(results.size()));
        for (const auto& [key, count] : results) {
            writeInt(out, key);
            saveblock::writeInt16(out, count);
        }
        if (hasFlag(FLAG_DRIVER)) {
            for (int v : raceCounters) {
                writeInt(out, v);
            }
        }
    }
    // A driver of team 0 without FLAG_TEAM_ONLY gets both blocks, this one second. One with that
    // flag gets only this block.
    if (hasFlag(FLAG_DRIVER) && team == 0) {
        writeByte(out, aura);
        writeInt(out, auraCharge);
        writeByte(out, activeAuraKind);
        writeByte(out, activeAuraLevel);
        writeByte(out, pendingAura);
        writeByte(out, pendingCountdown);
        saveblock::writeInt16(out, auraCounter);
    }
}

void Character::load(InputStream* in)
{
    // Gives the fields of a block that is not in the save their new-game values, so nothing is
    // left over from the game played before.
    reset();
    team = saveblock::readInt8(in);
    if (!hasFlag(FLAG_TEAM_ONLY) && (team == -1 || team == 0)) {
        // Assigned directly, because setState would turn the marker on and the saved one has to
        // count.
        state = saveblock::readInt16(in);
        isNew = saveblock::readFlag(in);
        skills.assign(baseSkills.size(), 0);
        for (int& v : skills) {
            v = saveblock::readInt16(in);
        }
        stamina = saveblock::readInt16(in);
        contractMonths = saveblock::readInt16(in);
        marketWeeks = saveblock::readInt16(in);
        fee = saveblock::readInt32(in);
        level = saveblock::readInt32(in);
        hireCooldown = saveblock::readInt32(in);
        const int pairs = saveblock::readInt16(in);
        // Comes before the loop, so a damaged count is tested against the stream before entries
        // are read and stored.
        checkAvailable(in, pairs, RESULT_BYTES);
        results.clear();
        for (int i = 0; i < pairs; ++i) {
            const int key = saveblock::readInt32(in);
            const int count = saveblock::readInt16(in);
            results.emplace_back(key, count);
        }
        if (hasFlag(FLAG_DRIVER)) {
            for (int& v : raceCounters) {
                v = saveblock::readInt32(in);
            }
        }
    }
    if (hasFlag(FLAG_DRIVER) && team == 0) {
        aura = saveblock::readInt8(in);
        auraCharge = saveblock::readInt32(in);
        activeAuraKind = saveblock::readInt8(in);
        activeAuraLevel = saveblock::readInt8(in);
        pendingAura = saveblock::readInt8(in);
        pendingCountdown = saveblock::readInt8(in);
        auraCounter = saveblock::readInt16(in);
    }
    // The fee comes back as saved, also a mechanic's: a renewed contract's
    // fee is not the one his level would give.
}

int Character::getSkill(int slot) const
{
    return valueAt(skills, slot);
}

int Character::getGrade() const
{
    int sum = 0;
    for (int slot : gradedSkills) {
        sum += getSkill(slot);
    }
    // The average is cut to a whole number before the limits apply: a sum of 419 gives 69 and
    // grade 0, a sum of 420 gives 70 and grade 1. The grade runs from -1 to 2, and raiseAura
    // depends on that range.
    const int average = sum / 6;
    if (average >= 100) {
        return 2;
    }
    if (average >= 70) {
        return 1;
    }
    return average >= 40 ? 0 : -1;
}

int Character::getLevelUpCost() const
{
    if (level == 4) {
        return levelUpCostHigh;
    }
    // Levels 1 to 3 take steps 0 to 2 of a three-step curve that heads for 80 percent of the high
    // cost, so the full cost at level 4 is an extra jump. The result is cut to a multiple of 5:
    // 483 becomes 480.
    return ease(levelUpCostLow, levelUpCostHigh * 80 / 100, 3, level - 1) / 5 * 5;
}

int Character::findGroupIndex()
{
    Ary<Group>& groups = AppData::getInstance()->groups;
    for (int g = 0; g < groups.length; ++g) {
        Group* group = groups.get(g);
        // The driver is held apart from the members, so both have to be asked. The first group
        // that matches is the answer.
        if (group != nullptr && (group->driverId == id || group->hasMember(id))) {
            return g;
        }
    }
    return -1;
}

void Character::chargeAura()
{
    int add = AppData::random(208) + 208;
    const int g = findGroupIndex();
    if (g >= 0) {
        const int task = AppData::getInstance()->groups.get(g)->task;
        if (task == REPAIR_TASK) {
            // Work slows the charge: of 300, repair leaves 225 and any other task but 0 leaves
            // 150. With task 0, or outside every group, the full amount counts.
            add = add * 75 / 100;
        } else if (task != 0) {
            add /= 2;
        }
    }
    // The old charge is lowered first if need be, so the sum stops at the int maximum and cannot
    // overflow.
    auraCharge = std::min(auraCharge, 2147483647 - add) + add;
    // Nothing new is started while an aura is pending. A charge that raiseAura leaves at exactly
    // AURA_FULL passes the limit again at the next call, so the attempt is repeated until the aura
    // in use has ended.
    if (auraCharge > AURA_FULL && pendingAura == -1) {
        raiseAura();
    }
    if (pendingAura != -1) {
        // Also runs in the call that has just made the aura pending, so that call already takes
        // one off the countdown.
        pendingCountdown -= 1;
        if (pendingCountdown < 1) {
            aura = pendingAura;
            pendingAura = -1;
            pendingCountdown = 0;
            markFigure(MARK_AURA_READY, 40, 0);
        }
    }
}

void Character::raiseAura(bool sure)
{
    const int newLevel = getGrade() + (sure ? 1 : AppData::random(2));
    // A grade of -1 would give level -1, which means no aura, so the lowest result is 0. Grade 2
    // with sure gives 3, the highest.
    raiseAura(std::clamp(newLevel, 0, 3), sure);
}

void Character::raiseAura(int newLevel, bool sure)
{
    // With no aura held, a new one is prepared, or put off while another is in use. With one held,
    // the code further down raises it instead.
    if (aura == -1) {
        if (activeAuraKind == -1) {
            pendingAura = newLevel;
            pendingCountdown = AppData::random(40) + 40;
            auraCharge = 0;
        } else {
            // Stays full until the aura in use ends.
            auraCharge = AURA_FULL;
        }
        return;
    }
    // A held aura climbs one level at a time, up to the grade plus 1 and to 3 at most, but a
    // higher newLevel takes it there at once: aura 0 with grade 2 and newLevel 3 becomes 3.
    const int raised = std::max(std::min(aura + 1, std::min(getGrade() + 1, 3)), newLevel);
    auraCharge = 0;
    // Compared before aura is overwritten; the mark is left out when the level stays the same,
    // though the charge is spent either way.
    if (raised != aura) {
        markFigure(sure ? MARK_AURA_SURE : MARK_AURA_READY, 40, 20);
    }
    aura = raised;
}

void Character::useAura(int kind)
{
    activeAuraKind = kind;
    // The level must be copied before aura is cleared. With aura at -1 and a kind active,
    // raiseAura holds back the next one.
    activeAuraLevel = aura;
    aura = -1;
    auraCharge = 0;
    auraCounter = 0;
}

void Character::markFigure(int kind, int frames, int value)
{
    // A person without a figure at the moment simply shows no mark; the aura itself does not
    // depend on it.
    if (Human* figure = AppData::getInstance()->findPersonFigure(id)) {
        figure->showMark(kind, frames);
        figure->markValue = value;
    }
}

void Character::recordResult(int entryId, int raceIndex, int place)
{
    if (place < 0) {
        return;
    }
    // Race and place take two decimal digits each, so both must stay below 100. Entry 3, race 2,
    // place 0 gives 30200, and place 0 is the win.
    const int key = entryId * 10000 + raceIndex * 100 + place;
    // Each key is kept once with a count, which is why a repeated result raises the count and adds
    // no second pair.
    for (auto& [k, count] : results) {
        if (k == key) {
            count += 1;
            return;
        }
    }
    results.emplace_back(key, 1);
}

int Character::getContractValue()
{
    Ary<EntryData>& entries = AppData::getInstance()->entries;
    // Sized anew from the tables on each call. A null entry keeps an empty list, so the indexes
    // still match those of entries.
    resultTally.assign(static_cast<size_t>(entries.length), {});
    for (int e = 0; e < entries.length; ++e) {
        if (EntryData* entry = entries.get(e)) {
            resultTally[static_cast<size_t>(e)].assign(entry->races.size(), std::vector<int>(TALLY_PLACES, 0));
        }
    }
    for (const auto& [key, count] : results) {
        const size_t e = static_cast<size_t>(key / 10000);
        const size_t r = static_cast<size_t>(key % 10000 / 100);
        const size_t p = static_cast<size_t>(key % 100);
        // Results from a save may name an entry or race that the tables do not have; they are
        // skipped, since they would index past the tally.
        if (key < 0 || e >= resultTally.size() || r >= resultTally[e].size() || p >= TALLY_PLACES) {
            continue;
        }
        resultTally[e][r][p] = count;
    }
    int v = baseFee / 5;
    for (int e = 0; e < entries.length; ++e) {
        EntryData* entry = entries.get(e);
        if (entry == nullptr) {
            continue;
        }
        // The weight grows from 1 towards 3 over entry levels 1 to 8, so results in higher entries
        // count for more.
        const float w = static_cast<float>(ease(1, 3, 7, entry->level - 1));
        bool won = false;
        for (const std::vector<int>& row : resultTally[static_cast<size_t>(e)]) {
            for (int p = 0; p < 3; ++p) {
                const int c = row[static_cast<size_t>(p)];
                if (c < 1) {
                    continue;
                }
                // Places 0, 1 and 2 are worth 3, 2 and 1 times 10, for each time reached. With
                // weight 1, two wins bring 60 here and 200 below, and the entry's single bonus of
                // 1000 makes 1260.
                v = truncated(static_cast<float>(v) + static_cast<float>(c * (3 - p)) * w * 10.0f);
                if (p == 0) {
                    v = truncated(static_cast<float>(v) + static_cast<float>(c) * w * 100.0f);
                    won = true;
                }
            }
        }
        if (won) {
            v = truncated(static_cast<float>(v) + w * 1000.0f);
        }
    }
    long long t = static_cast<long long>(v) + (fee > 999 ? 300 : 200);
    // Only half of a rise is asked, while a fall counts in full. With baseFee and fee both 500 and
    // the 1260 from above, v is 1360 and t 1560, so the answer is 500 + 1060 / 2 = 1030.
    if (t > fee) {
        t = fee + (t - fee) / 2;
    }
    return t < 0 ? 0 : static_cast<int>(std::min<long long>(t, 2147483647));
}
