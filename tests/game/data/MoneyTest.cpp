/*
 * Checks the rules for a running game's figures: the balance, research data, the ledger, random
 * numbers and a few small lookups. The tests take the AppData object from gameInProgress(), write
 * values straight into gameRecord and compare what the methods return. The best balance and its
 * team live in settingsRecord, apart from the game, so the money test looks in both places. The
 * random source is static and shared, so the random test replaces its own source before it ends.
 */
#include "GameStateFixture.h"

#include <climits>
#include <deque>

class MoneyTest : public GameStateFixture {
protected:
    // A reference into gameRecord, so a test can set a balance directly, past the bounds and the
    // best-balance record that addMoney() applies. It needs a game in progress because it reads
    // through gameRecord.
    long long& money() { return game().gameRecord->longs[0]; }
};

TEST_F(MoneyTest, AddingMoneyKeepsTheBestBalanceAndItsTeam)
{
    AppData& g = gameInProgress();
    g.gameRecord->strings[0] = String("A");
    // Adding 0 still compares the balance with the record, so the opening 5000 becomes the best
    // and "A" its team.
    EXPECT_EQ(g.addMoney(0), 5000);
    EXPECT_EQ(g.getBestMoney(), 5000);
    EXPECT_EQ(g.settingsRecord.strings[1].text, "A");

    // An equal balance does not replace the recorded team.
    g.gameRecord->strings[0] = String("B");
    g.spendMoney(100);
    g.addMoney(100);
    EXPECT_EQ(g.settingsRecord.strings[1].text, "A");
    EXPECT_EQ(g.addMoney(1), 5001);
    EXPECT_EQ(g.settingsRecord.strings[1].text, "B");

    // After the ending the record stays.
    g.gameRecord->ints[11] = 1;
    EXPECT_EQ(g.addMoney(1000), 6001);
    EXPECT_EQ(g.getBestMoney(), 5001);

    // Spending never records and may go below zero.
    g.gameRecord->ints[11] = 0;
    EXPECT_EQ(g.spendMoney(10000), -3999);
    EXPECT_EQ(g.getBestMoney(), 5001);
}

TEST_F(MoneyTest, BalancesStayWithinTheMoneyBounds)
{
    AppData& g = gameInProgress();
    // The sum must be formed in long long and then clamped: spending INT_MIN from 0 gives
    // 2147483648, and negating that amount as an int would overflow.
    const struct {
        long long balance;
        int amount;
        bool spend;
        long long result;
    } cases[] = {
        {AppData::MONEY_MAX, 1, false, AppData::MONEY_MAX},
        {AppData::MONEY_MAX - 5, INT_MAX, false, AppData::MONEY_MAX},
        {AppData::MONEY_MIN, 1, true, AppData::MONEY_MIN},
        {AppData::MONEY_MIN, INT_MIN, false, AppData::MONEY_MIN},
        {AppData::MONEY_MAX, INT_MIN, true, AppData::MONEY_MAX},
        {0, INT_MIN, true, 2147483648LL},
    };
    for (const auto& c : cases) {
        money() = c.balance;
        EXPECT_EQ(c.spend ? g.spendMoney(c.amount) : g.addMoney(c.amount), c.result) << c.balance << " " << c.amount;
    }
}

TEST_F(MoneyTest, ResearchDataStaysWithin0And999)
{
    AppData& g = gameInProgress();
    int& research = g.gameRecord->ints[22];
    research = 997;
    EXPECT_EQ(g.addResearchData(5), 999);
    research = 3;
    EXPECT_EQ(g.useResearchData(5), 0);
    EXPECT_EQ(g.addResearchData(INT_MAX), 999);
    EXPECT_EQ(g.useResearchData(INT_MAX), 0);
    EXPECT_EQ(g.addResearchData(-1), 0);
}

TEST_F(MoneyTest, TheLedgerBooksIntoTheMonthAndTheYear)
{
    AppData& g = gameInProgress();
    ASSERT_EQ(g.ledger.size(), 2u);
    g.addLedger(1, 3, 10);
    g.addLedger(1, 3, -2);
    // Two bookings of INT_MAX add up to 4294967294, more than an int can hold.
    g.addLedger(0, 0, INT_MAX);
    g.addLedger(0, 0, INT_MAX);
    for (const auto& table : g.ledger) {
        EXPECT_EQ(table[1][3], 8);
        EXPECT_EQ(table[0][0], 2LL * INT_MAX);
        EXPECT_EQ(table[0][5], 0);
    }
    g.resetLedger();
    EXPECT_EQ(g.ledger[1][0][0], 0);
}

TEST_F(MoneyTest, RandomTakesTheRemainderFirstThenTheAbsoluteValue)
{
    std::deque<int> draws;
    // The lambda holds draws by reference, so the source must be replaced before draws goes out of
    // scope; the empty source set further down does that.
    AppData::setRandomSource([&draws] {
        const int v = draws.front();
        draws.pop_front();
        return v;
    });
    // 648 is what -2147483648 leaves after % 1000 and a change of sign. Its absolute value does
    // not fit an int, hence the remainder first.
    const struct {
        int first;
        int second;
        int n;
        int result;
    } cases[] = {
        {2147483647, 1, 1000, 648},
        {1073741823, 5, 7, 0},
        {0, 0, 1000, 647},
        {123, 456, 1, 0},
    };
    for (const auto& c : cases) {
        draws = {c.first, c.second};
        EXPECT_EQ(AppData::random(c.n), c.result) << c.first << " " << c.second;
    }
    // No draw for an empty range.
    draws = {};
    EXPECT_EQ(AppData::random(0), 0);

    // A fixed seed replays the same numbers.
    AppData::setRandomSource({});
    AppData::seedRandom(77);
    const int a = AppData::random(1000000), b = AppData::random(1000000);
    AppData::seedRandom(77);
    EXPECT_EQ(AppData::random(1000000), a);
    EXPECT_EQ(AppData::random(1000000), b);
}

TEST_F(MoneyTest, GradesRoundingNightHoursAndGarageCapacity)
{
    const int grades[][2] = {{69, 0}, {70, 1}, {90, 1}, {91, 2}, {100, 2}, {101, 3}, {INT_MIN, 0}};
    for (const auto& c : grades) {
        EXPECT_EQ(AppData::gradeOf(c[0]), c[1]) << c[0];
    }
    // Halves go away from zero: floor(x + 0.5) would turn -2.5 into -2 instead of -3.
    const struct {
        float x;
        int result;
    } rounds[] = {{2.5f, 3}, {-2.5f, -3}, {-0.4f, 0}, {2.49f, 2}, {0.0f, 0}};
    for (const auto& c : rounds) {
        EXPECT_EQ(AppData::round(c.x), c.result) << c.x;
    }
    // Night lasts until 18000 seconds (5:00) and starts again at exactly 75600 (21:00).
    const struct {
        int seconds;
        bool night;
    } hours[] = {{0, true}, {17999, true}, {18000, false}, {75599, false}, {75600, true}, {86399, true}};
    for (const auto& c : hours) {
        EXPECT_EQ(AppData::isNightHour(c.seconds), c.night) << c.seconds;
    }

    AppData& g = gameInProgress();
    g.gameRecord->ints[3] = 75600;
    EXPECT_TRUE(g.isNight());
    const int garages[][2] = {{0, 2}, {1, 4}, {2, 6}, {5, 6}, {-1, 6}};
    for (const auto& c : garages) {
        g.gameRecord->ints[16] = c[0];
        EXPECT_EQ(g.getGarageCapacity(), c[1]) << c[0];
    }
}
