/*
 * Checks how a group's work is planned ahead and how its members earn bonuses. A planning test
 * loads the body table, has carAt() build a car and start a task, adds a person and calls a
 * planning method; plan() and totals() then read the schedule back. An entry holds the work point,
 * the target (a car parameter or a part slot), the amount and a marker. The bonus tests feed
 * scripted draws into the roll and look at the points left, the skills, the figure's mark and the
 * money.
 */
#include "ScriptFixture.h"

#include <map>

// A group of one person with Tech 100 (forecast level 5 for rank 0: points
// every 20 units) working on a car of body 0.
class WorkSchedulesTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Both people have the same Tech, so either gives the same forecast level. They differ in
        // name and flags: 4 makes Ace a driver and 8 makes Cog a mechanic.
        load("charas.txt", {PersonRow{.name = "Ace", .skills = tech(100), .flags = 4}.line(),
                               PersonRow{.name = "Cog", .skills = tech(100), .flags = 8}.line()});
        for (Character* p : g().characters.data) {
            p->reset();
        }
        load("partsType.txt", {PartTypeRow{}.line()});
        load("parts.txt", fullRows("parts.txt", 3));
        group = addGroups();
    }

    // The value goes in ninth of the thirteen numbers and the rest is fixed, so people built with
    // it differ in Tech alone.
    static std::string tech(int value) { return "50,0,50,0,50,0,50,0," + std::to_string(value) + ",0,50,0,80"; }

    // The first three numbers of params are the goals a development plans towards. A new car
    // starts at a fifth of them: 20 for a goal of 100, 400 for a goal of 2000. Call this before
    // carAt(), which builds the car on that body.
    void bodies(const std::string& params) { load("carBodies.txt", {CarBodyRow{.params = params}.line()}); }

    // A car of body 0 given to the group for task with work.
    Car* carAt(int task, int work)
    {
        load("drives.txt", {DriveRow{}.line()});
        Car* car = new Car(0, 0, 0);
        g().cars = Ary<Car>(1);
        g().cars.set(0, car);
        // The group needs its car and its task before planning, as the plan is made from the car's
        // present values and the amount of work.
        group->setCar(car);
        group->startTask(task, work);
        return car;
    }

    // Copies the values out, so a list taken here keeps its contents when the test plans again.
    std::vector<std::vector<int>> plan()
    {
        std::vector<std::vector<int>> entries;
        for (int i = 0; i < group->schedule.size(); ++i) {
            entries.push_back(group->schedule.elementAt(i)->values);
        }
        return entries;
    }

    // The planned amounts by target.
    std::map<int, int> totals()
    {
        // Amounts for one target are added up because a large one is spread over several entries.
        // A target without entries has no key, so count() tells "nothing planned" from a sum.
        std::map<int, int> sums;
        for (const std::vector<int>& e : plan()) {
            sums[e[1]] += e[2];
        }
        return sums;
    }

    // The amounts must fit a signed byte to survive the group's save.
    void expectBytes()
    {
        for (const std::vector<int>& e : plan()) {
            EXPECT_GE(e[2], -128);
            EXPECT_LE(e[2], 127);
        }
    }

    Group* group = nullptr;
};

TEST_F(WorkSchedulesTest, ADevelopmentDealsEachGoalOverItsPoints)
{
    bodies("100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990");
    Car* car = carAt(Group::DEVELOP_CAR, 200);
    group->addMember(g().characters.get(1));
    group->planDevelopment();
    std::vector<int> points;
    for (const std::vector<int>& e : plan()) {
        points.push_back(e[0]);
    }
    // Points start at 40, go up by 20 and stay below the work: 200 units end at 180, 60 units
    // leave just the point 40, and 40 units leave none. With one entry a point, the three
    // parameters share eight entries.
    EXPECT_EQ(points, (std::vector<int>{40, 60, 80, 100, 120, 140, 160, 180}));
    // Each parameter starts at a fifth of its goal; the plan brings it to the
    // goal and the softened deviation of the band 140..150 %.
    const std::map<int, int> sums = totals();
    ASSERT_EQ(sums.size(), 3u);
    for (int param = 0; param < 3; ++param) {
        // Planning fills the schedule and leaves the car alone, so the parameter still has its
        // starting value.
        EXPECT_EQ(car->params[static_cast<size_t>(param)], 20);
        // The goal of 100 less the starting 20 leaves 80. The 40 to 50 points above the goal are
        // softened to 32 to 37, which makes a sum of 112 to 117.
        EXPECT_GE(sums.at(param), 80 + 32) << param;
        EXPECT_LE(sums.at(param), 80 + 37) << param;
    }
}

