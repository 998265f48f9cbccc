#include "GameStateFixture.h"

// The language is tested once, when the first game state builds its tables,
// so this runs in a program of its own.
using JapaneseDefaultsTest = GameStateFixture;

TEST_F(JapaneseDefaultsTest, DefaultSettingsInJapanUseYenAndKilometres)
{
    hooks.japanese = true;
    game().resetSettings();
    EXPECT_EQ(game().settingsRecord.ints,
        (std::vector<int>{100, 0, 0, 3, 3, 0, -1, -1, -1, -1, 0, 0, 0, -1, 0, 0, -1, 0, 1, 1, 0}));
}
