#include "WholeGameFixture.h"

using NewGameTest = WholeGameFixture;

TEST_F(NewGameTest, ANewGameStartsFromTheTables)
{
    loadTables();
    g().queueMessage(0, String("old"));
    g().delayEvents.addElement(new DelayEvent());
    g().settingsRecord.longs[2] = 5000;
    // Drivers Ace and Bee: Bee is drawn; the only mechanic is Cog.
    drawValues({1, 0});
    g().newGame(1, String("T"), 2);

    EXPECT_EQ(g().currentSlot, 1);
    EXPECT_EQ(g().settingsRecord.ints[10], 1);
    EXPECT_TRUE(isStored("SAVE_0"));
    EXPECT_EQ(g().gameRecord->strings[0].text, "T");
    EXPECT_EQ(g().gameRecord->ints[GameInt::MONTH], 3);
    EXPECT_EQ(g().delayEvents.size(), 0);
    EXPECT_EQ(g().eventRunCounts, (std::vector<int>{0, 1}));

    EXPECT_EQ(g().teams.get(0)->name.text, "T");
    EXPECT_EQ(g().teams.get(0)->colour, 2);
    // Rival 1 of the player's class had the colour: it takes the lowest free.
    EXPECT_EQ(g().teams.get(1)->colour, 0);
    EXPECT_EQ(g().teams.get(2)->colour, 5);

    SponsorData* starting = g().sponsors.get(0);
    EXPECT_EQ(starting->state, 2);
    EXPECT_FALSE(starting->isNew);
    std::vector<int> contracts;
    AppData::toIntVector(contracts, &g().contractedSponsors);
    EXPECT_EQ(contracts, std::vector<int>{0});
    EXPECT_TRUE(g().sponsors.get(2)->isNew);

    ASSERT_EQ(g().groups.length, 1);
    Group* group = g().groups.get(0);
    EXPECT_EQ(group->getDriverId(), 1);
    ASSERT_EQ(group->members.size(), 1);
    EXPECT_EQ(group->members.elementAt(0)->value, 2);
    EXPECT_EQ(g().cars.length, 2);
    EXPECT_EQ(g().cars.get(0), nullptr);
    ASSERT_EQ(g().teamHumans.length, 3);

    // The first unlock pass ran the event's and the item's scripts, but its
    // notices are gone.
    EXPECT_EQ(storyFlags(), 16);
    EXPECT_EQ(g().items.get(0)->state, 1);
    EXPECT_EQ(g().notices.size(), 0);
    EXPECT_EQ(money(), 5007);
    EXPECT_EQ(g().getBestMoney(), 5007);
    EXPECT_EQ(g().settingsRecord.strings[1].text, "T");

    // Only people outside every team keep the new marker.
    EXPECT_FALSE(g().characters.get(1)->isNew);
    EXPECT_FALSE(g().characters.get(2)->isNew);
    EXPECT_EQ(g().characters.get(4)->team, 1);
    EXPECT_TRUE(g().characters.get(3)->isNew);
}

TEST_F(NewGameTest, AStartWithoutStaffLeavesTheGroupEmpty)
{
    load("teams.txt", {TeamRow{}.line()});
    load("charas.txt", {PersonRow{.flags = 4}.line()});
    g().newGame(0, String("Solo"), 0);
    EXPECT_EQ(g().groups.get(0)->getMemberCount(), 0);
    EXPECT_EQ(g().currentSlot, 0);
}

TEST_F(NewGameTest, RivalsMakeWayForThePlayersColour)
{
    struct Team {
        int teamClass, colour;
    };
    const struct {
        std::vector<Team> teams;
        std::vector<int> colours;
    } cases[] = {
        {{{-1, 0}, {0, 2}, {0, 0}, {1, 2}}, {2, 1, 0, 0}},
        // The player's team is never moved, even in a class with rivals.
        {{{0, 0}, {0, 0}, {1, 2}}, {2, 0, 0}},
        // Of two rivals of the colour only the later moves.
        {{{0, 0}, {0, 2}, {0, 2}}, {2, 2, 0}},
        // A class without teams ends the walk.
        {{{0, 0}, {2, 2}}, {2, 2}},
        // Every colour taken: nothing changes.
        {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}},
            {2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < c.teams.size(); ++i) {
            rows.push_back(
                TeamRow{.id = std::to_string(i), .colour = c.teams[i].colour, .teamClass = c.teams[i].teamClass}.line());
        }
        load("teams.txt", rows);
        g().newGame(0, String("T"), 2);
        std::vector<int> colours;
        for (TeamData* team : g().teams.data) {
            colours.push_back(team->colour);
        }
        EXPECT_EQ(colours, c.colours) << rows.size();
    }
}