TEST_F(WorkSchedulesTest, TheDevelopmentAuraPutsAShareFirst)
{
    bodies("100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990");
    carAt(Group::DEVELOP_CAR, 400);
    group->addMember(g().characters.get(0));
    g().characters.get(0)->activeAuraKind = 3;
    int withShares = 0;
    // Whether a share appears depends on the draws, so twenty fixed seeds are tried, which keeps
    // the result repeatable.
    for (int seed = 1; seed <= 20; ++seed) {
        AppData::seedRandom(seed);
        group->car->params.assign(15, 0);
        group->planDevelopment();
        const std::vector<std::vector<int>> entries = plan();
        bool share = false;
        for (const std::vector<int>& e : entries) {
            share = share || e[3] == 1;
        }
        if (share) {
            ++withShares;
            EXPECT_EQ(entries[0][3], 1) << seed;
        }
    }
    // Without this the test would pass if no seed gave a share, because the check of the order
    // above would never run.
    EXPECT_GT(withShares, 0);
}

TEST_F(WorkSchedulesTest, LargeAmountsAreSplitOverEntriesOfOneByte)
{
    bodies("2000,2000,2000,20,2,0,100,0,0,0,0,0,0,0,3990");
    carAt(Group::DEVELOP_CAR, 60);
    group->addMember(g().characters.get(1));
    group->planDevelopment();
    // One point: the parameter dealt first takes all of its goal there, the
    // others none.
    const std::vector<std::vector<int>> entries = plan();
    // At least 1831 has to be dealt in amounts of 127 or less, which takes 15 entries or more.
    ASSERT_GT(entries.size(), 10u);
    for (const std::vector<int>& e : entries) {
        EXPECT_EQ(e[0], 40);
        EXPECT_EQ(e[1], entries[0][1]);
    }
    expectBytes();
    const int total = totals().at(entries[0][1]);
    // The start of 400 leaves 1600 to the goal of 2000. Softening bites harder on large numbers:
    // 800 to 1000 above the goal shrink to 231 to 280.
    EXPECT_GE(total, 1600 + 231);
    EXPECT_LE(total, 1600 + 280);

    // The entries survive the group's save.
    const std::vector<char> bytes = blockOf(*group);
    Group copy(0);
    EXPECT_EQ(loadBlock(copy, bytes), 0);
    int loaded = 0;
    for (int i = 0; i < copy.schedule.size(); ++i) {
        loaded += copy.schedule.elementAt(i)->values[2];
    }
    // An amount cut down to fit its byte would change this sum.
    EXPECT_EQ(loaded, total);
}

TEST_F(WorkSchedulesTest, ParametersAboveTheirGoalsGetNothingAndStopNothing)
{
    bodies("100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990");
    Car* car = carAt(Group::DEVELOP_CAR, 200);
    // Far above its goal of 100, the parameter must not get a negative amount; it has no entry at
    // all, and the other two are still planned.
    car->params[0] = 500;
    group->addMember(g().characters.get(1));
    group->planDevelopment();
    expectBytes();
    const std::map<int, int> sums = totals();
    EXPECT_EQ(sums.count(0), 0u);
    for (int param : {1, 2}) {
        EXPECT_GT(sums.at(param), 0);
        EXPECT_LE(sums.at(param), 80 + 37);
    }

    // Every goal met: the points are fillers of 1.
    car->params.assign(15, 500);
    // Planning again replaces the old schedule; entries left from the first plan would fail the
    // checks for amount 1 and marker -1.
    group->planDevelopment();
    ASSERT_FALSE(plan().empty());
    for (const std::vector<int>& e : plan()) {
        EXPECT_EQ(e[2], 1);
        EXPECT_EQ(e[3], -1);
    }
}

TEST_F(WorkSchedulesTest, WorkWithoutPointsPlansNothing)
{
    bodies("100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990");
    carAt(Group::DEVELOP_CAR, 40);
    group->addMember(g().characters.get(1));
    group->planDevelopment();
    EXPECT_TRUE(plan().empty());
    // Nor does a group without people.
    Group empty(1);
    // This group has a car and 400 units of work, enough for points, so the missing people are the
    // one reason for its empty plan.
    empty.setCar(group->car);
    empty.startTask(Group::DEVELOP_CAR, 400);
    empty.planDevelopment();
    EXPECT_EQ(empty.schedule.size(), 0);
}

