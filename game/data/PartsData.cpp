/*
 * Turns a parts table line and the part's current levels into parameter values, costs and saved
 * progress. addParams does the main calculation: a row's base value, plus its gains from both
 * levels, plus the upgrade bonus if asked for. The getParams overloads lead to one that clears a
 * buffer and then calls it; two of them use a static buffer shared by all parts. upgradeBonus
 * needs one row per upgrade level, so the constructor, reset and load rebuild it through
 * clearBonus once maxUpgradeLevel is known.
 */
#include "game/data/PartsData.h"

#include "game/data/AppData.h"
#include "core/Easing.h"
#include "game/data/PartsTypeData.h"
#include "game/data/SaveBlock.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"

#include <algorithm>

StringArray PartsData::PARAM_NAMES(15, "速度", "加速", "ｶｰﾌﾞ", "耐久性", "宣伝効果", "修理効率", "分析効率", "経験値",
    "運転補助", "ブレーキ", "ターボ", "Sﾁｬｰｼﾞｬｰ", "ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ", "凍結路");
// Row 4 is {5, 1, 0}, so part parameter 4 adds to car parameter 5; parameters 10 and 11 add to
// none.
const int PartsData::CAR_PARAM_MAP[PARAM_COUNT][3] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {5, 1, 0},
    {6, 1, 0}, {7, 1, 0}, {8, 1, 0}, {9, 1, 0}, {10, 1, 1}, {-1, 1, 1}, {-1, 1, 1}, {11, 1, 0}, {12, 1, 0},
    {13, 1, 0}};
// A second call of a returning getParams, even on another part, overwrites the first result, so
// copy it if both are needed.
std::vector<int> PartsData::paramVector(PARAM_COUNT, 0);

namespace {

// The first "<po=" tag loses the first "m" or "b" inside it: "<po=m12>"
// becomes "<po=12>". Indexes count characters.
String rewritePositionTag(const String& text)
{
    const int p = text.indexOf("<po=");
    if (p < 0) {
        return text;
    }
    const int q = text.indexOf(">", p);
    if (q < 0) {
        return text;
    }
    for (int i = p; i <= q; ++i) {
        const std::string c = text.charAt(i);
        if (c == "m" || c == "b") {
            // Only one letter is dropped before returning, so "<po=mb3>" becomes "<po=b3>".
            std::string rebuilt = text.substring(0, i);
            rebuilt += text.substring(i + 1);
            return String(rebuilt);
        }
    }
    return text;
}

} // namespace

PartsData::PartsData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    name = c.text(0);
    typeId = c.integer(1);
    rank = checkRank(c.integer(2));
    paramRows = c.groups(3);
    maxUpgradeLevel = levelsOrDefault(c.integer(4));
    upgradeCostRange = c.list(5);
    maxExpLevel = levelsOrDefault(c.integer(6));
    expRange = c.list(7);
    price = c.integer(8);
    images = c.groups(9);
    text = rewritePositionTag(c.text(10));
    flags = c.integer(11);
    clearBonus();
}

void PartsData::clearBonus()
{
    // A negative maximum is raised to 0 first, because the cast would turn it into a huge row
    // count.
    upgradeBonus.assign(static_cast<size_t>(std::max(maxUpgradeLevel, 0)), std::vector<int>(PARAM_COUNT, 0));
}

void PartsData::setState(int s)
{
    stepState(state, isNew, s);
}

void PartsData::reset()
{
    upgradeLevel = 0;
    expLevel = 0;
    expPoints = 0;
    bestFitPercent = 0;
    isNew = false;
    clearBonus();
    setState(0);
    // Parts owned from the start carry no new marker.
    if (hasFlag(1)) {
        setState(STATE_OWNED);
    }
}

void PartsData::obtain()
{
    setState(STATE_OWNED);
    AppData::getInstance()->openFormAboveActive(subScreens().create(SubFormRequest::UNLOCK_NOTICE, {2, id}));
}

int PartsData::getUpgradeRate()
{
    // Also keeps the division below from dividing by 0. Whole-number division cuts the fraction:
    // level 1 of 3 gives 33.
    if (maxUpgradeLevel < 1) {
        return 100;
    }
    return upgradeLevel * 100 / maxUpgradeLevel;
}

bool PartsData::isTypeFlag2()
{
    return getPartsType()->hasFlag(2);
}

int PartsData::getRankValue()
{
    return AppData::getRankValue(rank);
}

int PartsData::getDevelopWork()
{
    return getRankValue() * 200;
}

