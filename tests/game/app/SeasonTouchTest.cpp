// The season player's seeded game played by taps alone with the compact
// pad through its first year and a half, every deed of the player included
// (improvements, painting, dismantling, a save loaded again from the
// title), and on to its first contract's end: each done by taps on what the
// screen shows, and no action left that no touch area offers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SeasonPlayer.h"
#include "engine/surfaces/GamePad.h"

namespace {

class SeasonTouchTest : public SeasonPlayer {
  protected:
    // The actions missed, each once, with how often.
    std::string missed() const {
        std::map<std::string, int> counts;
        for (const std::string& action : touchActionsMissing)
            ++counts[action];
        std::string out;
        for (const auto& [action, n] : counts)
            out += "\n  " + action + " (" + std::to_string(n) + "x)";
        return out;
    }
};

TEST_F(SeasonTouchTest, AYearAndAHalfByTapsAloneDoesEveryDeedOfTheKeys) {
    byTouch = true;
    everyDeed = true;
    startNewGame(7);
    ASSERT_TRUE(faults.empty()) << faults.front();
    ASSERT_TRUE(touchActionsMissing.empty()) << "from the title: " << touchActionsMissing.front();
    EXPECT_EQ(GamePad::getInstance()->getMode(), 1) << "the compact pad: two soft keys and the arrow";
    while (weeks < 72 && playWeek()) {
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    ASSERT_EQ(touchActionsMissing.size(), 0u)
        << "the first action no tap could do: " << touchActionsMissing.front() << "; all:" << missed();
    EXPECT_GT(taps, 0);
    EXPECT_GE(done[kEntered], 10);
    EXPECT_GE(raceDays, 10);
    EXPECT_GE(done[kCarDeveloped], 1);
    EXPECT_GE(done[kResearched], 1);
    EXPECT_GE(done[kFitted], 1);
    EXPECT_GE(done[kSponsorSigned], 1);
    EXPECT_GE(done[kHired], 1);
    EXPECT_GE(done[kImprovedPart], 1);
    EXPECT_GE(done[kImprovedBody], 1);
    EXPECT_EQ(done[kPainted], 1);
    EXPECT_EQ(done[kDismantled], 1);
    EXPECT_EQ(done[kSavedAndLoaded], 1);

    // The first contract comes to its end later (week 109 of this game: a
    // driver alone in a busy group finishes the work first): played on by
    // taps until it is answered.
    while (done[kRenewed] + done[kReleased] == 0 && weeks < 130 && playWeek()) {
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    ASSERT_EQ(touchActionsMissing.size(), 0u)
        << "the first action no tap could do: " << touchActionsMissing.front() << "; all:" << missed();
    EXPECT_GE(done[kRenewed], 1) << "released " << done[kReleased] << " by week " << weeks;
}

} // namespace
