#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>
#include <AL/efx.h>

#include <cstdio>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/AudioFiles.h"
#include "platform/audio/SoundEffect.h"

namespace {

struct EffectDevice {
    int effectCount = 0;
    ALCcontext* effectContext = nullptr;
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
    quietAlsaMessages();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        std::fprintf(stderr, "sound effects: no sound device; effects stay silent\n");
        return;
    }
    // The effects play straight, through no effect slot: without auxiliary sends each of the
    // context's 256 voices (made all at once, whatever is played) leaves out its send
    // state, 0.8 MB of the context's 8.5 MB.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        std::fprintf(stderr, "sound effects: no OpenAL context; effects stay silent\n");
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    d.effectContext = context;
    // freealut loads files only after this, once per process.
    if (!d.alutReady) d.alutReady = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
}

void closeEffectDevice() {
    EffectDevice& d = effects();
    if (d.effectContext == nullptr) return;
    alcMakeContextCurrent(nullptr);
    ALCdevice* device = alcGetContextsDevice(d.effectContext);
    alcDestroyContext(d.effectContext);
    d.effectContext = nullptr;
    alcCloseDevice(device);
}

} // namespace

class SoundEffect::Impl {
  public:
    Impl(const std::string& name, const std::string& extension) {
        EffectDevice& d = effects();
        if (++d.effectCount == 1) openEffectDevice();
        if (d.effectContext == nullptr || !d.alutReady) return;

        std::string path = resolveAudioFile(name + "." + extension);
        if (path.empty()) return; // not in the bundle: silent
        alGetError();
        buffer = alutCreateBufferFromFile(path.c_str());
        alutGetError();
        alGetError();
        if (buffer == AL_NONE) return; // freealut could not read it: silent
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = AL_NONE;
            return;
        }
        hasSource = true;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alGetError();
    }

    ~Impl() {
        if (hasSource) {
            alSourceStop(source);
            alGetError();
            alSourcei(source, AL_BUFFER, 0);
            alGetError();
            alDeleteBuffers(1, &buffer);
            alGetError();
            alDeleteSources(1, &source);
        }
        EffectDevice& d = effects();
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
    if (impl->hasSource) alSourcePlay(impl->source);
}

void SoundEffect::stop() {
    if (impl->hasSource) alSourceStop(impl->source);
}

bool SoundEffect::isPlaying() const {
    if (!impl->hasSource) return false;
    ALint state = 0;
    alGetSourcei(impl->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundEffect::setVolume(float gain) {
    if (impl->hasSource) alSourcef(impl->source, AL_GAIN, gain);
}

float SoundEffect::getVolume() const {
    if (!impl->hasSource) return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(impl->source, AL_GAIN, &gain);
    return gain;
}

int soundEffectCount() {
    return effects().effectCount;
}

bool hasSoundEffectContext() {
    return effects().effectContext != nullptr;
}

int soundEffectDeviceOpenAttempts() {
    return effects().openAttempts;
}
