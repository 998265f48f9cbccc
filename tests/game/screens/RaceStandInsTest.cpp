// The race day's two screens as the result phases open them: the practice
// run's stand-in and the level-up screen's entries.
#include "ScreensFixture.h"

#include "game/data/SubScreenFactory.h"
#include "game/menus/SubForm.h"
#include "game/race/view/RaceForm.h"

namespace {

class RaceStandInsTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
        startGame();
    }
};

TEST_F(RaceStandInsTest, TheRaceFormHandsTheLevelUpsToTheirScreenAsRowsWithTheDriver) {
    auto* race = form<RaceForm>(data()->raceForm);
    auto* screen = dynamic_cast<SubForm*>(subScreens().create(72, {5, 0, 1, 3, 1, 2, 0}));
    ASSERT_NE(screen, nullptr);
    race->openChildScreen(screen);
    EXPECT_EQ(race->childForm, screen);
    EXPECT_EQ(screen->targetIndex, 5);
    EXPECT_EQ(screen->rows, (std::vector<std::vector<int>>{{0, 1, 3}, {1, 2, 0}}));
    race->takeScreenResult();
}

TEST_F(RaceStandInsTest, APracticeRunWithoutItsRacerClosesWithoutATime) {
    auto* screen = new SubForm(65);
    screen->values = {-1, 0, -1};
    opener(screen);
    frames(3);
    EXPECT_EQ(results, std::vector<int>{-1});
}

} // namespace
