/*
 * Checks sponsor payments, sponsor unlocking and signing, and the save blocks of sponsors and
 * teams against worked values. A test loads table lines into the fixture's game, fetches records
 * by id, calls reset() for their new-game state and then sets fields directly. The save checks
 * write a record with blockOf(), overwrite the live record and read the bytes back with
 * loadBlock(), so a value that returns must have come from the block.
 */
#include "TeamFixture.h"

#include "game/data/SubFormRequest.h"

using SponsorsAndTeamsTest = TeamFixture;

TEST_F(SponsorsAndTeamsTest, PaymentBonusAndRating)
{
    load("sponsors.txt", {SponsorRow{.category = 3, .pointsTarget = 45, .basePayment = 995, .levelPayment = 101}.line()});
    SponsorData* s = g().sponsors.get(0);
    s->reset();
    EXPECT_EQ(s->categoryCode, 14);
    s->level = 3;
    // The payment is the base plus level times the level payment, rounded down to a ten: 995 + 3 *
    // 101 = 1298 gives 1290.
    EXPECT_EQ(s->getPayment(), 1290);
    s->periodPoints = 17;
    // The bonus is the rounded payment times periodPoints over the points target, again cut to a
    // ten: 1290 * 17 / 45 = 486 or so gives 480.
    EXPECT_EQ(s->getBonus(), 480);
    EXPECT_EQ(s->getTotalPayment(), 1770);
    EXPECT_EQ(s->getRatingMax(), 67);
    const struct {
        int gauge, level, threshold;
    } thresholds[] = {{40, 0, 80}, {40, 15, 120}, {40, 20, 120}, {40, 5, 93}};
    // The threshold runs from twice the gauge at level 0 to three times at level 15 and stays
    // there at 20. Level 5 is a third of the way: 80 + 40 / 3 = 93.
    for (const auto& c : thresholds) {
        s->gauge = c.gauge;
        s->level = c.level;
        EXPECT_EQ(s->getLevelUpThreshold(), c.threshold) << c.level;
    }

    load("sponsors.txt", {SponsorRow{.pointsTarget = 40, .basePayment = 1234, .levelPayment = 56}.line()});
    s = g().sponsors.get(0);
    s->level = 2;
    s->periodPoints = 30;
    EXPECT_EQ(s->getPayment(), 1340);
    EXPECT_EQ(s->getBonus(), 1000);

    for (const auto& [row, failure] : std::vector<std::pair<SponsorRow, std::string>>{
             {SponsorRow{.category = 5}, "sponsors.txt line 1: the category 5 is outside 0 to 4"},
             {SponsorRow{.pointsTarget = 0}, "sponsors.txt line 1: the points target 0 is below 1"}}) {
        try {
            load("sponsors.txt", {row.line()});
            // Runs only when load() accepted the faulty row, so a missing refusal cannot pass
            // unnoticed.
            ADD_FAILURE() << failure;
        } catch (const std::string& what) {
            EXPECT_EQ(what, failure);
        }
    }
}

