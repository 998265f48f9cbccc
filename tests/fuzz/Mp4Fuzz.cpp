// The MP4 reader of the music files over arbitrary bytes: it must never read
// outside them, throw, or hand out a packet that lies outside the file.
#include "platform/audio/Mp4AudioTrack.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mp4AudioTrack track;
    std::string error;
    if (readMp4AudioTrack(data, size, track, error)) {
        if (track.decoderConfig.empty() || track.sampleRate == 0 || !error.empty()) __builtin_trap();
        for (const Mp4AudioTrack::Packet& p : track.packets) {
            if (p.offset > size || p.size > size - p.offset || p.size > track.largestPacket) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
