
/*
 * Plays decoded music through SDL's audio queue: the caller pushes 16-bit samples, and SDL drains
 * them to the device on a thread of its own. One output serves the whole process, opened by the
 * first request for it and kept in a static state until it is closed. A failed opening is
 * remembered as well, so later requests get null without another try.
 */
#include <cstdio>
#include <string>

#include "platform/SdlLibrary.h"
#include "platform/audio/AlsaMessages.h"
#include "platform/audio/MusicDecoder.h"
#include "platform/audio/MusicOutput.h"

namespace {

using platform::sdl;

class SdlMusicOutput final : public MusicOutput {
  public:
    explicit SdlMusicOutput(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlMusicOutput() override { sdl().SDL_CloseAudioDevice(device_); }

    void start() override {
        // SDL opens a device paused. The queue is emptied before the pause is lifted, or leftovers
        // would be heard first.
        sdl().SDL_ClearQueuedAudio(device_);
        sdl().SDL_PauseAudioDevice(device_, 0);
    }
    void stop() override {
        sdl().SDL_PauseAudioDevice(device_, 1);
        sdl().SDL_ClearQueuedAudio(device_);
    }
    void clear() override { sdl().SDL_ClearQueuedAudio(device_); }
    std::size_t queuedBytes() const override { return sdl().SDL_GetQueuedAudioSize(device_); }
    void queue(const std::int16_t* samples, std::size_t count) override {
        if (count == 0) return;
        // SDL wants bytes, while count is in samples over both channels: 1024 stereo frames are
        // 2048 samples, so 4096 bytes.
        if (sdl().SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(std::int16_t))) != 0) {
            // The device went away: what it cannot take is lost, the game goes on.
            sdl().SDL_ClearError();
        }
    }

  private:
    SDL_AudioDeviceID device_;
};

enum class DeviceState { Untried, Open, Unavailable };

struct OutputState {
    DeviceState state = DeviceState::Untried;
    SdlMusicOutput* output = nullptr;
    int attempts = 0;
};

OutputState& outputState() {
    static OutputState state;
    return state;
}

SdlMusicOutput* openDevice() {
    std::string why;
    if (platform::loadSdl(&why) == nullptr) {
        std::fprintf(stderr, "music: no sound device (%s); music stays silent\n", why.c_str());
        return nullptr;
    }
    quietAlsaMessages();
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "music: no sound device (%s); music stays silent\n", sdl().SDL_GetError());
        return nullptr;
    }
    // The zeroed spec leaves the callback null, which is what makes SDL_QueueAudio usable on this
    // device.
    SDL_AudioSpec wanted{};
    wanted.freq = kMusicOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMusicOutputChannels;
    wanted.samples = 1024;
    // No changes allowed: SDL converts to what the device takes.
    SDL_AudioDeviceID device = sdl().SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "music: no sound device (%s); music stays silent\n", sdl().SDL_GetError());
        // SDL's audio stays initialised (the answer is kept, nothing tries again): shutting it
        // down waits a tenth of a second for SDL's device-watching thread, and the title's first
        // frame would wait with it.
        return nullptr;
    }
    return new SdlMusicOutput(device);
}

} // namespace

MusicOutput* sharedMusicOutput() {
    OutputState& s = outputState();
    if (s.state == DeviceState::Untried) {
        ++s.attempts;
        s.output = openDevice();
        s.state = s.output ? DeviceState::Open : DeviceState::Unavailable;
    }
    return s.output;
}

void closeSharedMusicOutput() {
    OutputState& s = outputState();
    // Unavailable stays as it is, so a silent run does not try the device again even after a
    // close.
    if (s.state != DeviceState::Open) return;
    // The destructor closes the device, so it runs while SDL's audio is still up.
    delete s.output;
    s.output = nullptr;
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.state = DeviceState::Untried;
}

int musicOutputOpenAttempts() {
    return outputState().attempts;
}
