/*
 * Plays sound files through OpenAL, each effect with a buffer and a source of its own, loaded when
 * it is constructed. The effects alive are counted: the first takes a hold on the shared OpenAL
 * context and the last one gives it back. When any step of loading fails, the effect stays without
 * a source; playing, stopping and setting its volume then do nothing, and its volume reads 0.
 */
#include <cstdio>

#include "platform/audio/AudioFiles.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SoundEffect.h"
#include "platform/audio/SoundLibraries.h"

namespace {

struct EffectDevice {
    int effectCount = 0;
    bool holding = false; // a hold on the shared OpenAL context
    // Stays true when the device closes, so a later opening does not initialise freealut again.
    bool alutReady = false;
    int openAttempts = 0;
};

EffectDevice& effects() {
    static EffectDevice device;
    return device;
}

void openEffectDevice() {
    EffectDevice& d = effects();
    ++d.openAttempts;
    d.holding = holdOpenAlContext();
    if (!d.holding) {
        std::fprintf(stderr, "sound effects: no sound device; effects stay silent\n");
        return;
    }
    // freealut loads files only after this, once per process.
    if (!d.alutReady) d.alutReady = openAl().alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
}

void closeEffectDevice() {
    EffectDevice& d = effects();
    if (!d.holding) return;
    d.holding = false;
    releaseOpenAlContext();
}

} // namespace

class SoundEffect::Impl {
  public:
    Impl(const std::string& name, const std::string& extension) {
        EffectDevice& d = effects();
        // Counted even when the opening fails, as the destructor always counts down. Only the step
        // from 0 to 1 tries the device: after a failure a second and third effect stay silent too,
        // and a new try comes once all are gone.
        if (++d.effectCount == 1) openEffectDevice();
        if (!d.holding || !d.alutReady) return;

        std::string path = resolveAudioFile(name + "." + extension);
        if (path.empty()) return; // not in the bundle: silent
        openAl().alGetError();
        buffer = openAl().alutCreateBufferFromFile(path.c_str());
        openAl().alutGetError();
        // Empties the error state, so that the check after alGenSources sees that call's error
        // alone.
        openAl().alGetError();
        if (buffer == AL_NONE) return; // freealut could not read it: silent
        openAl().alGenSources(1, &source);
        if (openAl().alGetError() != AL_NO_ERROR) {
            openAl().alDeleteBuffers(1, &buffer);
            buffer = AL_NONE;
            return;
        }
        hasSource = true;
        openAl().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        openAl().alGetError();
    }

    ~Impl() {
        if (hasSource) {
            openAl().alSourceStop(source);
            openAl().alGetError();
            // OpenAL refuses to delete a buffer still attached to a source, so the source lets go
            // of it first.
            openAl().alSourcei(source, AL_BUFFER, 0);
            openAl().alGetError();
            openAl().alDeleteBuffers(1, &buffer);
            openAl().alGetError();
            openAl().alDeleteSources(1, &source);
        }
        EffectDevice& d = effects();
        // Comes last: this may close the context, which the calls above need.
        if (--d.effectCount == 0) closeEffectDevice();
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ALuint buffer = AL_NONE;
    ALuint source = 0;
    bool hasSource = false;
};

SoundEffect::SoundEffect(const std::string& name, const std::string& extension)
    : impl(new Impl(name, extension)) {}

void SoundEffect::play() {
    // On a source already playing, this starts the sound again from its beginning.
    if (impl->hasSource) openAl().alSourcePlay(impl->source);
}

void SoundEffect::stop() {
    if (impl->hasSource) openAl().alSourceStop(impl->source);
}

bool SoundEffect::isPlaying() const {
    if (!impl->hasSource) return false;
    ALint state = 0;
    openAl().alGetSourcei(impl->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundEffect::setVolume(float gain) {
    if (impl->hasSource) openAl().alSourcef(impl->source, AL_GAIN, gain);
}

float SoundEffect::getVolume() const {
    if (!impl->hasSource) return 0.0f;
    ALfloat gain = 0.0f;
    openAl().alGetSourcef(impl->source, AL_GAIN, &gain);
    return gain;
}

int soundEffectCount() {
    return effects().effectCount;
}

bool hasSoundEffectContext() {
    return effects().holding;
}

int soundEffectDeviceOpenAttempts() {
    return effects().openAttempts;
}
