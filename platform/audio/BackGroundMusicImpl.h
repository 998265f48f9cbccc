#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/BackGroundMusic.h"
#include "platform/audio/MusicDecoder.h"
#include "platform/audio/MusicOutput.h"

// Buffer size in bytes and packets per read for a stream: half a second of packets,
// within 16 KiB and 320 KiB, and never less than one packet per read.
struct MusicBufferPlan {
    std::uint32_t bufferSize = 0;
    std::uint32_t packetsPerRead = 0;
};
MusicBufferPlan deriveMusicBufferSize(double sampleRate, std::uint32_t framesPerPacket,
                                      std::uint32_t maxPacketSize);

// Where a stream gets its file and its sound device; the default is the MP4 file decoded by FAAD2, and OpenAL.
struct MusicDevice {
    std::function<std::unique_ptr<MusicDecoder>(const std::string& path)> openFile;
    std::function<MusicOutput*()> openOutput;
    static MusicDevice standard();
};

// The stream: three buffers of packets read from the file, handed to the output queue
// from the main loop. A buffer the output has taken whole comes back and is filled with
// the next packets. Starting a piece fills the first buffer; the other two are filled when
// it first comes back, before it is filled again: the same reads in the same order.
// A buffer holds its packets' place in the file; they are decoded one by one as the output
// takes their sound, so that only the packet being handed over is held decoded (a buffer of
// a low bit rate's packets holds seconds of sound, most of a megabyte decoded).
class BackGroundMusic::Impl {
  public:
    static constexpr int kBufferCount = 3;

    Impl(std::string name, std::string extension, MusicDevice device = MusicDevice::standard());
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void play(bool loop);
    void stop();
    // True from play until stop. A piece that ended without looping still counts as
    // playing, silent, until the next stop or play: callers resume only stopped music.
    bool isPlaying() const;
    void setVolume(float g);
    float getVolume() const { return gain; }
    // Hands decoded sound to the output up to a short lead and refills emptied buffers.
    void update();

    std::uint32_t getBufferSize() const { return bufferSize; }
    std::uint32_t getPacketsPerRead() const { return packetsPerRead; }

  private:
    // Packets first .. first + packets - 1 of the file, decoded up to first + decoded.
    struct Buffer {
        std::uint32_t first = 0;
        std::uint32_t packets = 0;
        std::uint32_t decoded = 0;
    };

    void deriveBufferSize();
    void fillBuffer(int buffer);
    // Fills the buffers not filled since the piece started.
    void fillRest();
    void handToOutput(const std::int16_t* samples, std::size_t count);
    void queueScaled(const std::int16_t* samples, std::size_t count);

    std::string name;
    std::string extension;
    MusicDevice device;
    MusicFormat format;
    MusicOutput* queue = nullptr; // set while the stream runs
    std::array<Buffer, kBufferCount> buffers;
    std::deque<int> enqueued; // buffers holding sound, oldest first
    // The sound of the oldest buffer's packet last decoded, handed over up to `handed`.
    std::vector<std::int16_t> sound;
    std::size_t handed = 0;
    std::unique_ptr<MusicDecoder> file;
    std::uint32_t currentPacket = 0;
    int primed = 0; // buffers filled since the piece started, at most kBufferCount
    bool loop = false;
    bool exhausted = false; // looping found no packet at the start of the file
    float gain = 1.0f;
    bool sized = false;
    std::uint32_t bufferSize = 0;
    std::uint32_t packetsPerRead = 0;
    // The raw samples last handed over, so that a new gain also reaches what is queued.
    std::deque<std::int16_t> recent;
    std::vector<std::int16_t> scratch;
};
