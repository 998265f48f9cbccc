/*
 * Checks the people of the game, drivers and mechanics, from their table row through reset,
 * unlocking, aura, contract value and save block. The tests load rows into g().characters and
 * mostly call reset() before looking at a person, because the row alone leaves him without his
 * starting state. Aura tests also need a group that names the person as driver, a figure in
 * g().humans and a fixed list of random draws in the order the code takes them. Race results link
 * people to the entries table, so that table is loaded for the contract value.
 */
#include "TeamFixture.h"

using PeopleTest = TeamFixture;

namespace {

// Graded skills (slots 0 to 10) that sum to sum, stamina 80.
std::string skillsSumming(int sum)
{
    // The graded values go into the even slots 0 to 10 with zeros between them, and the first one
    // takes up the remainder of the division. For 239 that is 44 and five times 39. Slot 11 is 0
    // and the stamina follows in slot 12.
    const int each = sum / 6;
    const int first = sum - each * 5;
    std::string s = std::to_string(first);
    for (int i = 1; i < 6; ++i) {
        s += ",0," + std::to_string(each);
    }
    return s + ",0,80";
}

} // namespace

TEST_F(PeopleTest, BuiltInReleaseLinesAndFigureDefaults)
{
    // Rows with an empty release text get a built-in line chosen by their position in the table,
    // which is why the table has 14 rows. Row 5 shows that a text of its own wins.
    std::vector<std::string> rows;
    for (int i = 0; i < 14; ++i) {
        rows.push_back(PersonRow{.releaseText = i == 5 ? "own line" : ""}.line());
    }
    // A list holding just -1 gives way to the default figure 7. An empty list stays empty even
    // with a default, and with a default of -1 the list stays as it was read.
    rows[0] = PersonRow{.figureDefault = 7, .figureImages = "-1", .releaseText = ""}.line();
    rows[1] = PersonRow{.figureDefault = -1, .figureImages = "-1,4"}.line();
    rows[2] = PersonRow{.figureDefault = 7, .figureImages = ""}.line();
    load("charas.txt", rows);
    EXPECT_EQ(g().characters.get(13)->releaseText.text, "ふふふ、わたしを切れるかな…");
    EXPECT_EQ(g().characters.get(12)->releaseText.text, "家のローンがあと30年あります");
    EXPECT_EQ(g().characters.get(5)->releaseText.text, "own line");
    EXPECT_EQ(g().characters.get(0)->figureImages, (std::vector<int>{7}));
    EXPECT_EQ(g().characters.get(1)->figureImages, (std::vector<int>{-1, 4}));
    EXPECT_TRUE(g().characters.get(2)->figureImages.empty());
    // Fresh from its line the person belongs to no table state yet.
    const Character* p = g().characters.get(0);
    // Team 0 is a real team index; the -1 for a person without a team comes with reset(), as the
    // next tests show.
    EXPECT_EQ(p->aura, -1);
    EXPECT_EQ(p->pendingAura, -1);
    EXPECT_EQ(p->activeAuraKind, -1);
    EXPECT_EQ(p->team, 0);
}

TEST_F(PeopleTest, GradesAndLevelUpCosts)
{
    // The limits 240, 420 and 600 lie 180 apart, an average of 40, 70 and 100 over the six graded
    // skills. Below the first limit the grade is -1.
    const struct {
        int sum, grade;
    } grades[] = {{239, -1}, {240, 0}, {419, 0}, {420, 1}, {599, 1}, {600, 2}};
    for (const auto& c : grades) {
        load("charas.txt", {PersonRow{.skills = skillsSumming(c.sum)}.line()});
        Character* p = g().characters.get(0);
        p->reset();
        EXPECT_EQ(p->getGrade(), c.grade) << c.sum;
    }

    load("charas.txt", {PersonRow{.levelUpCostLow = 23, .levelUpCostHigh = 103}.line()});
    Character* p = g().characters.get(0);
    // The costs in between match quarters of 82: 20, 41 and 61, cut down to full tens as 20, 40
    // and 60. At level 0 the low cost of 23 is cut to 20 in the same way, while the 103 at level 4
    // is not rounded.
    std::vector<int> costs;
    for (int level = 0; level <= 4; ++level) {
        p->level = level;
        costs.push_back(p->getLevelUpCost());
    }
    // 80 % of the last step is 82; level 4 pays the last step exactly.
    EXPECT_EQ(costs, (std::vector<int>{20, 20, 40, 60, 103}));
    EXPECT_FALSE(p->isMaxLevel());
    p->level = 5;
    EXPECT_TRUE(p->isMaxLevel());
}

