// What the game plays reaches a sound device: OpenAL Soft's wave writer, whose file sox
// measures, takes the effects and the music alike.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

namespace {

using namespace std::chrono_literals;

// OpenAL Soft reads its settings once, at the process's first OpenAL call: one wave file for
// the whole program, written anew each time the device opens and finished when it closes.
class AudioOutputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        std::ofstream(folder->file("alsoft.conf"))
            << "[general]\ndrivers=wave\n[wave]\nfile=" << folder->file("out.wav") << "\n";
        ::setenv("ALSOFT_CONF", folder->file("alsoft.conf").c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
        writeToneWav(folder->file("horn.wav"), 0.5);
        writeToneM4a(folder->file("theme.m4a"), 1.0);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { setAudioPathResolver(bundleDirectoryResolver(folder->path())); }
    void TearDown() override {
        releaseAllSoundEffects();
        releaseBackGroundMusic();
        setAudioPathResolver({});
    }
    // The wave file of the device's last stretch, kept under its own name.
    static std::string keepOutput(const std::string& name) {
        std::filesystem::copy_file(folder->file("out.wav"), folder->file(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return folder->file(name);
    }

    // Plays the piece for `seconds` of frames and returns the RMS of what the device got.
    static double playMusic(const std::string& kept, int level, double seconds) {
        playBackGroundMusic("theme", false);
        setBackGroundMusicVolume(level);
        EXPECT_TRUE(isBackGroundMusicPlaying());
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            updateBackGroundMusic();
            std::this_thread::sleep_for(50ms); // one frame
        }
        releaseBackGroundMusic(); // closing the device finishes the file
        return soxRmsAmplitude(keepOutput(kept));
    }

    static TempFolder* folder;
};

TempFolder* AudioOutputTest::folder = nullptr;

TEST_F(AudioOutputTest, EffectIsMixedIntoTheWaveWriter) {
    playSoundEffect(3, "horn", false);
    setSoundEffectVolume(3, 5);
    ASSERT_TRUE(isSoundEffectPlaying(3));
    auto until = std::chrono::steady_clock::now() + 5s;
    while (isSoundEffectPlaying(3) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
    }
    releaseAllSoundEffects(); // closing the device finishes the file

    EXPECT_GT(soxRmsAmplitude(keepOutput("effect.wav")), 0.05);
}

TEST_F(AudioOutputTest, MusicIsQueuedToTheDeviceWithItsGain) {
    double loud = playMusic("loud.wav", 5, 1.3);
    double muted = playMusic("muted.wav", 0, 1.3);

    EXPECT_GT(loud, 0.1);
    // The level arrives right after the start: at most the device's own buffer is heard.
    EXPECT_LT(muted, loud / 4);
}

} // namespace
