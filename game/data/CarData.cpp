/*
 * Fills a car body from its table line, keeps its progress in the player's game, and computes its
 * parameters, costs and gains from the two. Table values such as baseParams stay untouched while
 * params changes, so reset can return to them. Costs and gains come from ease curves over the
 * levels, and values that would grow too far pass through softCap. The rank, checked once in the
 * constructor, then serves as a direct index into the tables by rank. load relies on the column
 * sizes, so the table must be read before a save.
 */
#include "game/data/CarData.h"

#include "game/data/AppData.h"
#include "core/Easing.h"
#include "game/data/SaveBlock.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"

StringArray CarData::paramNames(15, "速度", "加速", "ｶｰﾌﾞ", "耐久性", "拡張性", "宣伝効果", "修理効率", "分析効率",
    "経験効率", "運転補助", "ブレーキ", "ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ", "凍結路", "開発費");
StringArray CarData::paramShortNames(15, "速度", "加速", "ｶｰﾌﾞ", "強度", "拡張", "宣伝", "修理", "分析", "経験",
    "運転", "ﾌﾞﾚｰｷ", "ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ", "凍結路", "開発費");
// One entry per parameter, in the order of the names above. 192 sets FLAG_DEVELOPED and
// FLAG_HALF_BONUS, and the 34 of the last one sets FLAG_PERCENT and FLAG_TENS.
NumArray<int> CarData::paramFlags(15, 192, 192, 192, 64, 16, 20, 20, 20, 20, 20, 20, 28, 28, 28, 34);
NumArray<int> CarData::upgradableParams(4, 0, 1, 2, 3);
NumArray<int> CarData::developWeeks(6, 2, 3, 4, 5, 6, 7);
NumArray<int> CarData::researchCaps(6, 30, 40, 50, 60, 70, 80);
const int CarData::driverOffsets[8][2] = {{-3, -6}, {-3, -6}, {-3, -6}, {0, -7}, {1, -6}, {1, -6}, {1, -6}, {0, -5}};

namespace {

const int WEEK_TICKS = 86400;
// The value at or above c counts half, and again above 2c.
int softCap(int v, int c)
{
    if (v > c) {
        v = (v - c) / 2 + c;
    }
    // Tests the value already halved, so it takes effect for a raw value above 3c. With c = 50,
    // 250 becomes 150 and then 125.
    if (v > 2 * c) {
        v = (v - 2 * c) / 2 + 2 * c;
    }
    return v;
}

} // namespace

CarData::CarData(int lineIndex, String* line)
{
    id = lineIndex;
    // Views into line, which is needed only until the constructor ends: text makes its own String
    // and the lists hold plain integers.
    Columns c(line);
    name = c.text(0);
    text = c.text(1);
    value2 = c.integer(2);
    image = c.integer(3);
    seatHeight = c.integer(4);
    rank = checkRank(c.integer(5));
    baseParams = c.list(6);
    maxUpgradeLevel = levelsOrDefault(c.integer(7));
    upgradeGains = c.list(8);
    maxExpLevel = levelsOrDefault(c.integer(9));
    levelGains = c.list(10);
    upgradeCostRange = c.list(11);
    expRange = c.list(12);
    text2 = c.text(13);
    flags = c.integer(14);
    params = baseParams;
}

void CarData::setState(int s)
{
    stepState(state, isNew, s);
}

void CarData::unlock()
{
    // Set before the notice is opened, so the body is already available when the notice is
    // created.
    setState(1);
    AppData::getInstance()->openFormAboveActive(subScreens().create(SubFormRequest::UNLOCK_NOTICE, {0, id}));
}

void CarData::reset()
{
    params = baseParams;
    upgradeLevels.assign(UPGRADABLE_COUNT, 0);
    expLevel = 0;
    expPoints = 0;
    builtCount = 0;
    bestMarks.assign(3, 0);
    lastUpgradeExtra = 0;
    resetState(state, isNew);
}

void CarData::save(OutputStream* out)
{
    // The number of values is not written; load takes it from baseParams, so params must keep that
    // size.
    for (int v : params) {
        writeInt(out, v);
    }
    for (int level : upgradeLevels) {
        writeByte(out, level);
    }
    writeByte(out, expLevel);
    writeInt(out, builtCount);
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
    saveblock::writeInt16(out, lastUpgradeExtra);
    for (int mark : bestMarks) {
        saveblock::writeInt16(out, mark);
    }
    writeInt(out, expPoints);
}

