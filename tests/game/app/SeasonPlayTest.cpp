// A new game played in process by the season player through its first two
// game years, every race day included, every week checked; the game saved
// at the end compared with a committed reference record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedRecords.h"
#include "SeasonPlayer.h"

namespace {

class SeasonPlayTest : public SeasonPlayer {};

TEST_F(SeasonPlayTest, TwoGameYearsWithEveryRaceDayHoldEveryWeeklyCheck) {
    startNewGame(7);
    ASSERT_TRUE(faults.empty()) << joined(faults);
    const int start = stamp();
    playUntil(start + stampOf(2, 0, 0));
    EXPECT_EQ(faults, std::vector<std::string>{}) << joined(faults);
    EXPECT_EQ(stamp(), start + stampOf(2, 0, 0));
    EXPECT_EQ(weeks, 2 * 48);
    EXPECT_EQ(yearsChecked, 2) << "a save at each year's end loaded back";
    // The seasons as played: races and series entered and run, cars built,
    // research started, parts fitted, a sponsor signed, a mechanic hired
    // once their menus opened (the first contract to renew comes in the
    // third year: SeasonBalanceTest plays it).
    EXPECT_GE(done[kEntered], 20);
    EXPECT_GE(raceDays, 30);
    EXPECT_GE(done[kCarDeveloped], 2);
    EXPECT_GE(done[kResearched], 1);
    EXPECT_GE(done[kFitted], 1);
    EXPECT_GE(done[kSponsorSigned], 1);
    EXPECT_GE(done[kHired], 1);

    data()->saveGame(false);
    savedrecords::expectMatchesReference(stored("SAVE_1"), "season-two-years");
}

} // namespace