TEST_F(SponsorsAndTeamsTest, UnlockSignAndSave)
{
    load("sponsors.txt", {SponsorRow{.id = "4", .unlockScript = "7,8"}.line(), SponsorRow{.id = "1", .flags = 1}.line()});
    SponsorData* s = g().sponsors.get(4);
    s->reset();
    g().sponsors.get(1)->reset();
    EXPECT_TRUE(s->isPending());
    EXPECT_FALSE(s->isAvailable());
    EXPECT_EQ(g().sponsors.get(1)->state, 1);
    EXPECT_TRUE(g().sponsors.get(1)->isNew);
    EXPECT_EQ(s->maxLevel, 3);

    // Meeting the condition moves the sponsor from pending to state 1, marks it new, runs its
    // script and shows one notice that carries the id 4.
    EXPECT_TRUE(s->checkCondition());
    EXPECT_EQ(s->state, 1);
    EXPECT_TRUE(s->isNew);
    EXPECT_EQ(g().scriptName.text, "Sponsor\tsub");
    EXPECT_EQ(g().gameRecord->ints[GameInt::STORY_FLAGS], 8);
    ASSERT_EQ(shownCount(), 1);
    EXPECT_EQ(shown(0)->values, (std::vector<int>{3, 4}));
    s->isNew = false;
    // A second unlock() shows the notice again but does not mark the sponsor as new again.
    s->unlock();
    EXPECT_FALSE(s->isNew);
    EXPECT_EQ(shownCount(), 2);

    g().signSponsor(s);
    EXPECT_EQ(s->state, 2);
    EXPECT_TRUE(s->isAvailable());
    ASSERT_EQ(g().contractedSponsors.size(), 1);
    // The contract list holds the sponsor's id, not its position in the file.
    EXPECT_EQ(g().contractedSponsors.elementAt(0)->value, 4);

    s->monthsContracted = 5;
    s->periodPoints = 12;
    s->rewardGiven = true;
    s->coolDownWeeks = -2;
    s->basePayment = 4444;
    s->gauge = 30;
    s->level = 2;
    s->maxLevel = 3;
    s->levelPoints = 70;
    const std::vector<char> bytes = blockOf(*s);
    EXPECT_EQ(bytes.size(), 34u);
    // The new row has the default base payment of 1000, so the 4444 expected below can only come
    // from the saved bytes.
    load("sponsors.txt", {SponsorRow{.id = "4"}.line()});
    SponsorData* loaded = g().sponsors.get(4);
    loaded->reset();
    EXPECT_EQ(loadBlock(*loaded, bytes), 0);
    EXPECT_EQ(loaded->state, 2);
    EXPECT_EQ(loaded->monthsContracted, 5);
    EXPECT_EQ(loaded->periodPoints, 12);
    EXPECT_TRUE(loaded->rewardGiven);
    EXPECT_EQ(loaded->coolDownWeeks, -2);
    EXPECT_EQ(loaded->basePayment, 4444);
    EXPECT_EQ(loaded->gauge, 30);
    EXPECT_EQ(loaded->level, 2);
    EXPECT_EQ(loaded->levelPoints, 70);
}

TEST_F(SponsorsAndTeamsTest, TeamsKeepThePlayersNameAndEveryColour)
{
    load("teams.txt", {TeamRow{.id = "0"}.line(), TeamRow{.id = "1", .colour = 4}.line(),
                          TeamRow{.id = "2", .flags = 1}.line()});
    // No null test is needed here: the ids 0, 1 and 2 leave no gap in the table.
    for (TeamData* t : g().teams.data) {
        t->counter = 3;
        t->reset();
    }
    TeamData* player = g().teams.get(0);
    TeamData* rival = g().teams.get(1);
    EXPECT_EQ(player->state, 1);
    EXPECT_TRUE(player->isNew);
    EXPECT_EQ(player->counter, 0);
    EXPECT_EQ(rival->state, 0);
    EXPECT_EQ(g().teams.get(2)->state, 1);

    player->name = String("青い\rチーム");
    player->colour = 7;
    const std::vector<char> playerBytes = blockOf(*player);
    // Team 0 saves its name, which takes four bytes besides the text. The carriage return is gone
    // once the name is read back.
    EXPECT_EQ(playerBytes.size(), 4 + player->name.text.size() + 11);
    player->name = String("x");
    EXPECT_EQ(loadBlock(*player, playerBytes), 0);
    EXPECT_EQ(player->name.text, "青いチーム");
    EXPECT_EQ(player->colour, 7);

    rival->colour = 9;
    const std::vector<char> rivalBytes = blockOf(*rival);
    // Other teams save no name, only the 11 bytes that follow it in team 0's block, so the rival's
    // name still comes from the table.
    EXPECT_EQ(rivalBytes.size(), 11u);
    rival->reset();
    rival->colour = 4;
    EXPECT_EQ(loadBlock(*rival, rivalBytes), 0);
    EXPECT_EQ(rival->colour, 9);
    EXPECT_EQ(rival->name.text, "Team");
}
