#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first sound track of an MP4 (.m4a) file, read from its boxes: the decoder's
// configuration and where each compressed packet lies. Only what playing AAC needs is read
// (moov/trak/mdia: mdhd, hdlr, minf/stbl: stsd mp4a esds, stts, stsc, stsz, stco or co64;
// edts/elst for the priming to skip); everything else is stepped over. The reader
// trusts nothing in the file: sizes, counts and offsets are checked against the bytes there
// are, and a file it cannot use gives false and a reason.
struct Mp4AudioTrack {
    struct Packet {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };

    // The track's own rate (the media time scale) and the channel count of its sample entry.
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    // The frames of one packet when all packets last the same (AAC: 1024), else 0.
    std::uint32_t framesPerPacket = 0;
    // The decoder configuration (for AAC the AudioSpecificConfig of the esds box).
    std::vector<std::uint8_t> decoderConfig;
    std::vector<Packet> packets;
    std::uint32_t largestPacket = 0;
    // Frames at the start that are the encoder's priming: where the edit list's first edit
    // that shows media starts it. (The edit's length is not read: the music plays its last
    // packet whole.)
    std::int64_t skipFrames = 0;
};

// Reads the track from the whole file's bytes. The object type must be AAC (0x40).
bool readMp4AudioTrack(const std::uint8_t* bytes, std::size_t size, Mp4AudioTrack& track, std::string& error);
