#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns decoded sound (floats in -1..1, interleaved, one or two channels at any rate) into the
// music stream's 16-bit stereo at kMusicOutputRate. Another rate goes through a windowed-sinc
// filter (32 taps, Kaiser window of beta 9, cut at 97 % of the lower Nyquist frequency when
// it shrinks the rate), whose output is aligned with its input: output frame j stands at
// input time j * rate / kMusicOutputRate. A frame is given out once the filter has all the
// input it reaches; what the last 16 input frames would still give is never asked for.
// One channel goes to both sides at -3 dB (each side is the sound times the square root of
// one half). Samples are rounded to the nearest 16-bit value and clipped.
class MusicResampler {
  public:
    MusicResampler(int inputRate, int channels);

    int inputRate() const { return rate_; }
    int channels() const { return channels_; }
    // Appends the output of `frames` interleaved input frames.
    void push(const float* input, std::size_t frames, std::vector<std::int16_t>& out);

  private:
    // The filter row times taps_ input frames from x.
    float dot(const float* row, const float* x) const;

    int rate_;
    int channels_;
    int phases_ = 1;
    int taps_ = 0;
    int centre_ = 0;
    std::vector<float> filter_; // phases_ rows of taps_
    // Per row, the one tap of a row that just copies an input frame, else -1.
    std::vector<int> copyTap_;
    // The input kept for the filter, per channel; history_[c][0] is input frame base_.
    std::vector<std::vector<float>> history_;
    std::int64_t base_ = 0;
    bool mirrored_ = false;
    std::int64_t received_ = 0;
    // The next output frame's position in input frames: whole part and numerator over the
    // output rate.
    std::int64_t nextWhole_ = 0;
    std::uint32_t nextFraction_ = 0;
};
