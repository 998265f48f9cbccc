/*
 * Tests the background music from the calls the game makes down to the device's queue. The music,
 * its name and loop flag, the audio session and the path resolver are shared by the whole process,
 * so the fixture sets them before each test and puts them back after it. The tests follow one
 * piece through play, pause, stop, other audio, suspend and terminate, checking what is remembered
 * apart from what is heard. The last test leaves the music out and feeds the shared output
 * directly.
 */
#include "platform/audio/Music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/MusicDecoder.h"
#include "platform/audio/MusicOutput.h"
#include "platform/audio/SoundEffects.h"

namespace {

// A bundle with one piece of music and one effect; the music plays on OpenAL Soft's null device.
class MusicTest : public ::testing::Test {
  protected:
    // The tests only read these files, so one set serves the whole suite. The piece beside the
    // bundle really exists: a test that asks for "../outside" fails to play it because of where it
    // lies, not because it is missing.
    static void SetUpTestSuite() {
        folder = new TempFolder;
        std::filesystem::create_directory(folder->file("bundle"));
        writeToneM4a(folder->file("bundle/bgm_01.m4a"), 0.5);
        writeToneM4a(folder->file("outside.m4a"), 0.5);
        writeToneWav(folder->file("bundle/click.wav"), 1.0);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        setAudioPathResolver(bundleDirectoryResolver(folder->file("bundle")));
        setOtherAudioPlayingForTesting(false);
    }
    // The override is cleared before the refresh, which would otherwise ask while it may still be
    // true. The resolver goes last, after everything that might look up a file.
    void TearDown() override {
        terminateAudio();
        stopBackGroundMusic();
        setOtherAudioPlayingForTesting(false);
        refreshOtherAudioPlaying();
        setAudioPathResolver({});
    }

    static TempFolder* folder;
};

TempFolder* MusicTest::folder = nullptr;

TEST_F(MusicTest, StopForgetsThePiecePauseKeepsIt) {
    initBackGroundMusic();
    EXPECT_FALSE(isBackGroundMusicPlaying()); // made at launch, not started

    playBackGroundMusic("bgm_01", true);
    EXPECT_TRUE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01");
    EXPECT_EQ(getBackGroundMusicLoop(), 1);

    pauseBackGroundMusic();
    EXPECT_FALSE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01");
    resumeBackGroundMusic();
    EXPECT_TRUE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicLoop(), 1);

    stopBackGroundMusic();
    EXPECT_FALSE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "");
    EXPECT_EQ(getBackGroundMusicLoop(), 0);
    // Stopping cleared the name, so there is nothing to resume, unlike after the pause above.
    resumeBackGroundMusic();
    EXPECT_FALSE(isBackGroundMusicPlaying());
}

TEST_F(MusicTest, WhileOtherAudioPlaysThePieceIsRememberedButSilent) {
    startAudioAtLaunch();
    setOtherAudioPlayingForTesting(true);
    // Setting the override alone is not enough: the session's category is chosen anew in this
    // call, here and again once the other audio has gone.
    applyAudioCategory();
    EXPECT_TRUE(isOtherAudioPlaying());
    EXPECT_EQ(getAudioSessionCategory(), AudioSessionCategory::AmbientSound);
    EXPECT_FALSE(isAudioSessionActive());

    playBackGroundMusic("bgm_01", true);
    EXPECT_FALSE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01");
    // Level 2 would be a gain of 0.4, so a gain still at 1.0 shows that the call changed nothing.
    setBackGroundMusicVolume(2);
    EXPECT_FLOAT_EQ(getBackGroundMusic()->getVolume(), 1.0f); // left alone meanwhile

    // The other audio has gone when the game becomes active again.
    setOtherAudioPlayingForTesting(false);
    applyAudioCategory();
    EXPECT_EQ(getAudioSessionCategory(), AudioSessionCategory::SoloAmbientSound);
    EXPECT_TRUE(isAudioSessionActive());
    // The piece has not sounded yet; it starts from the name remembered by the play call above.
    resumeBackGroundMusic();
    EXPECT_TRUE(isBackGroundMusicPlaying());
}

