/*
 * Checks what a work group makes of its people: combined skill, forecasts and working speed,
 * joining and leaving, its name, the start and stop of a task, and its save block. Most tests
 * build people from rows with a chosen Tech value, put them into the first group and compare its
 * results with fixed numbers. A group refers to people by id and looks them up in the game's
 * tables, so the people must be loaded before they are added. Cars are saved as slot numbers and
 * turned back into pointers by a separate step after loading.
 */
#include "TeamFixture.h"

#include "core/ByteArrayOutputStream.h"

class WorkGroupsTest : public TeamFixture {
protected:
    // People with these Tech values: the first a driver when withDriver,
    // the others mechanics, each reset and in the given group.
    Group* groupOf(std::vector<int> techs, bool withDriver, int groupCount = 1)
    {
        std::vector<std::string> rows;
        // Tech is the ninth skill, index 8, and the last one, index 12, is 30 for everyone so that
        // a test can tell the two apart. Flag 4 makes a driver and 8 a mechanic.
        for (size_t i = 0; i < techs.size(); ++i) {
            rows.push_back(PersonRow{.skills = "0,0,0,0,0,0,0,0," + std::to_string(techs[i]) + ",0,0,0,30",
                .flags = i == 0 && withDriver ? 4 : 8}
                               .line());
        }
        load("charas.txt", rows);
        Group* group = addGroups(groupCount);
        for (Character* p : g().characters.data) {
            if (p != nullptr) {
                // The reset has to come before addMember, which sets the team and the contract on
                // the person.
                p->reset();
                group->addMember(p);
            }
        }
        return group;
    }

    Character* person(int id) { return g().characters.get(id); }
};

TEST_F(WorkGroupsTest, TheBestSkillCountsFullyAndTheOthersLess)
{
    EXPECT_EQ(groupOf({}, false)->getSkill(8), 0);
    // Skills are ranked from the highest, whoever holds them. The first counts in full and the
    // ones after it by 2/3, 2/4 and 2/5, rounded down: 80 + 60 * 2 / 3 + 40 * 2 / 4 = 140.
    EXPECT_EQ(groupOf({80, 40, 60}, true)->getSkill(8), 140);
    EXPECT_EQ(groupOf({100, 100, 100, 100}, false)->getSkill(8), 100 + 66 + 50 + 40);

    // The driver's aura adds to Tech for task kinds 1 and 3.
    Group* group = groupOf({100}, true);
    Character* driver = person(0);
    // Level 0 is a real aura; having none is -1. Held at this level it adds 160 for task kind 1
    // and 70 for kind 3, and nothing to skill 12 or without a task kind.
    driver->aura = 0;
    const struct {
        int attr, taskKind, expected;
    } held[] = {{8, 1, 260}, {8, 3, 170}, {8, 2, 100}, {8, -1, 100}, {12, 1, 30}};
    for (const auto& c : held) {
        EXPECT_EQ(group->getSkill(c.attr, c.taskKind), c.expected) << c.attr << " " << c.taskKind;
    }
    // Once used, the aura belongs to one task kind. At level 1 it adds 80 for kind 3, and kind 1
    // falls back to the plain 100.
    driver->useAura(3);
    driver->activeAuraLevel = 1;
    EXPECT_EQ(group->getSkill(8, 3), 180);
    EXPECT_EQ(group->getSkill(8, 1), 100);
}