TEST_F(WorkSchedulesTest, ASetUpSharesTheWorkBetweenTheSlotsThatNeedIt)
{
    bodies("100,100,100,20,2,0,100,0,0,0,0,0,0,0,3990");
    // In a row of parts the first number is the part (-1 for none), the fourth the gain reached so
    // far and the fifth is 1 once the set-up is done.
    Car* car = carAt(Group::SET_UP_PARTS, 900);
    // Slot 1 is set up already, slot 3 is empty.
    car->parts = {{0, 0, 0, 10, 0}, {1, 0, 0, 50, 1}, {1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
    group->addMember(g().characters.get(1));
    group->planPartSetup();
    expectBytes();
    std::map<int, std::vector<int>> points;
    for (const std::vector<int>& e : plan()) {
        points[e[1]].push_back(e[0]);
    }
    const auto range = [](int from, int to) {
        std::vector<int> v;
        for (int p = from; p <= to; p += 30) {
            v.push_back(p);
        }
        return v;
    };
    ASSERT_EQ(points.size(), 3u);
    // Points run on from 40 to 880 in steps of 30, and the 900 units are split evenly over three
    // slots, 300 for each. So 280 is the last point of slot 0 and 310 the first of slot 2.
    EXPECT_EQ(points[0], range(40, 280));
    EXPECT_EQ(points[2], range(310, 580));
    EXPECT_EQ(points[4], range(610, 880));
    // Gains of 140 to 149 %, less what a slot already has.
    const std::map<int, int> sums = totals();
    // Slot 0 already has 10, so its 140 to 149 become 130 to 139.
    EXPECT_GE(sums.at(0), 130);
    EXPECT_LE(sums.at(0), 139);
    EXPECT_GE(sums.at(2), 140);
    EXPECT_LE(sums.at(2), 149);

    // With little work the running point reaches only the second slot: the
    // others get nothing, and nothing divides by 0.
    group->startTask(Group::SET_UP_PARTS, 60);
    group->planPartSetup();
    ASSERT_FALSE(plan().empty());
    for (const std::vector<int>& e : plan()) {
        // Sixty units give each of the three slots 20. The single point, 40, ends the second
        // share, which belongs to slot 2.
        EXPECT_EQ(e[0], 40);
        EXPECT_EQ(e[1], 2);
    }
    car->parts = {{-1, 0, 0, 0, 0}};
    group->startTask(Group::SET_UP_PARTS, 900);
    group->planPartSetup();
    EXPECT_TRUE(plan().empty());
}

// The member bonus: draws are (points, person, outcome, amount).
class MemberBonusTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // The two events add different sums to the money, so the balance tells which of them has
        // run: 2 after a skill gain, 1 after research data.
        events({{"223", "0,1"}, {"224", "0,2"}});
        load("charas.txt", {PersonRow{.name = "Ace", .flags = 4}.line(), PersonRow{.name = "Cog", .flags = 8}.line()});
        for (Character* p : g().characters.data) {
            p->reset();
        }
        group = addGroups();
        for (int id = 0; id < 2; ++id) {
            figures[id] = new Human(0, id);
            g().humans.addElement(figures[id]);
        }
    }

    Group* group = nullptr;
    Human* figures[2] = {};
};

TEST_F(MemberBonusTest, PointsGatherUntilAThousand)
{
    group->addMember(g().characters.get(1));
    // The ends of the draw's range: a roll adds 20 to 39 points.
    for (int draw : {0, 19}) {
        group->bonusPoints = 0;
        drawValues({draw});
        group->rollMemberBonus();
        EXPECT_EQ(group->bonusPoints, 20 + draw);
    }
    // A busy figure keeps the points for a later try.
    group->bonusPoints = 990;
    figures[1]->action1 = 2;
    drawValues({10, 0});
    group->rollMemberBonus();
    // 990 + 20 + 10 passes a thousand, yet nothing is taken off and no mark appears while the
    // figure is busy.
    EXPECT_EQ(group->bonusPoints, 1020);
    EXPECT_EQ(figures[1]->markKind, -1);
}

TEST_F(MemberBonusTest, AMechanicGainsAStaffSkillOrResearchData)
{
    group->addMember(g().characters.get(1));
    Character* cog = g().characters.get(1);
    group->bonusPoints = 990;
    // Outcomes 0 to 2 weigh nothing for a mechanic: draw 0 is Appeal.
    drawValues({0, 0, 0, 1});
    group->rollMemberBonus();
    // 990 + 20 makes 1010; the bonus costs 1000 and the remaining 10 stay for the next one.
    EXPECT_EQ(group->bonusPoints, 10);
    EXPECT_EQ(cog->skills[6], 52);
    EXPECT_EQ(figures[1]->markKind, 17);
    EXPECT_EQ(figures[1]->markValue, 2);
    EXPECT_EQ(g().scriptName.text, "Cog\t魅力\t2");
    EXPECT_EQ(money(), 5002);

    // Repairing, research data weighs three times: draw 350 of 600.
    group->task = Group::REPAIR;
    group->bonusPoints = 990;
    drawValues({10, 0, 350, 3});
    group->rollMemberBonus();
    // The amount is 4 plus the last draw: 3 gives 7 here, and 0 gives 4 below, from 37 to 41.
    EXPECT_EQ(researchData(), 37);
    EXPECT_EQ(figures[1]->markKind, 6);
    EXPECT_EQ(figures[1]->markValue, 7);
    EXPECT_EQ(g().scriptName.text, "Cog\t7");
    // Each event tells of it once.
    group->bonusPoints = 990;
    drawValues({10, 0, 350, 0});
    group->rollMemberBonus();
    EXPECT_EQ(researchData(), 41);
    // The second find adds data but no money, since its event has already run.
    EXPECT_EQ(money(), 5003);
}

TEST_F(MemberBonusTest, ADriverCanGainADrivingSkill)
{
    group->addMember(g().characters.get(0));
    group->bonusPoints = 990;
    // The same draws as for the mechanic. Outcome 0 has weight for a driver, so draw 0 now lands
    // on the first driving skill.
    drawValues({0, 0, 0, 1});
    group->rollMemberBonus();
    EXPECT_EQ(g().characters.get(0)->skills[0], 52);
    EXPECT_EQ(figures[0]->markKind, 14);
}
