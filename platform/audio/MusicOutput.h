#pragma once

#include <cstddef>
#include <cstdint>

// Where decoded music goes: a queue of 16-bit stereo samples at kMusicOutputRate that
// the sound device plays on its own, fed from the main loop.
class MusicOutput {
  public:
    virtual ~MusicOutput() = default;
    // Empties the queue and plays what arrives from now on.
    virtual void start() = 0;
    // Drops what is queued and stops playing.
    virtual void stop() = 0;
    // Drops what is queued and keeps playing (what arrives next plays at once).
    virtual void clear() = 0;
    // Bytes queued and not yet played.
    virtual std::size_t queuedBytes() const = 0;
    virtual void queue(const std::int16_t* samples, std::size_t count) = 0;
};

// The process's music device (a streaming source on the OpenAL context the effects share),
// opened on the first call. Null when there is no sound device; that answer is kept, so
// later calls do not try again.
MusicOutput* sharedMusicOutput();
// Closes the device (at termination); a later sharedMusicOutput opens it anew.
void closeSharedMusicOutput();
// How often the device was tried: a silent run tries once.
int musicOutputOpenAttempts();
