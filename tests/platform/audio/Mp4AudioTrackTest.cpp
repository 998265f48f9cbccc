/*
 * Tests the reading of an AAC track's index (sample rate, decoder settings, packet offsets and
 * sizes) out of an MP4 held in memory. The bytes come from an encoded tone, from a movie box put
 * together by hand with the small byte builders, or from the tone with a few bytes overwritten or
 * its end cut off. All of them go through one helper, which calls the reader with a pointer and a
 * length. A refused file must give a reason and leave no packets behind.
 */
#include "platform/audio/Mp4AudioTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/audio/AudioTestFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Big-endian, as MP4 stores its numbers: the highest of the wanted bytes goes first, so be(1024,
// 4) gives 00 00 04 00. Bits above the width are dropped.
Bytes be(std::uint64_t v, int width) {
    Bytes out;
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The size field counts its own 4 bytes and the 4 of the type, hence the 8: an empty body gives a
// box of size 8. The type needs at least four characters; the closing zero is not copied.
Bytes box(const char* type, const Bytes& body) {
    return cat({be(body.size() + 8, 4), Bytes(type, type + 4), body});
}

// A file that can't be opened gives no bytes rather than an error.
Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Where a box type first appears in the file (its size field is 4 bytes before).
std::size_t find(const Bytes& file, const char* type) {
    auto at = std::search(file.begin(), file.end(), type, type + 4);
    // 0 can stand for "not found" because a box's type has its size field before it and so never
    // starts the file.
    return at == file.end() ? 0 : static_cast<std::size_t>(at - file.begin());
}

bool read(const Bytes& file, Mp4AudioTrack& track, std::string& error) {
    return readMp4AudioTrack(file.data(), file.size(), track, error);
}

TEST(Mp4AudioTrackTest, ReadsTheTrackOfAnEncodedFile) {
    TempFolder folder;
    writeToneM4a(folder.file("tone.m4a"), 1.0);
    const Bytes file = fileBytes(folder.file("tone.m4a"));
    Mp4AudioTrack track;
    std::string error;
    ASSERT_TRUE(read(file, track, error)) << error;
    EXPECT_EQ(track.sampleRate, 44100u);
    EXPECT_EQ(track.framesPerPacket, 1024u);
    ASSERT_GE(track.decoderConfig.size(), 2u);
    // The top five bits of the config hold the audio object type.
    EXPECT_EQ(track.decoderConfig[0] >> 3, 2); // AAC LC
    EXPECT_EQ(track.skipFrames, 1024);         // the encoder's priming
    // One second is 44100 / 1024 = 43.07 packets, so at least 43 full ones.
    ASSERT_GE(track.packets.size(), 43u);
    std::uint32_t largest = 0;
    for (const Mp4AudioTrack::Packet& p : track.packets) {
        EXPECT_LE(p.offset + p.size, file.size());
        largest = std::max(largest, p.size);
    }
    EXPECT_EQ(track.largestPacket, largest);
    // The packets follow each other in the one chunk of sound data.
    for (std::size_t i = 1; i < track.packets.size(); ++i)
        EXPECT_EQ(track.packets[i].offset, track.packets[i - 1].offset + track.packets[i - 1].size);
}

// A file of our own: a video track first, then the sound in three chunks of 2, 2 and 1
// packets with 64-bit offsets, behind a QuickTime wave box.
TEST(Mp4AudioTrackTest, PacketsFollowTheChunkTable) {
    // The descriptors nest, and each length must match what follows it: the innermost holds 2
    // bytes, the middle one 2 + 3 + 4 + 4 + (2 + 2) = 17, the outer one 3 + (2 + 17) = 22.
    // Changing the config's length means changing all three.
    const Bytes esds = box("esds", cat({be(0, 4),
                                        {3, 22, 0, 1, 0},
                                        {4, 17, 0x40, 0x15},
                                        be(0, 3),
                                        be(0, 4),
                                        be(0, 4),
                                        {5, 2, 0x12, 0x10}}));
    // The rate here is 16.16 fixed point, hence the shift. It says 44100 while the media header
    // below says 22050, so the test shows which of the two the reader takes.
    const Bytes mp4a = box("mp4a", cat({Bytes(6, 0), be(1, 2), Bytes(8, 0), be(2, 2), be(16, 2), Bytes(4, 0),
                                        be(44100u << 16, 4), box("wave", esds)}));
    // The chunk table has two runs: from chunk 1 on 2 packets each, from chunk 3 on 1 packet.
    // Chunk 2 has no entry of its own and goes by the first run. That makes 2 + 2 + 1 = 5 packets,
    // as many as the time and size tables count.
    const Bytes stbl =
        box("stbl", cat({box("stsd", cat({be(0, 4), be(1, 4), mp4a})),
                         box("stts", cat({be(0, 4), be(1, 4), be(5, 4), be(1024, 4)})),
                         box("stsc", cat({be(0, 4), be(2, 4), be(1, 4), be(2, 4), be(1, 4), be(3, 4),
                                          be(1, 4), be(1, 4)})),
                         box("stsz", cat({be(0, 4), be(0, 4), be(5, 4), be(10, 4), be(11, 4), be(12, 4),
                                          be(13, 4), be(14, 4)})),
                         box("co64", cat({be(0, 4), be(3, 4), be(100, 8), be(200, 8), be(300, 8)}))}));
    // The tracks differ only in handler and inner boxes. The video track has no sample tables at
    // all, so the reader has to pass it over by its handler.
    auto track = [&](const char* handler, const Bytes& inner) {
        return box("trak",
                   box("mdia", cat({box("mdhd", cat({be(0, 4), be(0, 4), be(0, 4), be(22050, 4), be(0, 4)})),
                                    box("hdlr", cat({be(0, 4), be(0, 4), Bytes(handler, handler + 4)})),
                                    box("minf", inner)})));
    };
    Bytes file = box("moov", cat({track("vide", Bytes()), track("soun", stbl)}));
    file.resize(400, 0); // the packets' bytes
    Mp4AudioTrack t;
    std::string error;
    ASSERT_TRUE(read(file, t, error)) << error;
    EXPECT_EQ(t.sampleRate, 22050u);
    EXPECT_EQ(t.decoderConfig, (Bytes{0x12, 0x10}));
    EXPECT_EQ(t.skipFrames, 0);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> packets;
    for (const Mp4AudioTrack::Packet& p : t.packets)
        packets.emplace_back(p.offset, p.size);
    // Within a chunk an offset is the one before plus its size, 100 + 10 = 110 and 200 + 12 = 212;
    // a new chunk starts again from the offset table.
    EXPECT_EQ(packets, (std::vector<std::pair<std::uint64_t, std::uint32_t>>{
                           {100, 10}, {110, 11}, {200, 12}, {212, 13}, {300, 14}}));
}

TEST(Mp4AudioTrackTest, DamagedFilesAreRefusedWithAReason) {
    TempFolder folder;
    writeToneM4a(folder.file("tone.m4a"), 0.5);
    const Bytes good = fileBytes(folder.file("tone.m4a"));
    // Were the box missing, the patches below would count from the start of the file and damage
    // something else.
    ASSERT_GT(find(good, "stsz"), 0u);
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
        const char* reason;
    };
    // Offsets count from the box's type, not from its size field. The returned function holds
    // copies of the arguments, since it runs long after this call has ended.
    auto patch = [](const char* type, std::size_t offset, Bytes value) {
        return [=](Bytes& f) {
            std::size_t at = find(f, type) + offset;
            if (std::string(type) == "esds") { // the object type, after the stream descriptor
                const Bytes audio = {0x40, 0x15};
                at = static_cast<std::size_t>(std::search(f.begin() + static_cast<std::ptrdiff_t>(at),
                                                          f.end(), audio.begin(), audio.end()) -
                                              f.begin());
            }
            std::copy(value.begin(), value.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        };
    };
    // In "stsz", 4 bytes of type and 4 of version and flags come before the common size at 8 and
    // the count at 12; in "stco" the first offset is at 12. The offset -4 wraps around and lands
    // on the box's size field. With a common size of 1 there is no table to be cut off, so only
    // the sum of the sizes can give the false count away.
    const std::vector<Damage> damages = {
        {"no bytes", [](Bytes& f) { f.clear(); }, "the file has no movie box"},
        {"no movie box", patch("moov", 0, {'f', 'r', 'e', 'e'}), "the file has no movie box"},
        {"a box larger than the file", patch("moov", static_cast<std::size_t>(-4), be(0x7FFFFFFF, 4)),
         "a box runs past the one that holds it"},
        {"more sizes than the table holds", patch("stsz", 12, be(0x00FFFFFF, 4)),
         "the sample sizes are cut off"},
        {"more packets of one size than the file holds",
         [&](Bytes& f) {
             patch("stsz", 8, be(1, 4))(f);
             patch("stsz", 12, be(0x00FFFFFF, 4))(f);
         },
         "the sample sizes add up to more than the file"},
        {"a packet past the end", patch("stco", 12, be(0xFFFFFF00, 4)), "a packet lies outside the file"},
        {"another codec", patch("esds", 0, {0x6B}), "the sound is not AAC"},
        {"no sound track", patch("soun", 0, {'t', 'e', 'x', 't'}), "the file has no sound track"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes file = good;
        d.apply(file);
        Mp4AudioTrack track;
        std::string error;
        EXPECT_FALSE(read(file, track, error));
        EXPECT_EQ(error, d.reason);
        // A caller that overlooks the result finds no half-read list.
        EXPECT_TRUE(track.packets.empty());
    }
    // Cut anywhere, the file never reads as more than it holds.
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
        Mp4AudioTrack track;
        std::string error;
        Bytes file(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        if (read(file, track, error)) {
            for (const Mp4AudioTrack::Packet& p : track.packets)
                EXPECT_LE(p.offset + p.size, cut);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
