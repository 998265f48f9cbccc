// The stand-ins of the race day's two screens: the practice run and the
// level-ups, opened as the result phases open them.
#include "ScreensFixture.h"

#include "game/menus/SubForm.h"

namespace {

class RaceStandInsTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
        startGame();
    }
};

TEST_F(RaceStandInsTest, TheLevelUpScreenStartsEachListedLevelWithoutExperience) {
    CarData* body = g().carBodies.get(0);
    PartsData* part = g().parts.get(0);
    body->expPoints = 50;
    part->expPoints = 20;
    auto* screen = new SubForm(72);
    screen->values = {0, 0, body->id, 3, 1, part->id, 0};
    opener(screen);
    frames(3);
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_EQ(body->expPoints, 0);
    EXPECT_EQ(part->expPoints, 0);
}

TEST_F(RaceStandInsTest, APracticeRunWithoutItsRacerClosesWithoutATime) {
    auto* screen = new SubForm(65);
    screen->values = {-1, 0, -1};
    opener(screen);
    frames(3);
    EXPECT_EQ(results, std::vector<int>{-1});
}

} // namespace
