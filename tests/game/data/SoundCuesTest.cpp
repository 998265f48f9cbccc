/*
 * Checks which sound calls the music and effect functions send out, and in which order, by
 * comparing the log in hooks.calls. Each test starts from withCues(), which sets volumes and a
 * small cue table and then empties the log.
 */
#include "GameStateFixture.h"

class SoundCuesTest : public GameStateFixture {
protected:
    AppData& withCues()
    {
        AppData& g = game();
        g.resetSettings();
        g.settingsRecord.ints[3] = 2;
        g.settingsRecord.ints[4] = 4;
        // The names cover the suffix rule: just the last suffix is dropped, so a.m4a.bak plays as
        // a.m4a, and room stays whole.
        g.soundNames = {String("title.m4a"), String("room"), String("ok.wav"), String("a.m4a.bak")};
        hooks.calls.clear();
        return g;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SoundCuesTest, MusicPlaysOnceAndRestartsOnlyAfterAStop)
{
    AppData& g = withCues();
    g.playBgm(0);
    g.playBgm(0);
    EXPECT_EQ(g.currentBgm, 0);
    EXPECT_EQ(hooks.calls, (Calls{"music title loop", "music volume 2"}));

    hooks.calls.clear();
    g.playBgm(-1);
    EXPECT_EQ(g.currentBgm, -1);
    g.playBgm(0);
    // Changing to another cue sends no stop first; -1 is what stops the music and lets cue 0 start
    // again.
    g.playBgm(1);
    g.playBgm(3);
    EXPECT_EQ(hooks.calls, (Calls{"music stop", "music title loop", "music volume 2", "music room loop",
                               "music volume 2", "music a.m4a loop", "music volume 2"}));
    // The level given by the settings is not taken as applied.
    EXPECT_EQ(g.appliedBgmVolume, -1);

    hooks.calls.clear();
    g.stopBgm();
    EXPECT_EQ(g.currentBgm, -1);
    EXPECT_EQ(hooks.calls, (Calls{"music stop"}));
}

TEST_F(SoundCuesTest, MusicVolumeIsAppliedOnlyWhenItChanges)
{
    AppData& g = withCues();
    g.setBgmVolume(-3);
    // Sends nothing: -3 was raised to 0, which is therefore already applied.
    g.setBgmVolume(0);
    g.setBgmVolume(5);
    EXPECT_EQ(g.appliedBgmVolume, 5);
    EXPECT_EQ(hooks.calls, (Calls{"music volume 0", "music volume 5"}));
}

TEST_F(SoundCuesTest, EffectsPlayInTheSlotOfTheirCue)
{
    AppData& g = withCues();
    g.playSe(2);
    g.playSe(1);
    g.playSe(-1);
    EXPECT_EQ(hooks.calls, (Calls{"effect 2 ok", "effect volume 2 4", "effect 1 room", "effect volume 1 4",
                               "effects stop"}));
}

TEST_F(SoundCuesTest, CuesOutsideTheTablePlayNothing)
{
    AppData& g = withCues();
    g.playBgm(0);
    hooks.calls.clear();
    // The first index past the four names. It must neither stop nor replace the music playing.
    g.playBgm(4);
    g.playSe(4);
    g.playSe(239);
    EXPECT_EQ(g.currentBgm, 0);
    EXPECT_TRUE(hooks.calls.empty());
}
