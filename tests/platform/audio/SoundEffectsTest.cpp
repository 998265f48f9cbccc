/*
 * Tests the table of sound effects: which file a slot plays, which ids it takes, and when the
 * OpenAL device is opened and closed. A slot is filled by its first play and keeps its file until
 * the effects are released; the first play also opens the device, and releasing them all closes
 * it. Table, device and path resolver are shared by the process, so each test starts with an empty
 * table and without the music, and releases its effects at the end.
 */
#include "platform/audio/SoundEffects.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"

namespace {

// Effects on OpenAL Soft's null device, which plays in real time without a sound card.
class SoundEffectsTest : public ::testing::Test {
  protected:
    // Besides one good effect there is a file that starts like a WAV but has no sound in it, and a
    // good one outside the bundle, which only its place can rule out.
    static void SetUpTestSuite() {
        folder = new TempFolder;
        std::filesystem::create_directory(folder->file("bundle"));
        writeToneWav(folder->file("bundle/engine.wav"), 1.0);
        writeTextFile(folder->file("bundle/broken.wav"), "RIFF but not really");
        writeToneWav(folder->file("outside.wav"), 1.0);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        setAudioPathResolver(bundleDirectoryResolver(folder->file("bundle")));
        releaseBackGroundMusic(); // the music shares the context: here the effects alone hold it
        clearSoundEffects();
    }
    void TearDown() override {
        releaseAllSoundEffects();
        setAudioPathResolver({});
    }

    static TempFolder* folder;
};

TempFolder* SoundEffectsTest::folder = nullptr;

TEST_F(SoundEffectsTest, ASlotKeepsTheFileOfItsFirstPlay) {
    playSoundEffect(5, "engine", false);
    EXPECT_TRUE(isSoundEffectPlaying(5));
    stopAllSoundEffects();
    EXPECT_FALSE(isSoundEffectPlaying(5));
    // "missing" has no file: what plays is the slot's engine sound, from its start.
    playSoundEffect(5, "missing", false);
    EXPECT_TRUE(isSoundEffectPlaying(5));
    // Still one effect: the second name neither replaced the first nor took another slot.
    EXPECT_EQ(soundEffectCount(), 1);
}

TEST_F(SoundEffectsTest, IdsOutsideTheTableAreIgnored) {
    // 240 is the first id past the end, and the extreme values would show any arithmetic done on
    // an id before its range is checked.
    for (int id : {-1, 240, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        playSoundEffect(id, "engine", false);
        setSoundEffectVolume(id, 3);
        EXPECT_FALSE(isSoundEffectPlaying(id));
        EXPECT_EQ(getSoundEffect(id), nullptr);
    }
    stopAllSoundEffects();
    EXPECT_EQ(soundEffectCount(), 0);
    // Ids that are turned away must not open the device either.
    EXPECT_FALSE(hasSoundEffectContext());
    // The first and last slots are in the table.
    playSoundEffect(0, "engine", false);
    playSoundEffect(239, "engine", false);
    EXPECT_TRUE(isSoundEffectPlaying(0));
    EXPECT_TRUE(isSoundEffectPlaying(239));
}

TEST_F(SoundEffectsTest, ReleasingTheLastEffectClosesTheDeviceAndTheNextPlayReopensIt) {
    // The counter runs on through the whole process, so the test compares with its value at the
    // start.
    int opened = soundEffectDeviceOpenAttempts();
    playSoundEffect(1, "engine", false);
    playSoundEffect(2, "engine", false);
    EXPECT_TRUE(hasSoundEffectContext());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    // Two effects share one device: the second play opens nothing.
    EXPECT_EQ(soundEffectDeviceOpenAttempts(), opened + 1);

    releaseAllSoundEffects();
    EXPECT_FALSE(hasSoundEffectContext());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(soundEffectCount(), 0);
    EXPECT_EQ(getSoundEffect(1), nullptr);

    playSoundEffect(1, "engine", false);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(soundEffectDeviceOpenAttempts(), opened + 2);
    EXPECT_TRUE(isSoundEffectPlaying(1));
}

TEST_F(SoundEffectsTest, MissingDamagedOrOutsideFilesPlayNothing) {
    const char* names[] = {"missing", "broken", "../outside", "/tmp/engine", ""};
    // Each name gets a slot of its own, since a used slot would stay with its first file and never
    // try the next name.
    int id = 10;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        playSoundEffect(id, name, false);
        setSoundEffectVolume(id, 5);
        EXPECT_FALSE(isSoundEffectPlaying(id));
        EXPECT_NE(getSoundEffect(id), nullptr); // the slot is taken: no new load each play
        ++id;
    }
}

TEST_F(SoundEffectsTest, EmptySlotIsNotPlaying) {
    EXPECT_FALSE(isSoundEffectPlaying(7));
    // Setting a volume does not fill the slot.
    setSoundEffectVolume(7, 3);
    EXPECT_EQ(getSoundEffect(7), nullptr);
}

} // namespace