int PartsData::getExpToNextLevel()
{
    if (expLevel >= maxExpLevel) {
        return -1;
    }
    // The last level that still has a next one is maxExpLevel - 1, so the range ends there: with 5
    // levels, 0 to 4 is passed against 4.
    return ease(valueAt(expRange, 0), valueAt(expRange, 1), maxExpLevel - 1, expLevel);
}

int PartsData::getUpgradeCost()
{
    if (upgradeLevel >= maxUpgradeLevel) {
        return -1;
    }
    return ease(valueAt(upgradeCostRange, 0), valueAt(upgradeCostRange, 1), maxUpgradeLevel - 1, upgradeLevel);
}

void PartsData::addParams(bool withBonus, int atExpLevel, int atUpgradeLevel, std::vector<int>& out)
{
    for (size_t r = 0; r < paramRows.size(); ++r) {
        const std::vector<int>& row = paramRows[r];
        const int p = valueAt(row, 0);
        // A row naming no parameter of the list has nowhere to go.
        if (row.empty() || p < 0 || p >= static_cast<int>(out.size())) {
            continue;
        }
        // Gains count from level 0 to the maximum itself, so the full maximum is passed here, not
        // one less as for the costs.
        int v = ease(0, valueAt(row, 2), maxUpgradeLevel, atUpgradeLevel) +
                ease(0, valueAt(row, 3), maxExpLevel, atExpLevel);
        if (withBonus) {
            // Level 2 adds bonus rows 0 and 1. The limit keeps a level above the row count from
            // reading past the end.
            const int steps = std::min(atUpgradeLevel, static_cast<int>(upgradeBonus.size()));
            for (int i = 0; i < steps; ++i) {
                // The bonus column is the row's index r, not the parameter number p, so reordering
                // paramRows would move earned bonuses to other parameters.
                v += valueAt(upgradeBonus[static_cast<size_t>(i)], static_cast<int>(r));
            }
        }
        out[static_cast<size_t>(p)] = valueAt(row, 1) + v;
    }
}

std::vector<int>* PartsData::getParams(bool withBonus, int atExpLevel, int atUpgradeLevel)
{
    getParams(withBonus, atExpLevel, atUpgradeLevel, paramVector);
    return &paramVector;
}

std::vector<int>* PartsData::getParams(bool withBonus)
{
    return getParams(withBonus, expLevel, upgradeLevel);
}

void PartsData::getParams(bool withBonus, int atExpLevel, int atUpgradeLevel, std::vector<int>& out)
{
    // The caller sets the size of out; addParams skips parameters that do not fit in it.
    std::fill(out.begin(), out.end(), 0);
    addParams(withBonus, atExpLevel, atUpgradeLevel, out);
}

void PartsData::getParams(bool withBonus, std::vector<int>& out)
{
    getParams(withBonus, expLevel, upgradeLevel, out);
}

PartsTypeData* PartsData::getPartsType()
{
    return AppData::getInstance()->partsTypes.get(typeId);
}

int PartsData::getIcon()
{
    return getPartsType()->icon;
}

int PartsData::getImage() const
{
    if (images.empty() || images[0].empty()) {
        return -1;
    }
    return images[0][0];
}

bool PartsData::isRoadSurfaceName(const String& name)
{
    // Numbers 12 to 14 are the road surfaces, so these names must keep their places in
    // PARAM_NAMES.
    for (int i = 12; i <= 14; ++i) {
        if (name.text == PARAM_NAMES.slots[static_cast<size_t>(i)]->text) {
            return true;
        }
    }
    return false;
}

void PartsData::save(OutputStream* out)
{
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
    writeByte(out, expLevel);
    writeByte(out, upgradeLevel);
    saveblock::writeInt16(out, bestFitPercent);
    // No row count is written: load relies on maxUpgradeLevel. 5 levels mean 5 x 15 x 2 = 150
    // bytes, and a changed maximum would misplace every read after them.
    for (const std::vector<int>& row : upgradeBonus) {
        for (int v : row) {
            saveblock::writeInt16(out, v);
        }
    }
    writeInt(out, expPoints);
}

void PartsData::load(InputStream* in)
{
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
    expLevel = saveblock::readInt8(in);
    upgradeLevel = saveblock::readInt8(in);
    bestFitPercent = saveblock::readInt16(in);
    // As many rows as the table gives the part.
    clearBonus();
    for (std::vector<int>& row : upgradeBonus) {
        for (int& v : row) {
            v = saveblock::readInt16(in);
        }
    }
    // With save version 0 nothing is read, so expPoints keeps its value from before the load.
    if (AppData::getInstance()->saveVersion() > 0) {
        expPoints = saveblock::readInt32(in);
    }
}
