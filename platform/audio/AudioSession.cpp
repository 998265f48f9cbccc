/*
 * The session's category and active flag live in one shared state, which applyAudioCategory sets
 * from the music's answer about other audio. Launch, suspend and termination combine the music and
 * effect calls: suspending only pauses the music, whereas terminating releases it.
 */
#include "platform/audio/AudioSession.h"

#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

namespace {

struct SessionState {
    bool otherAudioForTesting = false;
    AudioSessionCategory category = AudioSessionCategory::None;
    bool active = false;
};

SessionState& session() {
    static SessionState state;
    return state;
}

} // namespace

bool queryOtherAudioPlaying() {
    return session().otherAudioForTesting;
}

void setOtherAudioPlayingForTesting(bool playing) {
    session().otherAudioForTesting = playing;
}

void applyAudioCategory() {
    // The refresh comes first, since the test below would otherwise use the answer from an earlier
    // call and could choose the wrong category.
    refreshOtherAudioPlaying();
    SessionState& s = session();
    if (isOtherAudioPlaying()) {
        s.category = AudioSessionCategory::AmbientSound;
        s.active = false;
    } else {
        s.category = AudioSessionCategory::SoloAmbientSound;
        s.active = true;
    }
}

AudioSessionCategory getAudioSessionCategory() {
    return session().category;
}

bool isAudioSessionActive() {
    return session().active;
}

void startAudioAtLaunch() {
    initBackGroundMusic();
    clearSoundEffects();
    applyAudioCategory();
}

void suspendAudio() {
    releaseAllSoundEffects();
    pauseBackGroundMusic();
}

void terminateAudio() {
    releaseAllSoundEffects();
    releaseBackGroundMusic();
}