void CarData::load(InputStream* in)
{
    // As many values as the table gives the body.
    params.assign(baseParams.size(), 0);
    for (int& v : params) {
        v = saveblock::readInt32(in);
    }
    for (int& level : upgradeLevels) {
        level = saveblock::readInt8(in);
    }
    expLevel = saveblock::readInt8(in);
    builtCount = saveblock::readInt32(in);
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
    lastUpgradeExtra = saveblock::readInt16(in);
    for (int& mark : bestMarks) {
        mark = saveblock::readInt16(in);
    }
    // Saves of version 0 have no experience points, and reading them would take bytes that belong
    // to whatever follows.
    if (AppData::getInstance()->saveVersion() > 0) {
        expPoints = saveblock::readInt32(in);
    }
}

int CarData::getParam(int driveType, int index)
{
    int v = valueAt(params, index);
    const int f = valueAt(paramFlags.values, index);
    if (driveType != -1) {
        const int d = valueAt(AppData::getInstance()->drives.get(driveType)->modifiers, index);
        // A modifier of 0 means no change, also for a percentage, where it would otherwise wipe
        // out the value.
        if (d != 0) {
            if ((f & FLAG_PERCENT) != 0) {
                v = static_cast<int>(static_cast<long long>(v) * d / 100);
            } else if ((f & FLAG_HALF_BONUS) != 0) {
                // Here the modifier only switches the bonus on; its size does not matter. A speed
                // of 80 gains softCap(40, 15) = 27 and becomes 107. Parameter 3 has a higher cap,
                // so more of its half counts in full.
                const int c = index == 3 ? 50 : 15;
                v += softCap(v / 2, c);
            } else {
                v += d;
            }
        }
    }
    // Comes after the modifier, so the combined value is the one cut to tens: 647 becomes 640.
    if ((f & FLAG_TENS) != 0) {
        v = v / 10 * 10;
    }
    return v < 0 ? 0 : v;
}

int CarData::getUpgradeCost(int param)
{
    if (valueAt(upgradeLevels, param) >= maxUpgradeLevel) {
        return -1;
    }
    // Level 0 is the start of the curve and level maxUpgradeLevel - 1 its end, the last level from
    // which an upgrade is possible.
    return ease(valueAt(upgradeCostRange, 0), valueAt(upgradeCostRange, 1), maxUpgradeLevel - 1,
        valueAt(upgradeLevels, param));
}

int CarData::getUpgradeGain(int param, int level)
{
    const int total = valueAt(upgradeGains, param);
    // The difference of two points on one curve, so the gains of all levels add up to the whole
    // span of the curve and rounding loses nothing.
    return ease(0, total, maxUpgradeLevel, level) - ease(0, total, maxUpgradeLevel, level - 1);
}

int CarData::getUpgradeRate()
{
    const int denominator = maxUpgradeLevel * UPGRADABLE_COUNT;
    // A body without upgrade levels counts as complete, which also avoids a division by zero. With
    // a maximum of 5, levels 5, 3, 1 and 1 give 10 of 20, or 50.
    if (denominator < 1) {
        return 100;
    }
    long long sum = 0;
    for (int level : upgradeLevels) {
        sum += level;
    }
    return static_cast<int>(sum * 100 / denominator);
}

int CarData::getExpToNextLevel()
{
    if (expLevel >= maxExpLevel) {
        return -1;
    }
    return ease(valueAt(expRange, 0), valueAt(expRange, 1), maxExpLevel - 1, expLevel);
}

std::vector<int>& CarData::getLevelGains(int level)
{
    for (int i = 0; i < UPGRADABLE_COUNT; ++i) {
        const int total = valueAt(levelGains, i);
        // The same difference of curve points as in getUpgradeGain. The next call overwrites the
        // buffer, so a caller that needs two levels at once must copy.
        levelGainBuffer[static_cast<size_t>(i)] =
            ease(0, total, maxExpLevel, level) - ease(0, total, maxExpLevel, level - 1);
    }
    return levelGainBuffer;
}

int CarData::getResearchCap()
{
    return researchCaps.values.at(static_cast<size_t>(rank));
}

int CarData::capResearchData(int milliPoints)
{
    // Whole points first, then the cap: at rank 0, with cap 30, 50000 thousandths are 50 points
    // and count as 40.
    return softCap(milliPoints / 1000, getResearchCap());
}

int CarData::getRankValue()
{
    return AppData::getRankValue(rank);
}

int CarData::getDevelopWork()
{
    return 200 * getRankValue();
}

int CarData::getDevelopTime()
{
    return developWeeks.values.at(static_cast<size_t>(rank)) * WEEK_TICKS;
}

std::vector<int>& CarData::getDriverOffset(int direction)
{
    // Keeps the lowest three bits, so directions wrap around: 8 is read as 0 and -1 as 7.
    const int d = direction & 7;
    driverOffset[0] = driverOffsets[d][0];
    driverOffset[1] = driverOffsets[d][1] + seatHeight;
    return driverOffset;
}
