#include "platform/audio/MusicDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioTestFiles.h"

namespace {

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size()) / 32768.0;
}

// Reads the whole file one packet at a time.
std::vector<std::int16_t> readAll(MusicDecoder& decoder, std::uint32_t* packets, std::uint32_t* largest) {
    std::vector<std::int16_t> samples;
    *packets = 0;
    *largest = 0;
    while (true) {
        MusicPacketRead read = decoder.read(*packets, 1, 1u << 20, samples);
        if (read.packets == 0) break;
        *packets += read.packets;
        *largest = std::max(*largest, read.bytes);
    }
    return samples;
}

TEST(MusicDecoderTest, AacFileGivesItsPacketFactsAndSixteenBitStereo) {
    TempFolder folder;
    std::string path = folder.file("tone.m4a");
    writeToneM4a(path, 1.0);
    auto decoder = openMusicDecoder(path);
    ASSERT_TRUE(decoder);

    MusicFormat format = decoder->format();
    EXPECT_EQ(format.sampleRate, 44100.0);
    EXPECT_EQ(format.framesPerPacket, 1024u);

    std::uint32_t packets = 0, largest = 0;
    std::vector<std::int16_t> samples = readAll(*decoder, &packets, &largest);
    // The bound is the largest packet of the file's index.
    EXPECT_EQ(format.maxPacketSize, largest);
    EXPECT_GE(packets, 43u);
    EXPECT_NEAR(static_cast<double>(samples.size()), 44100.0 * 2, 2048.0 * 2);
    EXPECT_NEAR(rms(samples), 0.5 / std::sqrt(2.0), 0.05); // the sine survives

    // Packet 0 again: the same sound from the start (looping).
    std::vector<std::int16_t> again;
    MusicPacketRead first = decoder->read(0, 5, 1u << 20, again);
    EXPECT_EQ(first.packets, 5u);
    ASSERT_EQ(again.size(), 4u * 1024 * 2); // the first 1024 frames are the encoder's delay
    // The same stretch; the decoder starts afresh, so the values may differ a little.
    int largestDifference = 0;
    for (std::size_t i = 0; i < again.size(); ++i) {
        largestDifference = std::max(largestDifference, std::abs(again[i] - samples[i]));
    }
    EXPECT_LT(largestDifference, 300);
}

TEST(MusicDecoderTest, ReadsWholePacketsWithinTheByteLimit) {
    TempFolder folder;
    std::string path = folder.file("tone.m4a");
    writeToneM4a(path, 0.5);
    auto decoder = openMusicDecoder(path);
    ASSERT_TRUE(decoder);
    std::vector<std::int16_t> samples;
    // One packet is read even when it alone is over the limit.
    MusicPacketRead one = decoder->read(0, 10, 1, samples);
    EXPECT_EQ(one.packets, 1u);
    const std::uint32_t limit = 2 * decoder->format().maxPacketSize;
    const MusicPacketRead measured = decoder->measure(1, 10, limit);
    MusicPacketRead some = decoder->read(1, 10, limit, samples);
    EXPECT_GE(some.packets, 2u);
    EXPECT_LE(some.bytes, limit);
    // Measuring takes the same packets without decoding them, at the end too.
    EXPECT_EQ(measured.packets, some.packets);
    EXPECT_EQ(measured.bytes, some.bytes);
    EXPECT_EQ(decoder->measure(1u << 20, 10, limit).packets, 0u);
}

TEST(MusicDecoderTest, MonoAtAnotherRateComesOutAsStereoAt44100) {
    TempFolder folder;
    std::string path = folder.file("mono.m4a");
    writeToneM4a(path, 0.5, 22050, 1);
    auto decoder = openMusicDecoder(path);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->format().sampleRate, 22050.0);
    std::uint32_t packets = 0, largest = 0;
    std::vector<std::int16_t> samples = readAll(*decoder, &packets, &largest);
    EXPECT_NEAR(static_cast<double>(samples.size()), 0.5 * 44100 * 2, 2048.0 * 2 * 2);
    ASSERT_GE(samples.size(), 2000u);
    EXPECT_EQ(samples[1000], samples[1001]); // both channels carry the one
}

TEST(MusicDecoderTest, MissingOrDamagedFileGivesNoDecoder) {
    TempFolder folder;
    writeTextFile(folder.file("text.m4a"), "not music at all");
    writeTextFile(folder.file("empty.m4a"), "");
    EXPECT_FALSE(openMusicDecoder(folder.file("absent.m4a")));
    EXPECT_FALSE(openMusicDecoder(folder.file("text.m4a")));
    EXPECT_FALSE(openMusicDecoder(folder.file("empty.m4a")));
}

TEST(MusicDecoderTest, PathsAreFilesNeverProtocols) {
    TempFolder folder;
    writeToneM4a(folder.file("a:b.m4a"), 0.2);
    EXPECT_TRUE(openMusicDecoder(folder.file("a:b.m4a")));
    EXPECT_FALSE(openMusicDecoder("concat:" + folder.file("a:b.m4a") + "|" + folder.file("a:b.m4a")));
}

} // namespace