TEST_F(MusicTest, MissingPieceOrNameOutsideTheBundlePlaysNothing) {
    initBackGroundMusic();
    for (const char* name : {"bgm_99", "../outside", "", "/etc/hostname"}) {
        SCOPED_TRACE(name);
        playBackGroundMusic(name, true);
        // The update comes before the check, so a piece that only started there would be caught
        // too.
        updateBackGroundMusic();
        EXPECT_FALSE(isBackGroundMusicPlaying());
    }
    // A good name still plays after the four failures: they leave nothing behind that blocks the
    // next piece.
    playBackGroundMusic("bgm_01", false);
    EXPECT_TRUE(isBackGroundMusicPlaying());
}

TEST_F(MusicTest, WithoutAMusicObjectNothingHappens) {
    releaseBackGroundMusic();
    EXPECT_EQ(getBackGroundMusic(), nullptr);
    setOtherAudioPlayingForTesting(true);
    refreshOtherAudioPlaying();
    // The override says true, but without a music object the refresh does not take it up.
    EXPECT_FALSE(isOtherAudioPlaying());
    setBackGroundMusicVolume(3);
    updateBackGroundMusic();
    pauseBackGroundMusic();
    EXPECT_FALSE(isBackGroundMusicPlaying());
}

TEST_F(MusicTest, SuspendReleasesEffectsAndPausesMusicResumeRestartsIt) {
    startAudioAtLaunch();
    EXPECT_EQ(getAudioSessionCategory(), AudioSessionCategory::SoloAmbientSound);
    playBackGroundMusic("bgm_01", true);
    playSoundEffect(4, "click", false);
    ASSERT_TRUE(hasSoundEffectContext());

    // The effects lose their slots and their context, while the music is only paused and keeps its
    // name for the resume below.
    suspendAudio();
    EXPECT_FALSE(hasSoundEffectContext());
    EXPECT_EQ(getSoundEffect(4), nullptr);
    EXPECT_FALSE(isBackGroundMusicPlaying());

    applyAudioCategory();
    resumeBackGroundMusic();
    EXPECT_TRUE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01");

    terminateAudio();
    EXPECT_EQ(getBackGroundMusic(), nullptr);
    EXPECT_FALSE(isBackGroundMusicPlaying());
}

// The device's queue, as the music's stream sees it: what is queued counts until the device
// has played it, and after the device ran dry what comes next plays as well.
TEST(MusicOutputTest, WhatIsQueuedCountsUntilPlayedAlsoAfterTheDeviceRanDry) {
    using namespace std::chrono_literals;
    releaseBackGroundMusic(); // a device of this test's own
    MusicOutput* out = sharedMusicOutput();
    ASSERT_NE(out, nullptr);
    // A tenth of a second: at 44100 frames of two channels that is 8820 samples, or 17640 bytes.
    const std::vector<std::int16_t> tenth(kMusicOutputRate / 10 * kMusicOutputChannels, 1000);
    const std::size_t tenthBytes = tenth.size() * sizeof(std::int16_t);
    // Polls with a limit of 3 seconds, so a device that never plays its queue fails the test
    // instead of hanging it.
    auto playedOut = [out] {
        for (auto until = std::chrono::steady_clock::now() + 3s;
             out->queuedBytes() > 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(10ms);
        return out->queuedBytes() == 0;
    };
    out->start();
    // The second round begins with an empty queue, where an OpenAL source has stopped by itself.
    // As start() is called only once, queueing has to set it playing again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        out->queue(tenth.data(), tenth.size());
        out->queue(tenth.data(), tenth.size());
        // Two pieces were just queued and the first takes a tenth of a second to play, so more
        // than one must still count.
        EXPECT_GT(out->queuedBytes(), tenthBytes);
        EXPECT_LE(out->queuedBytes(), 2 * tenthBytes);
        EXPECT_TRUE(playedOut());
    }
    // Stopping drops what has not been played yet; the count is zero at once, without waiting.
    out->queue(tenth.data(), tenth.size());
    out->stop();
    EXPECT_EQ(out->queuedBytes(), 0u);
    closeSharedMusicOutput();
}

} // namespace
