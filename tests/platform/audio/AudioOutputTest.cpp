// What the game plays reaches a sound device: OpenAL Soft's wave writer for effects and
// SDL's disk driver for music, both written to files that sox measures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kRawMusic = "-t raw -r 44100 -e signed -b 16 -c 2";

TEST(AudioOutputTest, EffectIsMixedIntoTheWaveWriter) {
    TempFolder folder;
    std::ofstream(folder.file("alsoft.conf"))
        << "[general]\ndrivers=wave\n[wave]\nfile=" << folder.file("out.wav") << "\n";
    // Read once, by the first OpenAL call of the process.
    ::setenv("ALSOFT_CONF", folder.file("alsoft.conf").c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    writeToneWav(folder.file("horn.wav"), 0.5);
    setAudioPathResolver(bundleDirectoryResolver(folder.path()));

    playSoundEffect(3, "horn", false);
    setSoundEffectVolume(3, 5);
    ASSERT_TRUE(isSoundEffectPlaying(3));
    auto until = std::chrono::steady_clock::now() + 5s;
    while (isSoundEffectPlaying(3) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
    }
    releaseAllSoundEffects(); // closing the device finishes the file
    setAudioPathResolver({});

    EXPECT_GT(soxRmsAmplitude(folder.file("out.wav")), 0.05);
}

// Plays the piece for `seconds` of frames and returns the RMS of what the device got.
double playMusicToDisk(const TempFolder& folder, const std::string& output, int level, double seconds) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", folder.file(output).c_str(), 1);
    playBackGroundMusic("theme", false);
    setBackGroundMusicVolume(level);
    EXPECT_TRUE(isBackGroundMusicPlaying());
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        updateBackGroundMusic();
        std::this_thread::sleep_for(50ms); // one frame
    }
    releaseBackGroundMusic(); // closing the device finishes the file
    return soxRmsAmplitude(std::string(kRawMusic) + " " + folder.file(output));
}

TEST(AudioOutputTest, MusicIsQueuedToTheDiskDriverWithItsGain) {
    TempFolder folder;
    writeToneM4a(folder.file("theme.m4a"), 1.0);
    setAudioPathResolver(bundleDirectoryResolver(folder.path()));

    double loud = playMusicToDisk(folder, "loud.raw", 5, 1.3);
    double muted = playMusicToDisk(folder, "muted.raw", 0, 1.3);
    setAudioPathResolver({});

    EXPECT_GT(loud, 0.1);
    // The level arrives right after the start: at most the device's own buffer is heard.
    EXPECT_LT(muted, loud / 4);
}

} // namespace
