#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "platform/audio/MusicDecoder.h"
#include "platform/audio/MusicOutput.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SoundLibraries.h"

namespace {

constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kMusicOutputChannels;

// One streaming source of the shared OpenAL context: each queue call becomes a buffer at the
// end of the source's queue; buffers it has played come back for later calls.
class OpenAlMusicOutput final : public MusicOutput {
  public:
    explicit OpenAlMusicOutput(ALuint source) : source_(source) {
        openAl().alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        openAl().alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        openAl().alGetError();
    }
    ~OpenAlMusicOutput() override {
        dropQueue();
        openAl().alDeleteSources(1, &source_);
        if (!spare_.empty()) openAl().alDeleteBuffers(static_cast<ALsizei>(spare_.size()), spare_.data());
        openAl().alGetError();
        releaseOpenAlContext();
    }
    OpenAlMusicOutput(const OpenAlMusicOutput&) = delete;
    OpenAlMusicOutput& operator=(const OpenAlMusicOutput&) = delete;

    void start() override {
        dropQueue();
        playing_ = true;
    }
    void stop() override {
        playing_ = false;
        dropQueue();
    }
    void clear() override { dropQueue(); }

    std::size_t queuedBytes() const override {
        takeBackPlayed();
        std::size_t bytes = 0;
        for (const auto& q : queued_)
            bytes += q.second;
        ALint offset = 0; // frames into the first buffer still queued
        openAl().alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        openAl().alGetError();
        const std::size_t played = offset > 0 ? static_cast<std::size_t>(offset) * kFrameBytes : 0;
        return played < bytes ? bytes - played : 0;
    }

    void queue(const std::int16_t* samples, std::size_t count) override {
        count -= count % kMusicOutputChannels;
        if (count == 0) return;
        takeBackPlayed();
        ALuint buffer = 0;
        if (!spare_.empty()) {
            buffer = spare_.back();
            spare_.pop_back();
        } else {
            openAl().alGenBuffers(1, &buffer);
        }
        const std::size_t bytes = count * sizeof(std::int16_t);
        openAl().alBufferData(buffer, AL_FORMAT_STEREO16, samples, static_cast<ALsizei>(bytes), kMusicOutputRate);
        openAl().alSourceQueueBuffers(source_, 1, &buffer);
        if (openAl().alGetError() != AL_NO_ERROR) {
            // The device went away: what it cannot take is lost, the game goes on.
            openAl().alDeleteBuffers(1, &buffer);
            openAl().alGetError();
            return;
        }
        queued_.emplace_back(buffer, bytes);
        // A source not started yet, or one that ran dry (taken back to its start above),
        // plays from what is queued now.
        ALint state = AL_INITIAL;
        openAl().alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (playing_ && state != AL_PLAYING) openAl().alSourcePlay(source_);
        openAl().alGetError();
    }

  private:
    // Moves the buffers the source has played from its queue to the spares. A source that
    // ran dry has stopped, and has played all it holds: it goes back to its start, where
    // what is queued next starts it again.
    void takeBackPlayed() const {
        ALint state = AL_INITIAL;
        openAl().alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_INITIAL) return; // nothing played yet
        ALint processed = 0;
        openAl().alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !queued_.empty(); --processed) {
            ALuint buffer = 0;
            openAl().alSourceUnqueueBuffers(source_, 1, &buffer);
            if (openAl().alGetError() != AL_NO_ERROR) break;
            queued_.pop_front();
            spare_.push_back(buffer);
        }
        if (state == AL_STOPPED) openAl().alSourceRewind(source_);
        openAl().alGetError();
    }
    // Stops the source and takes back every buffer it holds.
    void dropQueue() {
        openAl().alSourceStop(source_);
        openAl().alSourcei(source_, AL_BUFFER, 0); // a stopped source lets go of its whole queue
        openAl().alSourceRewind(source_);           // and waits at its start for what comes next
        for (const auto& q : queued_)
            spare_.push_back(q.first);
        queued_.clear();
        openAl().alGetError();
    }

    ALuint source_;
    bool playing_ = false;
    // Buffers on the source's queue, oldest first, with their sizes in bytes.
    mutable std::deque<std::pair<ALuint, std::size_t>> queued_;
    mutable std::vector<ALuint> spare_;
};

enum class DeviceState { Untried, Open, Unavailable };

struct OutputState {
    DeviceState state = DeviceState::Untried;
    OpenAlMusicOutput* output = nullptr;
    int attempts = 0;
};

OutputState& outputState() {
    static OutputState state;
    return state;
}

OpenAlMusicOutput* openDevice() {
    if (!holdOpenAlContext()) {
        std::fprintf(stderr, "music: no sound device (OpenAL has none to open); music stays silent\n");
        return nullptr;
    }
    openAl().alGetError();
    ALuint source = 0;
    openAl().alGenSources(1, &source);
    if (openAl().alGetError() != AL_NO_ERROR) {
        releaseOpenAlContext();
        std::fprintf(stderr, "music: no sound device (OpenAL gives no source); music stays silent\n");
        return nullptr;
    }
    return new OpenAlMusicOutput(source);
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
    if (s.state != DeviceState::Open) return;
    delete s.output;
    s.output = nullptr;
    s.state = DeviceState::Untried;
}

int musicOutputOpenAttempts() {
    return outputState().attempts;
}
