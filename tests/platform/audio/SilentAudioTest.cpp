// A machine without any sound device: the game plays on, silent, and does not try to
// open a device again on every frame.
#include <gtest/gtest.h>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/MusicOutput.h"
#include "platform/audio/SoundEffects.h"

namespace {

TEST(SilentAudioTest, NoDeviceRunsSilentlyAndTriesOncePerStretch) {
    TempFolder bundle;
    writeToneWav(bundle.file("beep.wav"), 0.5);
    writeToneM4a(bundle.file("bgm_02.m4a"), 0.5);
    setAudioPathResolver(bundleDirectoryResolver(bundle.path()));

    startAudioAtLaunch();
    for (int frame = 0; frame < 100; ++frame) {
        if (frame % 10 == 0) playBackGroundMusic("bgm_02", true);
        playSoundEffect(frame % 12, "beep", false);
        setSoundEffectVolume(frame % 12, 3);
        EXPECT_FALSE(isSoundEffectPlaying(frame % 12));
        setBackGroundMusicVolume(4);
        updateBackGroundMusic();
        EXPECT_FALSE(isBackGroundMusicPlaying());
    }
    EXPECT_EQ(soundEffectDeviceOpenAttempts(), 1);
    EXPECT_EQ(musicOutputOpenAttempts(), 1);
    EXPECT_FALSE(hasSoundEffectContext());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_02");

    // Suspended and back: one more try for the effects, none for the music.
    suspendAudio();
    applyAudioCategory();
    resumeBackGroundMusic();
    playSoundEffect(0, "beep", false);
    EXPECT_EQ(soundEffectDeviceOpenAttempts(), 2);
    EXPECT_EQ(musicOutputOpenAttempts(), 1);

    terminateAudio();
    setAudioPathResolver({});
}

} // namespace
