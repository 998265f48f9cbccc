/*
 * Parses one sponsor line, moves the record through its states and works out its pay in whole
 * tens. Unlocking sets the state, runs the sponsor's script and then opens the notice. Save and
 * load must name the fields in the same order, as the block holds bare values.
 */
#include "game/data/SponsorData.h"

#include "game/data/AppData.h"
#include "core/Easing.h"
#include "game/data/SaveBlock.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"

#include <string>

StringArray SponsorData::CATEGORY_NAMES(5, "食品業", "ｻｰﾋﾞｽ業", "金融業", "ｶｰ用品", "技術系");
NumArray<int> SponsorData::CATEGORY_CODES(5, 11, 12, 13, 14, 15);

SponsorData::SponsorData(int lineIndex, String* line)
{
    id = lineIndex;
    Columns c(line);
    id = c.integer(0);
    name = c.text(1);
    category = c.integer(2);
    pointsTarget = c.integer(3);
    basePayment = c.integer(4);
    levelPayment = c.integer(5);
    rewardValue = c.integer(6);
    subText = c.text(7);
    checkGroup = c.integer(8);
    unlockConditions = c.conditions(9);
    unlockScript = c.conditions(10);
    rewardConditions = c.conditions(11);
    rewardScript = c.conditions(12);
    otherRewardScript = c.conditions(13);
    text = c.text(14);
    flags = c.integer(15);
    // Checked before the code table is indexed with it, as the lookup below goes straight into the
    // values.
    if (category < 0 || category >= CATEGORY_CODES.length) {
        throw "the category " + std::to_string(category) + " is outside 0 to 4";
    }
    categoryCode = CATEGORY_CODES.values[static_cast<size_t>(category)];
    // The bonus is a share of this target.
    if (pointsTarget < 1) {
        throw "the points target " + std::to_string(pointsTarget) + " is below 1";
    }
}

bool SponsorData::checkCondition()
{
    return unlockWhenHeld(unlockConditions, [this] { unlock(); });
}

void SponsorData::setState(int s)
{
    stepState(state, isNew, s);
}

String SponsorData::scriptText() const
{
    return String(name.text + "\t" + subText.text);
}

void SponsorData::unlock()
{
    setState(1);
    AppData* app = AppData::getInstance();
    app->runScript(&unlockScript, scriptText(), nullptr, 0);
    app->openFormAboveActive(subScreens().create(SubFormRequest::UNLOCK_NOTICE, {3, id}));
}

void SponsorData::reset()
{
    resetState(state, isNew);
    coolDownWeeks = 0;
    monthsContracted = 0;
    periodPoints = 0;
    gauge = 0;
    level = 0;
    levelPoints = 0;
    rewardGiven = false;
    // The cap is 0 from construction until this or a load sets it.
    maxLevel = 3;
}

int SponsorData::getPayment()
{
    // Worked in long long so that the sum can't overflow before the cut to tens. A base of 1234
    // with 56 a level at level 2 makes 1346, paid as 1340.
    return static_cast<int>((static_cast<long long>(basePayment) + static_cast<long long>(levelPayment) * level) /
                            10 * 10);
}

int SponsorData::getBonus()
{
    // A sponsor without a target pays no bonus.
    if (pointsTarget <= 0) return 0;
    // Multiplied before dividing to keep the fraction: pay 1340 with 50 points of a target of 80
    // gives 837, paid as 830. Points above the target raise the bonus above the pay, as nothing
    // caps them here.
    const long long share = static_cast<long long>(getPayment()) * periodPoints / pointsTarget;
    return static_cast<int>(share / 10 * 10);
}

int SponsorData::getLevelUpThreshold() const
{
    return ease(2 * gauge, 3 * gauge, 15, level);
}

void SponsorData::save(OutputStream* out)
{
    saveblock::writeInt16(out, state);
    writeBoolean(out, isNew);
    writeInt(out, monthsContracted);
    writeInt(out, periodPoints);
    writeBoolean(out, rewardGiven);
    saveblock::writeInt16(out, coolDownWeeks);
    // The base payment comes from the table line but is saved too, so a loaded game takes the
    // saved amount over the table's.
    for (int v : {basePayment, gauge, level, maxLevel, levelPoints}) {
        writeInt(out, v);
    }
}

void SponsorData::load(InputStream* in)
{
    state = saveblock::readInt16(in);
    isNew = saveblock::readFlag(in);
    monthsContracted = saveblock::readInt32(in);
    periodPoints = saveblock::readInt32(in);
    rewardGiven = saveblock::readFlag(in);
    coolDownWeeks = saveblock::readInt16(in);
    for (int* v : {&basePayment, &gauge, &level, &maxLevel, &levelPoints}) {
        *v = saveblock::readInt32(in);
    }
}