TEST_F(WorkGroupsTest, ForecastBands)
{
    // An expected forecast is the lower and upper percentage and then the level that
    // getForecastLevel returns and getForecastText puts into words.
    const struct {
        std::vector<int> techs;
        bool withDriver;
        int rank;
        std::vector<int> expected;
    } cases[] = {
        {{}, false, 0, {95, 105, 3}},
        {{50}, false, 0, {110, 130, 5}},
        {{75}, false, 0, {125, 140, 5}},
        {{120}, true, 1, {119, 136, 5}},
        {{520}, false, 0, {140, 150, 5}},
        {{0}, false, 5, {20, 22, 0}},
        {{-10}, false, 0, {70, 100, 2}},  // below the first threshold
    };
    for (const auto& c : cases) {
        Group* group = groupOf(c.techs, c.withDriver);
        EXPECT_EQ(group->forecast(c.rank, false), c.expected) << c.techs.size() << " " << c.rank;
        // The result is also kept in the group, so every call of forecast overwrites the one
        // before.
        EXPECT_EQ(group->forecastResult, c.expected);
    }
    Group* group = groupOf({120}, true);
    EXPECT_EQ(group->getForecastLevel(1, false), 5);
    EXPECT_EQ(group->getForecastText(1, false).text, "限界まで性能を引き出せそうです");

    // A held aura counts unless only the aura in use may.
    person(0)->skills[8] = 100;
    person(0)->aura = 0;
    // The same Tech of 100 gives two answers: the aura is held but not in use, so it lifts the
    // first forecast to level 5 and is left out of the second.
    EXPECT_EQ(group->forecast(2, false), (std::vector<int>{113, 132, 5}));
    EXPECT_EQ(group->forecast(2, true), (std::vector<int>{95, 105, 3}));
    EXPECT_EQ(group->getForecastText(2, true).text, "設計通りの性能で作れそうです");
}

TEST_F(WorkGroupsTest, SpeedsAndWeeksOfWork)
{
    load("carBodies.txt", {CarBodyRow{.rank = 0}.line(), CarBodyRow{.rank = 5}.line()});
    load("parts.txt", {PartRow{.rank = 1}.line()});
    load("items.txt", {ItemRow{.rank = 0}.line()});
    CarData* low = g().carBodies.get(0);
    CarData* high = g().carBodies.get(1);
    PartsData* part = g().parts.get(0);
    ItemData* item = g().items.get(0);
    // Each kind of work has its own limits. The rank 5 body never goes below 20, so Tech 10, which
    // gives 10 / 2 + 10 = 15 elsewhere, gives 20 there. At Tech 500 the speeds stop at 20, 250, 50
    // and 40.
    const struct {
        int tech, lowSpeed, highSpeed, partSpeed, itemSpeed;
    } cases[] = {
        {10, 15, 20, 15, 15},   // below 20: half of it plus 10
        {0, 10, 20, 10, 10},
        {30, 20, 30, 30, 30},
        {500, 20, 250, 50, 40},
    };
    for (const auto& c : cases) {
        Group* group = groupOf({c.tech}, false);
        EXPECT_EQ(group->getDevelopSpeed(low), c.lowSpeed) << c.tech;
        EXPECT_EQ(group->getDevelopSpeed(high), c.highSpeed) << c.tech;
        EXPECT_EQ(group->getDevelopSpeed(part), c.partSpeed) << c.tech;
        EXPECT_EQ(group->getResearchSpeed(item, false), c.itemSpeed) << c.tech;
    }
    Group* group = groupOf({30}, false);
    // The time needed is divided by 86400 and rounded up: exactly 86400 is 1 and not 2, while
    // 720000 / 86400 = 8.3 becomes 9.
    EXPECT_EQ(group->getDevelopDays(low), 1);   // 4000 * 432 / 20 = 86400
    EXPECT_EQ(group->getDevelopDays(high), 9);  // 50000 * 432 / 30 = 720000
    EXPECT_EQ(group->getDevelopDays(part), 2);  // 10000 * 432 / 30 = 144000
    EXPECT_EQ(group->getResearchDays(item), 2); // 8000 * 432 / 30 = 115200
}

