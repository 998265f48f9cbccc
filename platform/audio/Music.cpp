/*
 * Keeps one current music object together with the remembered name and loop flag, and passes calls
 * on to the object's implementation. A cached flag for other applications' audio gates playing,
 * stopping and the volume. It changes only when it is refreshed, so refresh it before resuming if
 * the answer must be current.
 */
#include "platform/audio/Music.h"

#include <memory>

#include "platform/audio/AudioSession.h"
#include "platform/audio/BackGroundMusicImpl.h"
#include "platform/audio/Volume.h"

namespace {

struct MusicState {
    std::unique_ptr<BackGroundMusic> currentMusic;
    std::string musicName;
    int musicLoop = 0;
    bool otherAudioPlaying = false;
};

MusicState& music() {
    static MusicState state;
    return state;
}

bool otherAudio() {
    return music().otherAudioPlaying;
}

} // namespace

BackGroundMusic::BackGroundMusic(const std::string& name, const std::string& extension)
    : impl(new Impl(name, extension)) {}

void BackGroundMusic::play(bool loop) {
    if (!otherAudio()) impl->play(loop);
}

// While the flag is set this does nothing, like play and setVolume; update and getVolume still
// reach the implementation.
void BackGroundMusic::stop() {
    if (!otherAudio()) impl->stop();
}

bool BackGroundMusic::isPlaying() const {
    return !otherAudio() && impl->isPlaying();
}

void BackGroundMusic::setVolume(float gain) {
    if (!otherAudio()) impl->setVolume(gain);
}

float BackGroundMusic::getVolume() const {
    return impl->getVolume();
}

void BackGroundMusic::update() {
    impl->update();
}

void initBackGroundMusic() {
    MusicState& s = music();
    // Deletes the old object before the new one is built, so the two never exist side by side.
    s.currentMusic.reset();
    s.currentMusic = std::make_unique<BackGroundMusic>("bgm_00", "m4a");
    s.musicLoop = 0;
}

void playBackGroundMusic(const std::string& name, bool loop) {
    MusicState& s = music();
    s.musicName = name;
    if (s.currentMusic) {
        s.currentMusic->stop();
        s.currentMusic.reset();
    }
    s.currentMusic = std::make_unique<BackGroundMusic>(name, "m4a");
    s.currentMusic->play(loop);
    s.musicLoop = loop ? 1 : 0;
}

void stopBackGroundMusic() {
    MusicState& s = music();
    if (s.currentMusic) s.currentMusic->stop();
    s.musicName.clear();
    s.musicLoop = 0;
}

void pauseBackGroundMusic() {
    MusicState& s = music();
    if (s.currentMusic) s.currentMusic->stop();
}

void resumeBackGroundMusic() {
    MusicState& s = music();
    // The name decides: pausing keeps it, stopping clears it, so stopped music does not come back
    // here. If other audio blocks the start, the name still stays for a later call.
    if (!isBackGroundMusicPlaying() && !s.musicName.empty()) {
        std::string name = s.musicName;
        playBackGroundMusic(name, s.musicLoop != 0);
    }
}

void releaseBackGroundMusic() {
    music().currentMusic.reset();
    closeSharedMusicOutput();
}

void setBackGroundMusicVolume(int level) {
    MusicState& s = music();
    if (s.currentMusic) s.currentMusic->setVolume(soundLevelToGain(level));
}

bool isBackGroundMusicPlaying() {
    MusicState& s = music();
    return s.currentMusic && s.currentMusic->isPlaying();
}

bool isOtherAudioPlaying() {
    MusicState& s = music();
    return s.currentMusic ? s.otherAudioPlaying : false;
}

void refreshOtherAudioPlaying() {
    MusicState& s = music();
    if (s.currentMusic) s.otherAudioPlaying = queryOtherAudioPlaying();
}

void updateBackGroundMusic() {
    MusicState& s = music();
    if (s.currentMusic) s.currentMusic->update();
}

// The pointer is not owned by the caller and dangles after the next init, play or release.
const BackGroundMusic* getBackGroundMusic() {
    return music().currentMusic.get();
}

// Refers to the live string, so its text changes with the next play or stop.
const std::string& getBackGroundMusicName() {
    return music().musicName;
}

int getBackGroundMusicLoop() {
    return music().musicLoop;
}
