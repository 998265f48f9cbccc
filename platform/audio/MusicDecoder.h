#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the music stream needs to know of a compressed file to size its buffers.
struct MusicFormat {
    double sampleRate = 0.0;
    // Frames of sound in one packet; 0 when the packets have no fixed length.
    std::uint32_t framesPerPacket = 0;
    // Bytes of the largest packet; 0 when unknown.
    std::uint32_t maxPacketSize = 0;
};

struct MusicPacketRead {
    std::uint32_t packets = 0;
    std::uint32_t bytes = 0;
};

// Every decoder hands out 16-bit stereo at this rate, interleaved.
constexpr int kMusicOutputRate = 44100;
constexpr int kMusicOutputChannels = 2;

// A compressed music file read packet by packet.
class MusicDecoder {
  public:
    virtual ~MusicDecoder() = default;
    virtual MusicFormat format() const = 0;
    // The packets (and their bytes) that read would take with the same arguments, found in
    // the file's index without decoding them.
    virtual MusicPacketRead measure(std::uint32_t first, std::uint32_t count, std::uint32_t maxBytes) const = 0;
    // Reads up to `count` whole packets from packet number `first` on, no more than
    // `maxBytes` of them unless a single packet is larger, and appends their sound to
    // `samples`. At the end of the file it reads nothing.
    virtual MusicPacketRead read(std::uint32_t first, std::uint32_t count, std::uint32_t maxBytes,
                                 std::vector<std::int16_t>& samples) = 0;
};

// Opens a music file (AAC in MP4); null when it cannot be read or holds no AAC sound.
std::unique_ptr<MusicDecoder> openMusicDecoder(const std::string& path);