TEST_F(WorkGroupsTest, MembersJoinAndLeave)
{
    Group* group = groupOf({}, false, 2);
    Group* second = g().groups.get(1);
    load("charas.txt", {PersonRow{.baseFee = 200, .flags = 4}.line(), PersonRow{.baseFee = 300, .flags = 8}.line(),
                           PersonRow{.baseFee = 300, .flags = 8}.line(), PersonRow{.flags = 0}.line(),
                           PersonRow{.flags = 4}.line()});
    // Stamina and aura get values that joining has to change, so the checks below cannot pass on
    // what was there before.
    for (Character* p : g().characters.data) {
        p->reset();
        p->stamina = 1;
        p->aura = 2;
    }
    for (int id : {0, 1, 2, 3}) {
        group->addMember(person(id));
    }
    second->addMember(person(4));
    EXPECT_EQ(group->driverId, 0);
    // The driver is counted here but kept apart in driverId; the members list holds the two
    // mechanics only.
    EXPECT_EQ(group->getMemberCount(), 3);
    EXPECT_EQ(person(0)->team, 0);
    EXPECT_EQ(person(0)->contractMonths, 12);
    EXPECT_EQ(person(0)->aura, -1);
    EXPECT_EQ(person(0)->stamina, 80);
    EXPECT_EQ(person(1)->team, 0);
    // On joining, a driver gets twelve months at once but a mechanic gets none. A mechanic's
    // contract starts when he is added a second time, as happens below.
    EXPECT_EQ(person(1)->contractMonths, 0);
    EXPECT_EQ(person(3)->team, -1);  // neither driver nor mechanic
    // Stamina is restored even for someone the group does not take, so that step does not depend
    // on the role.
    EXPECT_EQ(person(3)->stamina, 80);
    EXPECT_EQ(person(1)->findGroupIndex(), 0);
    EXPECT_EQ(person(4)->findGroupIndex(), 1);
    EXPECT_EQ(person(3)->findGroupIndex(), -1);

    // Someone already in the team only gets a new contract.
    person(1)->stamina = 5;
    group->addMember(person(1));
    EXPECT_EQ(person(1)->contractMonths, 12);
    // Being added again does not restore stamina, and the list does not grow a second entry for
    // the same person.
    EXPECT_EQ(person(1)->stamina, 5);
    EXPECT_EQ(group->members.size(), 2);

    // The driver leads although his fee of 200 is lower than the mechanics' 300.
    EXPECT_EQ(group->getLeaderId(), 0);
    EXPECT_EQ(group->getTotalFee(), 600);
    EXPECT_EQ(g().sumGroupMemberSalaries(), 600);

    // Removing someone who is in another group fails and changes nothing: person 4 stays in the
    // team and keeps driving for the second group.
    EXPECT_FALSE(group->removeMember(person(4)));
    EXPECT_EQ(person(4)->team, 0);
    EXPECT_EQ(second->driverId, 4);

    person(0)->raceCounters = {1, 2, 3, 4};
    EXPECT_TRUE(group->removeMember(person(0)));
    EXPECT_EQ(group->driverId, -1);
    EXPECT_EQ(person(0)->team, -1);
    EXPECT_EQ(person(0)->contractMonths, 0);
    EXPECT_EQ(person(0)->marketWeeks, -1);
    EXPECT_EQ(person(0)->hireCooldown, 24);
    // Leaving clears only the first two race counters; the last two stay with the person.
    EXPECT_EQ(person(0)->raceCounters, (std::vector<int>{0, 0, 3, 4}));
    // Without a driver the best-paid mechanic leads, the first of equals.
    EXPECT_EQ(group->getLeaderId(), 1);

    EXPECT_TRUE(group->removeMember(person(1)));
    EXPECT_EQ(group->members.size(), 1);
    EXPECT_EQ(person(1)->hireCooldown, 24);
    person(2)->fee = 0;
    // A fee of 0 is not enough to lead, so a group with one unpaid mechanic has no leader, which
    // is -1.
    EXPECT_EQ(group->getLeaderId(), -1);
    EXPECT_FALSE(group->removeMember(person(3)));
}

