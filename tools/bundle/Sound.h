#pragma once

#include "tools/bundle/Source.h"

#include <string>
#include <vector>

// A short tune or sound effect described as notes (see assets/README.md):
// a sample rate, a tempo, and voices of one wave shape and volume each,
// mixed into one channel.
struct SoundNote {
    // 0 for a rest.
    double frequency = 0;
    double seconds = 0;
};

struct SoundVoice {
    // sine, square, triangle, saw or noise.
    std::string wave;
    double volume = 0.3;
    std::vector<SoundNote> notes;
};

struct SoundDescription {
    int rate = 22050;
    double tempo = 120;
    std::vector<SoundVoice> voices;
};

SoundDescription parseSound(const std::string& file, const std::vector<SourceLine>& lines);
// Mono samples in -1..1, the voices added up and clipped; made once per process for each
// description.
std::vector<float> synthesise(const SoundDescription& sound);

// Writes the samples with FFmpeg's libraries and their bitexact flags, so the
// same samples give the same file: a WAV of 16-bit PCM, or an M4A of AAC
// (FFmpeg's own encoder). Raises a SourceError naming file on failure. A
// process that builds more than once encodes the same samples once.
void writeWave(const std::string& path, const std::vector<float>& samples, int rate, const std::string& file);
void writeM4a(const std::string& path, const std::vector<float>& samples, int rate, const std::string& file);
