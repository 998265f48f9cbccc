#include "platform/audio/MusicResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// lrintf(v * 32768) clipped to 16 bits: the clip first, then the rounding to the nearest
// (even) whole number that adding and taking away 1.5 * 2^23 does in float.
std::int16_t toSample(float v) {
    const float scaled = v * 32768.0f;
    if (!(scaled > -32768.0f)) return -32768; // NaN too, as lrintf gives the lowest value
    if (scaled >= 32767.0f) return 32767;
    constexpr float kRound = 12582912.0f;
    return static_cast<std::int16_t>(static_cast<int>((scaled + kRound) - kRound));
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
        // Without a cut the sine of the taps is that of the phase with the sign flipping from
        // tap to tap (sin(pi (n - f)) = -(-1)^n sin(pi f)): one sine a phase, and the rows of
        // whole input frames are exactly one tap of 1.
        double s = std::sin(M_PI * p / phases_) * ((centre_ & 1) != 0 ? 1 : -1);
        for (int i = 0; i < taps_; ++i, s = -s) {
            const double d = (i - centre_) - static_cast<double>(p) / phases_;
            const double x = M_PI * d * factor;
            const double w = 2 * d / taps_;
            const double sinc = x == 0 ? 1.0 : factor == 1.0 ? s / x : std::sin(x) / x;
            const double y = sinc * besselI0(kKaiserBeta * std::sqrt(std::max(1 - w * w, 0.0)));
            row[static_cast<std::size_t>(i)] = y;
            sum += y;
        }
        int ones = 0, zeros = 0, one = -1;
        for (int i = 0; i < taps_; ++i) {
            const auto c = static_cast<float>(row[static_cast<std::size_t>(i)] / sum);
            filter_[static_cast<std::size_t>(p * taps_ + i)] = c;
            zeros += c == 0.0f ? 1 : 0;
            if (c == 1.0f) ++ones, one = i;
        }
        // A row of one 1 among zeros gives that input frame as it is.
        copyTap_.push_back(ones == 1 && zeros == taps_ - 1 ? one : -1);
    }
}

float MusicResampler::dot(const float* row, const float* x) const {
    // Eight partial sums, lane k summing the taps k, k + 8, k + 16, ... in order (two vectors
    // of four), then the lanes added pairwise: the same sum whatever vector width the
    // machine has.
    using Four = float __attribute__((vector_size(16)));
    Four low = {0, 0, 0, 0}, high = {0, 0, 0, 0};
    int i = 0;
    for (; i + 8 <= taps_; i += 8) {
        Four r0, r1, x0, x1;
        std::memcpy(&r0, row + i, sizeof r0);
        std::memcpy(&r1, row + i + 4, sizeof r1);
        std::memcpy(&x0, x + i, sizeof x0);
        std::memcpy(&x1, x + i + 4, sizeof x1);
        low += r0 * x0;
        high += r1 * x1;
    }
    const Four v = low + high;
    float sum = (v[0] + v[2]) + (v[1] + v[3]);
    for (; i < taps_; ++i)
        sum += row[i] * x[i];
    return sum;
}

void MusicResampler::push(const float* input, std::size_t frames, std::vector<std::int16_t>& out) {
    if (frames == 0 || input == nullptr) return;
    if (taps_ == 0) { // the output rate already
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
    // Before the first input frame the input is its mirror image: frame -n is frame n. The
    // first output frame reaches 16 frames ahead, so the mirror is there to be made by then.
    if (!mirrored_) {
        if (received_ < taps_ - centre_) return;
        for (std::vector<float>& h : history_) {
            std::vector<float> mirror(static_cast<std::size_t>(centre_));
            for (int n = 1; n <= centre_; ++n)
                mirror[static_cast<std::size_t>(centre_ - n)] = h[static_cast<std::size_t>(n)];
            h.insert(h.begin(), mirror.begin(), mirror.end());
        }
        base_ = -centre_;
        mirrored_ = true;
    }
    constexpr std::uint32_t out44 = kMusicOutputRate;
    // Room for every frame the input now reaches, written in place.
    const std::size_t had = out.size();
    const auto most =
        static_cast<std::size_t>((received_ - nextWhole_) * out44 / static_cast<std::uint32_t>(rate_) + 2);
    out.resize(had + most * kMusicOutputChannels);
    std::int16_t* to = out.data() + had;
    for (std::size_t made = 0; made < most; ++made) {
        // The next output frame stands at input frame nextWhole_ + nextFraction_ / out44.
        const std::int64_t first = nextWhole_ - centre_;
        if (first + taps_ > received_) break;
        const std::uint32_t phase = nextFraction_ * static_cast<std::uint32_t>(phases_) / out44;
        const float* row = filter_.data() + static_cast<std::size_t>(phase) * static_cast<std::size_t>(taps_);
        const auto at = static_cast<std::size_t>(first - base_);
        const int copy = copyTap_[phase];
        auto filtered = [&](int c) {
            const float* x = history_[static_cast<std::size_t>(c)].data() + at;
            return copy >= 0 ? x[copy] : dot(row, x);
        };
        if (channels_ == 1) {
            const std::int16_t s = toSample(filtered(0) * kMonoGain);
            *to++ = s;
            *to++ = s;
        } else {
            *to++ = toSample(filtered(0));
            *to++ = toSample(filtered(1));
        }
        nextFraction_ += static_cast<std::uint32_t>(rate_);
        const std::uint32_t carry = nextFraction_ / out44;
        nextWhole_ += carry;
        nextFraction_ -= carry * out44;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    // Forget the input no later output reaches.
    const std::int64_t keepFrom = nextWhole_ - centre_;
    if (keepFrom - base_ > 4096) {
        for (std::vector<float>& h : history_)
            h.erase(h.begin(), h.begin() + (keepFrom - base_));
        base_ = keepFrom;
    }
}
