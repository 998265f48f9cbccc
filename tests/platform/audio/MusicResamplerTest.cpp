#include "platform/audio/MusicResampler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/MusicDecoder.h"

namespace {

std::vector<float> tone(int rate, int channels, std::size_t frames, double hz, double level) {
    std::vector<float> out;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<float>(level * std::sin(2 * M_PI * hz * f / rate + c)));
    return out;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, int channel) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from * 2 + static_cast<std::size_t>(channel); i < s.size(); i += 2, ++n)
        sum += static_cast<double>(s[i]) * s[i];
    return n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n)) / 32768;
}

TEST(MusicResamplerTest, TheOutputRateIsRoundedAndClippedOnly) {
    MusicResampler stereo(kMusicOutputRate, 2);
    const std::vector<float> in = {0.5f, -0.25f, 1.5f, -2.0f, 1.0f / 65536, -0.99999f};
    std::vector<std::int16_t> out;
    stereo.push(in.data(), 3, out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{16384, -8192, 32767, -32768, 0, -32768}));
    // One channel reaches both sides at -3 dB.
    MusicResampler mono(kMusicOutputRate, 1);
    const float half = 0.5f;
    out.clear();
    mono.push(&half, 1, out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{11585, 11585}));
}

TEST(MusicResamplerTest, DoublingTheRateKeepsEachInputFrameAndFillsBetween) {
    MusicResampler r(22050, 1);
    const std::vector<float> in = tone(22050, 1, 22050, 440, 0.5);
    std::vector<std::int16_t> out;
    // In pieces, as packets come: the output does not depend on where the input was cut.
    for (std::size_t at = 0; at < in.size(); at += 1024)
        r.push(in.data() + at, std::min<std::size_t>(1024, in.size() - at), out);
    // Every frame but the last 16, whose filter would reach past the input.
    ASSERT_EQ(out.size(), (22050u - 16) * 2 * 2);
    for (std::size_t f = 0; f < 200; ++f) {
        const auto expected =
            static_cast<std::int16_t>(std::lrintf(in[f] * static_cast<float>(M_SQRT1_2) * 32768));
        EXPECT_EQ(out[4 * f], expected) << "frame " << f; // the even frames are the input frames
        EXPECT_EQ(out[4 * f], out[4 * f + 1]);
    }
    // The frames between follow the sine: its level holds, at -3 dB.
    EXPECT_NEAR(rms(out, 0, 0), 0.5 / std::sqrt(2.0) / std::sqrt(2.0), 0.002);
    double worst = 0;
    for (std::size_t f = 65; f + 1 < out.size() / 2; f += 2) { // past the mirrored start
        const double t = static_cast<double>(f) / 2;
        const double wanted = 0.5 * M_SQRT1_2 * std::sin(2 * M_PI * 440 * t / 22050);
        worst = std::max(worst, std::fabs(out[2 * f] / 32768.0 - wanted));
    }
    EXPECT_LT(worst, 0.002);
}

TEST(MusicResamplerTest, OtherRatesKeepTheToneAndItsLength) {
    for (int rate : {8000, 32000, 48000}) {
        SCOPED_TRACE(rate);
        MusicResampler r(rate, 2);
        const std::vector<float> in = tone(rate, 2, static_cast<std::size_t>(rate), 440, 0.5);
        std::vector<std::int16_t> out;
        r.push(in.data(), static_cast<std::size_t>(rate), out);
        EXPECT_NEAR(static_cast<double>(out.size()) / 2, kMusicOutputRate, 100);
        EXPECT_NEAR(rms(out, 100, 0), 0.5 / std::sqrt(2.0), 0.01);
        EXPECT_NEAR(rms(out, 100, 1), 0.5 / std::sqrt(2.0), 0.01);
        // Zero crossings a second: twice the tone's frequency.
        int crossings = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            crossings += (out[i - 2] < 0) != (out[i] < 0) ? 1 : 0;
        EXPECT_NEAR(crossings, 880, 4);
    }
}

} // namespace
