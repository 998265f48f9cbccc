#include "platform/audio/MusicResampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/audio/MusicDecoder.h"

namespace {

constexpr int kFilterSize = 32;
constexpr double kCutoff = 0.97;
constexpr double kKaiserBeta = 9;
// More phases than this share the nearest lower one (no AAC rate needs more than 441).
constexpr int kMostPhases = 1024;
constexpr float kMonoGain = static_cast<float>(M_SQRT1_2);

// The modified Bessel function of the first kind, order 0, by its series.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 64 && term > sum * 1e-17; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

std::int16_t toSample(float v) {
    const long rounded = std::lrintf(v * 32768.0f);
    return static_cast<std::int16_t>(std::clamp<long>(rounded, -32768, 32767));
}

} // namespace

MusicResampler::MusicResampler(int inputRate, int channels)
    : rate_(inputRate), channels_(std::clamp(channels, 1, 2)), history_(static_cast<std::size_t>(channels_)) {
    if (rate_ <= 0 || rate_ == kMusicOutputRate) return;
    const int g = std::gcd(rate_, kMusicOutputRate);
    phases_ = std::min(kMusicOutputRate / g, kMostPhases);
    const double factor = std::min(kMusicOutputRate * kCutoff / rate_, 1.0);
    taps_ = std::max(static_cast<int>(std::ceil(kFilterSize / factor)), 1);
    centre_ = (taps_ - 1) / 2;
    filter_.resize(static_cast<std::size_t>(phases_) * static_cast<std::size_t>(taps_));
    std::vector<double> row(static_cast<std::size_t>(taps_));
    for (int p = 0; p < phases_; ++p) {
        double sum = 0;
        for (int i = 0; i < taps_; ++i) {
            const double d = (i - centre_) - static_cast<double>(p) / phases_;
            const double x = M_PI * d * factor;
            const double w = 2 * d / taps_;
            const double y = (x == 0 ? 1.0 : std::sin(x) / x) *
                             besselI0(kKaiserBeta * std::sqrt(std::max(1 - w * w, 0.0)));
            row[static_cast<std::size_t>(i)] = y;
            sum += y;
        }
        for (int i = 0; i < taps_; ++i)
            filter_[static_cast<std::size_t>(p * taps_ + i)] =
                static_cast<float>(row[static_cast<std::size_t>(i)] / sum);
    }
}

float MusicResampler::sample(std::size_t at, int channel) const {
    return history_[static_cast<std::size_t>(channel)][at];
}

void MusicResampler::push(const float* input, std::size_t frames, std::vector<std::int16_t>& out) {
    if (frames == 0 || input == nullptr) return;
    if (taps_ == 0) { // the output rate already
        out.reserve(out.size() + frames * kMusicOutputChannels);
        for (std::size_t f = 0; f < frames; ++f) {
            if (channels_ == 1) {
                const std::int16_t s = toSample(input[f] * kMonoGain);
                out.push_back(s);
                out.push_back(s);
            } else {
                out.push_back(toSample(input[2 * f]));
                out.push_back(toSample(input[2 * f + 1]));
            }
        }
        return;
    }
    for (int c = 0; c < channels_; ++c) {
        std::vector<float>& h = history_[static_cast<std::size_t>(c)];
        for (std::size_t f = 0; f < frames; ++f)
            h.push_back(input[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)]);
    }
    received_ += static_cast<std::int64_t>(frames);
    const std::int64_t out44 = kMusicOutputRate;
    while (true) {
        const std::int64_t position = next_ * rate_;
        const std::int64_t whole = position / out44;
        const std::int64_t first = whole - centre_;
        if (first + taps_ > received_) break;
        const int phase = static_cast<int>((position % out44) * phases_ / out44);
        const float* row = filter_.data() + static_cast<std::size_t>(phase * taps_);
        float acc[2] = {0, 0};
        for (int i = 0; i < taps_; ++i) {
            // Before the first input frame the input is its mirror image: frame -n is frame n.
            const std::int64_t at =
                first + i < 0 ? std::min<std::int64_t>(-(first + i), received_ - 1) : first + i;
            for (int c = 0; c < channels_; ++c)
                acc[c] += row[i] * sample(static_cast<std::size_t>(at - base_), c);
        }
        if (channels_ == 1) {
            const std::int16_t s = toSample(acc[0] * kMonoGain);
            out.push_back(s);
            out.push_back(s);
        } else {
            out.push_back(toSample(acc[0]));
            out.push_back(toSample(acc[1]));
        }
        ++next_;
    }
    // Forget the input no later output reaches.
    const std::int64_t keepFrom = next_ * rate_ / out44 - centre_;
    if (keepFrom - base_ > 4096) {
        for (std::vector<float>& h : history_)
            h.erase(h.begin(), h.begin() + (keepFrom - base_));
        base_ = keepFrom;
    }
}