TEST_F(PeopleTest, ResetAndStateNoteThePersonAsMet)
{
    load("charas.txt", {PersonRow{}.line(), PersonRow{.baseFee = 300, .baseLevel = 2, .flags = 1 | 8}.line()});
    // The met list starts empty so that its growth can be seen: person 1 needs two bytes, and the
    // padding for person 0 stays 0 until he is met himself.
    g().settingsRecord.byteArrays[0] = {};
    Character* open = g().characters.get(1);
    open->results.emplace_back(1, 1);
    open->contractMonths = 6;
    open->reset();
    EXPECT_EQ(open->state, 1);
    EXPECT_TRUE(open->isNew);
    EXPECT_EQ(open->fee, 300);
    EXPECT_EQ(open->level, 2);
    EXPECT_EQ(open->team, -1);
    EXPECT_EQ(open->marketWeeks, -1);
    EXPECT_EQ(open->stamina, 80);
    EXPECT_TRUE(open->results.empty());
    // Contract months are not touched by reset(), unlike the results, the fee and the team.
    EXPECT_EQ(open->contractMonths, 6);
    // Padded up to the person's byte, never cut.
    EXPECT_EQ(g().settingsRecord.byteArrays[0], (std::vector<char>{0, 1}));

    // The marker comes back on every step to 1.
    open->isNew = false;
    open->setState(1);
    EXPECT_TRUE(open->isNew);

    Character* locked = g().characters.get(0);
    // Flag 1 is missing here, so reset() leaves the person pending and his byte at 0. It is
    // checkCondition() that moves him to state 1 and marks him as met.
    locked->reset();
    EXPECT_TRUE(locked->isPending());
    EXPECT_TRUE(locked->checkCondition());  // no conditions: they hold
    EXPECT_EQ(locked->state, 1);
    EXPECT_EQ(g().settingsRecord.byteArrays[0], (std::vector<char>{1, 1}));
}

TEST_F(PeopleTest, UnlockRunsTheScriptWithTheName)
{
    // Script commands are separated by &, and both of them run: one leaves story flag 1, the other
    // adds 30 to the balance.
    load("charas.txt", {PersonRow{.name = "Ann", .unlockScript = "7,1&0,30"}.line()});
    g().characters.get(0)->unlock();
    EXPECT_EQ(g().scriptName.text, "Ann");
    EXPECT_EQ(g().gameRecord->ints[GameInt::STORY_FLAGS], 1);
    EXPECT_EQ(g().gameRecord->longs[0], 5030);
}

TEST_F(PeopleTest, ADriversLineNumberFitsASignedByte)
{
    std::vector<std::string> rows = fullRows("charas.txt", 129);
    rows[127] = PersonRow{}.line();
    EXPECT_NO_THROW(g().loadTable(String("charas.txt"), tableLines(rows)));
    rows[128] = PersonRow{}.line();
    try {
        // The loader throws a std::string, not a std::exception, so the catch clause has to name
        // that type.
        g().loadTable(String("charas.txt"), tableLines(rows));
        FAIL() << "a driver on line 129 was taken";
    } catch (const std::string& what) {
        EXPECT_EQ(what, "charas.txt line 129: a driver's line number is above 128");
    }
}

