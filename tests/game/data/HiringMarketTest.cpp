#include "TeamFixture.h"

#include <set>

class HiringMarketTest : public TeamFixture {
protected:
    // count people, all free and available, drivers first.
    void people(int count, int drivers = 0)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(PersonRow{.flags = i < drivers ? 4 : 8}.line());
        }
        load("charas.txt", rows);
        restart();
    }

    // Everybody free, available and off the market again.
    void restart()
    {
        for (Character* p : g().characters.data) {
            p->reset();
            p->state = 1;
            p->isNew = false;
        }
    }

    Character* person(int id) { return g().characters.get(id); }

    std::vector<int> market()
    {
        std::vector<int> ids;
        for (Character* p : g().characters.data) {
            if (p->isApplicant()) {
                ids.push_back(p->id);
            }
        }
        return ids;
    }
};

TEST_F(HiringMarketTest, TargetAndDropFollowTheNumberOfPeople)
{
    const struct {
        int count;
        std::set<int> targets, drops;
    } cases[] = {
        {39, {4, 5}, {1, 2}},
        {40, {4, 5}, {1, 2, 3}},
        {9, {4, 5}, {1}},
        {60, {5, 6}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        std::set<int> targets, drops;
        people(c.count);
        for (int seed = 1; seed <= 150; ++seed) {
            restart();
            // Everybody on the market: those kept count their 4 weeks.
            for (Character* p : g().characters.data) {
                p->marketWeeks = 0;
            }
            AppData::setRandomSource({});
            AppData::seedRandom(seed);
            g().rotateHiringMarket(4);
            int kept = 0;
            for (Character* p : g().characters.data) {
                kept += p->marketWeeks == 4 ? 1 : 0;
            }
            const int target = static_cast<int>(market().size());
            targets.insert(target);
            drops.insert(target - kept);
        }
        EXPECT_EQ(targets, c.targets) << c.count;
        EXPECT_EQ(drops, c.drops) << c.count;
    }
}

TEST_F(HiringMarketTest, WhoTakesPartAndInWhichOrder)
{
    people(6, 3);
    person(0)->state = 0;       // not in the game yet
    person(1)->team = 0;        // in the player's team: counted, never moved
    person(1)->marketWeeks = 9;
    person(2)->team = 5;        // drives for a rival
    person(3)->hireCooldown = 2;
    person(4)->marketWeeks = -3;
    person(5)->marketWeeks = -8;
    // Target 4, drop 1; both off-market people return, the longest off first.
    drawValues({0, 0, 0, 0});
    g().rotateHiringMarket(4);
    EXPECT_EQ(market(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(person(1)->marketWeeks, 9);
    EXPECT_EQ(person(2)->marketWeeks, -1);
    EXPECT_EQ(person(3)->hireCooldown, 1);
    EXPECT_EQ(person(3)->marketWeeks, -1);
    EXPECT_EQ(person(4)->marketWeeks, 0);
    EXPECT_EQ(person(5)->marketWeeks, 0);

    // Sits out a second call, then takes part (and is brought on).
    drawValues({0, 0});
    g().rotateHiringMarket(0);
    EXPECT_EQ(person(3)->hireCooldown, 0);
    EXPECT_EQ(person(3)->marketWeeks, -1);
    drawValues({0, 0, 0, 0});
    g().rotateHiringMarket(0);
    EXPECT_EQ(person(3)->marketWeeks, 0);
}

TEST_F(HiringMarketTest, RefillingPrefersTheFewerRoleAndNewPeople)
{
    // Drivers 0-3 on the market, mechanics 4-6 off it; mechanic 6 is new.
    people(7, 4);
    for (int id : {0, 1, 2, 3}) {
        person(id)->marketWeeks = 0;
    }
    person(4)->marketWeeks = -10;
    person(5)->marketWeeks = -20;
    person(6)->marketWeeks = -1;
    person(6)->isNew = true;
    // Target 4, drop 1: the second driver goes; then a mechanic comes, as
    // they are fewer, the new one first.
    drawValues({0, 1, 0});
    g().rotateHiringMarket(0);
    EXPECT_EQ(person(1)->marketWeeks, -1);
    EXPECT_EQ(market(), (std::vector<int>{0, 2, 3, 6}));

    // Only mechanics off the market: mechanics are taken even though the
    // drivers are fewer.
    people(5, 1);
    for (int id : {0, 1, 2}) {
        person(id)->marketWeeks = 0;
    }
    drawValues({1, 0, 0, 0, 0, 0});
    g().rotateHiringMarket(0);
    EXPECT_EQ(market().size(), 5u);
}

TEST_F(HiringMarketTest, ASmallMarketLosesNobody)
{
    people(3, 1);
    person(0)->marketWeeks = 2;
    drawValues({0, 0});
    g().rotateHiringMarket(4);
    EXPECT_EQ(person(0)->marketWeeks, 6);
    EXPECT_EQ(market().size(), 3u);
}
