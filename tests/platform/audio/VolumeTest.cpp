/*
 * Checks the step from a settings level to a gain, first in the conversion itself, then as it
 * arrives at the music and at one effect.
 */
#include "platform/audio/Volume.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

namespace {

// The settings' levels reach the music's gain and an effect's OpenAL source alike.
TEST(VolumeTest, LevelsGiveOneFifthOfGainEachUpToFull) {
    TempFolder bundle;
    writeToneWav(bundle.file("bell.wav"), 0.2);
    setAudioPathResolver(bundleDirectoryResolver(bundle.path()));
    initBackGroundMusic();
    // The effect must have been played once before its volume can be set, as an empty slot ignores
    // the call.
    playSoundEffect(5, "bell", false);
    ASSERT_NE(getSoundEffect(5), nullptr);

    // Level 3 gives 3 / 5 = 0.6; levels below 0 or above 5 stay at the ends. The second 3 comes
    // after full gain, so turning down is covered too.
    const std::pair<int, float> cases[] = {{-1, 0.0f}, {0, 0.0f}, {1, 0.2f}, {2, 0.4f}, {3, 0.6f},
                                           {4, 0.8f},  {5, 1.0f}, {7, 1.0f}, {3, 0.6f}, {-5, 0.0f}};
    for (auto [level, gain] : cases) {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(soundLevelToGain(level), gain);
        setBackGroundMusicVolume(level);
        EXPECT_FLOAT_EQ(getBackGroundMusic()->getVolume(), gain);
        setSoundEffectVolume(5, level);
        EXPECT_FLOAT_EQ(getSoundEffect(5)->getVolume(), gain);
    }

    releaseAllSoundEffects();
    releaseBackGroundMusic();
    setAudioPathResolver({});
}

} // namespace
