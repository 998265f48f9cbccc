// The whole seeded game of the season player (as season_bench plays it),
// its balance report held against what the screens tell the player: the
// grades and bars of the cars, the qualifying against the rivals, the laps
// against the qualifying estimate, the length of a race day, the gears, the
// wear, the prizes and the money.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "SeasonPlayer.h"

namespace {

class SeasonBalanceTest : public SeasonPlayer {};

// A race day of the first season at normal speed: 20 frames a second.
constexpr int kFiveMinutes = 5 * 60 * 20;
// Bars in per mille.
constexpr int kQuarter = 250;
constexpr int kHalf = 500;
constexpr int kThreeQuarters = 750;

TEST_F(SeasonBalanceTest, TheSeededGameReadsAsItPlays) {
    startNewGame(7);
    while (playWeek()) {
    }
    finish();
    ASSERT_EQ(faults, std::vector<std::string>{}) << joined(faults);
    const std::string report = balanceReport();
    SCOPED_TRACE(report);
    const std::vector<SeasonBalance::Year>& years = balance.years;
    ASSERT_GE(years.size(), 14U);
    const SeasonBalance::Year& first = years.front();
    const SeasonBalance::Year& last = years.back();

    // The grades: the first car's first races on a "△" or "○" road, "◎" in
    // later years; the bodies' appeal and repair over the game show all four
    // marks.
    ASSERT_GE(first.races.size(), 3U);
    for (size_t r = 0; r < 3; ++r)
        EXPECT_TRUE(first.races[r].grade == 1 || first.races[r].grade == 2) << "race " << r;
    int laterTop = 0;
    std::array<int, 4> appeal{};
    std::array<int, 4> repair{};
    for (const SeasonBalance::Year& y : years) {
        if (y.year >= 2) laterTop += y.roadGrades[3];
        for (size_t g = 0; g < 4; ++g) {
            appeal[g] += y.appealGrades[g];
            repair[g] += y.repairGrades[g];
        }
    }
    EXPECT_GT(laterTop, 0);
    for (size_t g = 0; g < 4; ++g) {
        EXPECT_GT(appeal[g], 0) << "appeal grade " << g;
        EXPECT_GT(repair[g], 0) << "repair grade " << g;
    }

    // The machine card's bars: a quarter to a half for the first car, three
    // quarters or more for the best car at the ending.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GE(first.bestFills[k], kQuarter) << "value " << k;
        EXPECT_LE(first.bestFills[k], kHalf) << "value " << k;
        EXPECT_GE(last.bestFills[k], kThreeQuarters) << "value " << k;
    }

    // Qualifying: a car as good as its rivals (its own values within a
    // tenth of theirs) inside their spread in half the races at least (the
    // seeded game has about twenty such races: 11 and 12 of 20 by the
    // draws), on pole sometimes but not always; a car a sixth weaker behind
    // most of them.
    int equal = 0, equalWithin = 0, equalPoles = 0, weaker = 0, weakerBehind = 0;
    std::map<int, std::vector<int>> estimates;
    std::map<int, std::vector<int>> laps;
    for (const SeasonBalance::Year& y : years) {
        for (const SeasonBalance::Race& r : y.races) {
            if (r.ownSum * 10 >= r.rivalSum * 9 && r.ownSum * 10 <= r.rivalSum * 11) {
                ++equal;
                if (r.playerTime >= r.rivalFastest && r.playerTime <= r.rivalSlowest) ++equalWithin;
                if (r.place == 0) ++equalPoles;
            } else if (r.ownSum * 6 <= r.rivalSum * 5) {
                ++weaker;
                if (r.place * 2 >= r.cars) ++weakerBehind;
            }
        }
        for (const auto& [circuit, times] : y.estimates)
            estimates[circuit].insert(estimates[circuit].end(), times.begin(), times.end());
        for (const auto& [circuit, times] : y.laps)
            laps[circuit].insert(laps[circuit].end(), times.begin(), times.end());
    }
    ASSERT_GE(equal, 10);
    EXPECT_GE(equalWithin * 2, equal);
    EXPECT_GT(equalPoles, 0);
    EXPECT_LT(equalPoles, equal);
    ASSERT_GE(weaker, 5);
    EXPECT_GE(weakerBehind * 10, weaker * 6);

    // The qualifying page and the race agree: on every circuit the rivals'
    // median lap within a quarter of their median estimate.
    ASSERT_EQ(estimates.size(), 4U);
    for (const auto& [circuit, times] : estimates) {
        const int estimate = median(times);
        const int lap = median(laps[circuit]);
        EXPECT_GE(lap * 4, estimate * 3) << "circuit " << circuit;
        EXPECT_LE(lap * 4, estimate * 5) << "circuit " << circuit;
    }

    // A first-season race day, line-up to the room, within five minutes; the
    // fastest cars of the finished game in the top gear.
    EXPECT_LE(first.longestRaceDay, kFiveMinutes);
    EXPECT_EQ(last.topGear, 7);

    // Wear: no car of the first season wrecked while the groups repair; a
    // race takes a visible share of a car's durability and never half of it,
    // so that a car raced without repairs wears for two races at least
    // before it is wrecked.
    EXPECT_EQ(first.wrecks, 0);
    for (const SeasonBalance::Year& y : years) {
        if (y.wornRacers == 0) continue;
        EXPECT_LT(y.wearMost, 500) << "year " << y.year + 1;
        EXPECT_GE(y.wearSum / y.wornRacers, 50) << "year " << y.year + 1;
    }

    // Every entry's first place pays; the staff are paid through the first
    // three years and the money is not gone; contracts are renewed.
    EXPECT_GE(done[kRenewed], 1);
    EXPECT_GE(done[kSold], 1) << "a car sold for a better one";
    for (const auto& [entry, prize] : balance.firstPrizes)
        EXPECT_GT(prize, 0) << "entry " << entry;
    for (size_t y = 0; y < 3; ++y) {
        EXPECT_GT(years[y].moneyAtEnd, 0) << "year " << y + 1;
        ASSERT_EQ(years[y].ledger.size(), 2U);
        EXPECT_GT(years[y].ledger[1][3], 0) << "the mechanics paid in year " << y + 1;
    }
}

} // namespace