TEST_F(PeopleTest, AuraChargesByTheGroupsTaskAndTurnsIntoALevel)
{
    load("charas.txt", {PersonRow{}.line()});
    Character* p = g().characters.get(0);
    p->reset();
    Group* group = addGroups();
    group->driverId = 0;
    // An idle group gives 208 plus the draw, repair three quarters of that and research half. With
    // a draw of 207 that is 415 when idle and 415 * 3 / 4 = 311 for repair, fractions dropped.
    const struct {
        int task, draw, added;
    } cases[] = {
        {Group::REPAIR, 0, 156}, {Group::REPAIR, 207, 311}, {Group::IDLE, 0, 208}, {Group::IDLE, 207, 415},
        {Group::RESEARCH, 0, 104},
    };
    for (const auto& c : cases) {
        group->task = c.task;
        p->auraCharge = 0;
        drawValues({c.draw});
        p->chargeAura();
        EXPECT_EQ(p->auraCharge, c.added) << c.task << " " << c.draw;
    }

    // Full: a pending level of grade + 0 or 1 waits out its countdown.
    Human* figure = new Human(0, 0);
    // Kind 0 with id 0 makes this the figure of person 0, which is where chargeAura() and
    // raiseAura() put their marks.
    g().humans.addElement(figure);
    group->task = Group::IDLE;
    p->auraCharge = Character::AURA_FULL;
    // The order of the draws matters. The level draw of 1 is added to grade 0, and the countdown
    // of 40 already loses one in the same call, hence 39.
    drawValues({0, 1, 0});  // charge, level, countdown 40
    p->chargeAura();
    EXPECT_EQ(p->pendingAura, 1);
    EXPECT_EQ(p->pendingCountdown, 39);
    EXPECT_EQ(p->auraCharge, 0);
    // Set to 1 to skip the wait: the next call ends the countdown, moves the pending level into
    // aura and clears pendingAura to -1.
    p->pendingCountdown = 1;
    drawValues({0});
    p->chargeAura();
    EXPECT_EQ(p->aura, 1);
    EXPECT_EQ(p->pendingAura, -1);
    EXPECT_EQ(figure->markKind, 23);
    EXPECT_EQ(figure->markFrames, 40);

    // A held level rises by one, up to grade + 1 and 3. Mark 23 has ended:
    // mark 0 ranks below it.
    figure->markElapsed = figure->markFrames;
    p->raiseAura(0, true);
    EXPECT_EQ(p->aura, 1);  // grade 0: at most 1
    p->aura = 0;
    p->raiseAura(0, true);
    EXPECT_EQ(p->aura, 1);
    EXPECT_EQ(figure->markKind, 0);
    EXPECT_EQ(figure->markValue, 20);

    // Using the aura moves the held level into activeAuraLevel and leaves no level held.
    p->useAura(3);
    EXPECT_EQ(p->activeAuraKind, 3);
    EXPECT_EQ(p->activeAuraLevel, 1);
    EXPECT_EQ(p->aura, -1);
    // While an aura is in use the charge stays full.
    p->raiseAura(2, false);
    EXPECT_EQ(p->auraCharge, Character::AURA_FULL);
    EXPECT_EQ(p->pendingAura, -1);
}

TEST_F(PeopleTest, ContractValueFromTheRaceResults)
{
    load("entries.txt", {EntryRow{.level = 8}.line(), EntryRow{.level = 3, .races = "0,1,3&1,2,3"}.line()});
    load("charas.txt", {PersonRow{.baseFee = 500}.line()});
    Character* p = g().characters.get(0);
    p->reset();
    p->fee = 300;
    // A result is stored under entry * 10000 + race * 100 + place with a count beside it. Second
    // place in race 0 of entry 1 becomes 10001, and race 5 of entry 0 becomes 500. Changing the
    // factors would change the meaning of saved results.
    p->recordResult(0, 0, 0);   // a win in the level-8 entry
    p->recordResult(1, 0, 1);   // second in the level-3 entry
    p->recordResult(1, 1, -1);  // did not race: nothing kept
    p->recordResult(0, 5, 0);   // no such race row: kept, but not counted
    EXPECT_EQ(p->results, (std::vector<std::pair<int, int>>{{0, 1}, {10001, 1}, {500, 1}}));
    EXPECT_EQ(p->getContractValue(), 2005);
    // The renewal fee is half the contract value with the fraction dropped: 2005 / 2 = 1002.
    EXPECT_EQ(p->getRenewalFee(), 1002);

    // The same result again raises the count of its pair and adds no new one.
    p->recordResult(0, 0, 0);
    EXPECT_EQ(p->results[0], (std::pair<int, int>{0, 2}));

    // Below the fee the value is not pulled towards it.
    p->results.clear();
    EXPECT_EQ(p->getContractValue(), 300);
    p->fee = 1000;
    EXPECT_EQ(p->getContractValue(), 400);
}