TEST_F(WorkGroupsTest, NamesWithTheOrdinal)
{
    hooks.localized["ｸﾞﾙｰﾌﾟ"] = "Group";
    Group* first = groupOf({}, false);
    // With a single group the ordinal is left out, even though getName is asked for it by default.
    EXPECT_EQ(first->getName().text, "Group");
    addGroups(2);
    EXPECT_EQ(g().groups.get(1)->getName().text, "2nd Group");
    EXPECT_EQ(g().groups.get(0)->getName(false).text, "Group");
    hooks.japanese = true;
    hooks.localized.clear();
    // In Japanese the ordinal is joined to the word without a space, and with no translation set
    // the key itself is the word.
    EXPECT_EQ(g().groups.get(0)->getName().text, "1stｸﾞﾙｰﾌﾟ");
}

TEST_F(WorkGroupsTest, StartingATaskUsesTheDriversAura)
{
    Group* group = groupOf({100, 50}, true);
    // Only person 0 has a figure at first. The one found for person 1 further down must therefore
    // have been made by startTask.
    Human* figure = new Human(0, 0);
    g().humans.addElement(figure);
    g().designPack = roomDesign({{100, 50}});
    person(0)->aura = 2;
    // Old progress must not carry over into the new task, so it starts from a value other than 0.
    group->progress = 9;
    group->startTask(Group::DEVELOP_CAR, 4000);
    EXPECT_EQ(group->task, 1);
    EXPECT_EQ(group->work, 4000);
    EXPECT_EQ(group->progress, 0);
    EXPECT_EQ(group->taskStage, -1);
    EXPECT_EQ(group->phaseFlags, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(group->isBusy());
    EXPECT_EQ(person(0)->activeAuraKind, 3);
    EXPECT_EQ(person(0)->activeAuraLevel, 2);
    // The aura moves from held to active: its level goes to activeAuraLevel and the held value
    // becomes -1, so it cannot be used twice.
    EXPECT_EQ(person(0)->aura, -1);
    EXPECT_EQ(figure->markKind, 21);
    EXPECT_EQ(figure->markFrames, 20);
    EXPECT_EQ(figure->markValue, 5);
    ASSERT_NE(g().findPersonFigure(1), nullptr) << "the group is laid out for its task";
    EXPECT_EQ(g().findPersonFigure(1)->motion, 2);

    const struct {
        int task, auraKind;
    } kinds[] = {{Group::SET_UP_PARTS, 3}, {Group::RESEARCH, 1}, {Group::DESIGN_BODY, 2}, {Group::DEVELOP_PART, 2},
        {Group::REPAIR, -1}};
    for (const auto& c : kinds) {
        person(0)->aura = 1;
        // Cleared each time, because REPAIR uses no aura and would otherwise show the kind left by
        // the task before it.
        person(0)->activeAuraKind = -1;
        group->taskStage = 7;
        group->startTask(c.task, 0);
        EXPECT_EQ(person(0)->activeAuraKind, c.auraKind) << c.task;
        EXPECT_EQ(group->taskStage, -1);
    }
    EXPECT_FALSE(group->isBusy());

    group->schedule.addElement(new NumArray<int>(4, 1, 2, 3, 4));
    group->idleCounter = 5;
    group->stopTask();
    EXPECT_EQ(group->task, 0);
    EXPECT_EQ(group->idleCounter, 0);
    EXPECT_EQ(group->schedule.size(), 0);
}

TEST_F(WorkGroupsTest, SaveBlockRoundTripsAndFindsItsCarsAgain)
{
    load("carBodies.txt", {CarBodyRow{}.line()});
    Group* group = groupOf({10, 20, 30}, true);
    g().cars = Ary<Car>(3);
    // Slot 1 stays empty and the car in slot 2 has the number 2 while slot 0 has number 1, so a
    // save that mixed up slots and car numbers would be noticed.
    g().cars.set(0, new Car(1, 0, 0));
    g().cars.set(2, new Car(2, 0, 0));
    group->setCar(g().cars.get(2));
    EXPECT_EQ(group->showPercent, 0);
    group->repairCar = g().cars.get(0);
    group->task = 3;
    group->taskStage = -1;
    group->partIndex = 4;
    group->bodyIndex = 5;
    group->driveType = 6;
    group->work = 7000;
    group->progress = 650;
    group->stepCounter = 99;
    group->itemIndex = 8;
    group->idleCounter = 3;
    group->bonusPoints = 12;
    group->schedule.addElement(new NumArray<int>(4, -300, 14, -2, 1));
    group->schedule.addElement(new NumArray<int>(4, 20, 0, 5, 0));
    group->phaseFlags = {1, 1, 0, 0, 1, 0, 1};
    const std::vector<char> bytes = blockOf(*group);
    // The eleven ints are the fields set above from task to bonusPoints. Four schedule values take
    // five bytes, which leaves two bytes for one of them, as -300 needs, and one for each of the
    // others.
    EXPECT_EQ(bytes.size(), 4 + 1 + 2 * 4 + 4 + 4 + 11 * 4 + 4 + 2 * 5 + 7 * 4u);

    Group loaded(1);
    // No bytes may be left over: load has to read exactly what save wrote, or whatever follows the
    // block in a save would be read from the wrong place.
    EXPECT_EQ(loadBlock(loaded, bytes), 0);
    EXPECT_EQ(loaded.driverId, 0);
    ASSERT_EQ(loaded.members.size(), 2);
    EXPECT_EQ(loaded.members.elementAt(1)->value, 2);
    EXPECT_EQ(loaded.carSlot, 2);
    EXPECT_EQ(loaded.repairCarSlot, 0);
    EXPECT_EQ(loaded.task, 3);
    EXPECT_EQ(loaded.taskStage, -1);
    EXPECT_EQ(loaded.partIndex, 4);
    EXPECT_EQ(loaded.bodyIndex, 5);
    EXPECT_EQ(loaded.driveType, 6);
    EXPECT_EQ(loaded.work, 7000);
    EXPECT_EQ(loaded.progress, 650);
    EXPECT_EQ(loaded.stepCounter, 99);
    EXPECT_EQ(loaded.itemIndex, 8);
    EXPECT_EQ(loaded.idleCounter, 3);
    EXPECT_EQ(loaded.bonusPoints, 12);
    ASSERT_EQ(loaded.schedule.size(), 2);
    EXPECT_EQ(loaded.schedule.elementAt(0)->values, (std::vector<int>{-300, 14, -2, 1}));
    EXPECT_EQ(loaded.phaseFlags, group->phaseFlags);
    // The index is not part of the block. It stays the 1 given to the constructor although group 0
    // was saved.
    EXPECT_EQ(loaded.index, 1);
    EXPECT_EQ(loaded.car, nullptr);
    // Loading gives slot numbers only and leaves the pointers null. They can be resolved once the
    // cars themselves are back in the game's list.
    loaded.resolveCars();
    EXPECT_EQ(loaded.car, g().cars.get(2));
    EXPECT_EQ(loaded.repairCar, g().cars.get(0));

    // An empty group: no members, no entries, no cars.
    Group fresh(0);
    EXPECT_EQ(fresh.driverId, -1);
    EXPECT_EQ(fresh.itemIndex, -1);
    EXPECT_EQ(fresh.showPercent, 100);
    const std::vector<char> empty = blockOf(fresh);
    // The empty block is loaded into the group that was just filled, so load must replace members
    // and schedule and not add to them, and resolveCars must clear the two old pointers.
    EXPECT_EQ(loadBlock(loaded, empty), 0);
    EXPECT_EQ(loaded.members.size(), 0);
    EXPECT_EQ(loaded.schedule.size(), 0);
    loaded.resolveCars();
    EXPECT_EQ(loaded.car, nullptr);
    EXPECT_EQ(loaded.repairCar, nullptr);
}