TEST_F(PeopleTest, SaveBlocksByTeamAndFlags)
{
    load("charas.txt", {PersonRow{.flags = 4}.line(), PersonRow{.flags = 8}.line(), PersonRow{.flags = 4 | 16}.line(),
                           PersonRow{.baseFee = 300, .flags = 8}.line()});
    for (Character* p : g().characters.data) {
        p->reset();
    }
    Character* driver = g().characters.get(0);
    driver->team = 0;
    driver->setState(1);
    // 130 is too large for a signed byte, so this skill also checks the width of the saved field.
    driver->skills[8] = 130;
    driver->stamina = 70;
    driver->contractMonths = 12;
    driver->marketWeeks = -3;
    driver->fee = 450;
    driver->level = 3;
    driver->hireCooldown = 5;
    driver->recordResult(2, 1, 4);
    driver->raceCounters = {1, 2, 3, 4};
    driver->aura = 2;
    driver->auraCharge = 5000;
    driver->activeAuraKind = 1;
    driver->activeAuraLevel = 1;
    driver->pendingAura = 3;
    driver->pendingCountdown = 40;
    driver->auraCounter = 9;
    const std::vector<char> bytes = blockOf(*driver);
    EXPECT_EQ(bytes.size(), 1 + 2 + 1 + 26 + 6 + 12 + 2 + 6 + 16 + 1 + 4 + 4 + 2u);
    // The copy is taken before loading because the block is read back into the same object.
    Character copy = *driver;
    EXPECT_EQ(loadBlock(*driver, bytes), 0);
    EXPECT_EQ(driver->team, 0);
    EXPECT_EQ(driver->state, 1);
    EXPECT_EQ(driver->skills, copy.skills);
    EXPECT_EQ(driver->stamina, 70);
    EXPECT_EQ(driver->contractMonths, 12);
    EXPECT_EQ(driver->marketWeeks, -3);
    EXPECT_EQ(driver->fee, 450);
    EXPECT_EQ(driver->level, 3);
    EXPECT_EQ(driver->hireCooldown, 5);
    EXPECT_EQ(driver->results, copy.results);
    EXPECT_EQ(driver->raceCounters, copy.raceCounters);
    EXPECT_EQ(driver->aura, 2);
    EXPECT_EQ(driver->auraCharge, 5000);
    EXPECT_EQ(driver->activeAuraKind, 1);
    EXPECT_EQ(driver->activeAuraLevel, 1);
    EXPECT_EQ(driver->pendingAura, 3);
    EXPECT_EQ(driver->pendingCountdown, 40);
    EXPECT_EQ(driver->auraCounter, 9);

    // A rival's person keeps one byte and comes back in his new-game state.
    driver->team = 12;
    const std::vector<char> rival = blockOf(*driver);
    EXPECT_EQ(rival, std::vector<char>{12});
    EXPECT_EQ(loadBlock(*driver, rival), 0);
    EXPECT_EQ(driver->team, 12);
    EXPECT_EQ(driver->fee, 100);
    EXPECT_EQ(driver->aura, -1);

    // Flag 16 saves the team only; a free mechanic has no aura fields.
    EXPECT_EQ(blockOf(*g().characters.get(2)).size(), 1u);
    Character* mechanic = g().characters.get(1);
    EXPECT_EQ(blockOf(*mechanic).size(), 1 + 2 + 1 + 26 + 6 + 12 + 2u);

    // A mechanic's fee comes back as saved, whatever his level: a renewed
    // contract's fee is his own.
    Character* paid = g().characters.get(3);
    // The saved fees lie above, at and below the base fee of 300, each with a different level, so
    // a fee recomputed while loading would be noticed.
    const struct { int level, savedFee; } fees[] = {{1, 999}, {2, 300}, {4, 60}};
    for (const auto& c : fees) {
        paid->level = c.level;
        paid->fee = c.savedFee;
        const std::vector<char> block = blockOf(*paid);
        EXPECT_EQ(loadBlock(*paid, block), 0);
        EXPECT_EQ(paid->fee, c.savedFee) << c.level;
    }
}
