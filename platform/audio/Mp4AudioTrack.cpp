/*
 * Turns the nested boxes of an in-memory MP4 file into a decoder configuration and a flat list of
 * packet offsets and sizes. Windows onto the caller's bytes are handed down from the movie box to
 * the track and its sample tables; none of them owns its bytes. All steps share one error string:
 * false with the string still empty means "not here, try the next", while false with a reason ends
 * the whole read.
 */
#include "platform/audio/Mp4AudioTrack.h"

#include <algorithm>

namespace {

// Far more packets than any music file holds (about 100 hours of AAC at 48 kHz); more is
// damage, not data.
constexpr std::uint64_t kMaxPackets = 1u << 24;

// Packs the characters as be(at, 4) reads them, the first one highest, so that box types compare
// as numbers: "moov" gives 0x6D6F6F76. Going through unsigned char keeps a negative char from
// spreading its sign over the higher bits.
constexpr std::uint32_t tag(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// A window of the file; every read checks that it stays inside.
struct Bytes {
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;

    bool has(std::size_t count) const { return count <= n; }
    // Big-endian number of at most 8 bytes. It checks no bounds itself, so the caller must have
    // asked has(at + width) before.
    std::uint64_t be(std::size_t at, int width) const {
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v = v << 8 | p[at + static_cast<std::size_t>(i)];
        return v;
    }
    // Clamps instead of failing: a start past the end gives an empty window, on which the next
    // has() of more than 0 bytes is false.
    Bytes from(std::size_t at) const { return at <= n ? Bytes{p + at, n - at} : Bytes{p + n, 0}; }
};

struct Box {
    std::uint32_t type = 0;
    Bytes body;
};

class Reader {
  public:
    explicit Reader(std::string& error) : error_(error) {}

    // The next box of `rest`; false at the end (error empty) or at a box that does not fit.
    bool next(Bytes& rest, Box& box) {
        if (rest.n == 0) return false;
        if (!rest.has(8)) return fail("a box header is cut off");
        std::uint64_t size = rest.be(0, 4);
        box.type = static_cast<std::uint32_t>(rest.be(4, 4));
        std::size_t header = 8;
        // A 32-bit size of 1 means that the real size follows in 8 more bytes; 0 means that the
        // box runs to the end of its holder.
        if (size == 1) {
            if (!rest.has(16)) return fail("a large box header is cut off");
            size = rest.be(8, 8);
            header = 16;
        } else if (size == 0) {
            size = rest.n;
        }
        // The size includes the header. A smaller one would wrap the body length below, and a
        // 64-bit size of 0 would leave `rest` in place and loop forever. Size 8 with a short
        // header is a valid empty box.
        if (size < header || size > rest.n) return fail("a box runs past the one that holds it");
        box.body = Bytes{rest.p + header, static_cast<std::size_t>(size) - header};
        rest = rest.from(static_cast<std::size_t>(size));
        return true;
    }
    // The first box of the type in `within`, or an empty window (found false).
    bool find(Bytes within, std::uint32_t type, Bytes& body) {
        Box box;
        // `within` is a copy, so the caller can search the same window again for another type. A
        // broken box before the match ends the search with the error set.
        while (next(within, box)) {
            if (box.type == type) {
                body = box.body;
                return true;
            }
        }
        return false;
    }
    // Keeps the first reason: the innermost step reports first, and the broader messages its
    // callers add on the way out do not replace it.
    bool fail(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    bool failed() const { return !error_.empty(); }

  private:
    std::string& error_;
};

// The length of an MPEG-4 descriptor: one to four bytes of seven bits each.
bool descriptor(Bytes& in, int& tagOut, Bytes& body) {
    if (!in.has(2)) return false;
    tagOut = in.p[0];
    std::size_t at = 1;
    std::size_t length = 0;
    // A set high bit says that another length byte follows: 80 80 80 22 (hex) gives 34, the same
    // as a single 22.
    for (int i = 0; i < 4; ++i) {
        if (!in.has(at + 1)) return false;
        const std::uint8_t b = in.p[at++];
        length = length << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) break;
    }
    if (!in.has(at + length)) return false;
    body = Bytes{in.p + at, length};
    in = in.from(at + length);
    return true;
}

// The AudioSpecificConfig of an esds box; the object type must be AAC.
bool readEsds(Bytes esds, Mp4AudioTrack& track, Reader& r) {
    Bytes in = esds.from(4); // version and flags
    int t = 0;
    Bytes es;
    if (!descriptor(in, t, es) || t != 3 || !es.has(3))
        return r.fail("the esds box has no stream descriptor");
    // The flags after the two-byte id tell which optional fields precede the decoder
    // configuration. With 0x40 alone and a length byte of 5, `at` goes from 3 to 9: the length
    // byte and five characters.
    const std::uint8_t flags = es.p[2];
    std::size_t at = 3;
    if (flags & 0x80) at += 2;
    // If the length byte itself is missing, es.n + 1 puts `at` past the end and the check below
    // fails.
    if (flags & 0x40) at += es.has(at + 1) ? 1u + es.p[at] : es.n + 1;
    if (flags & 0x20) at += 2;
    if (!es.has(at)) return r.fail("the stream descriptor is cut off");
    Bytes inner = es.from(at);
    Bytes config;
    if (!descriptor(inner, t, config) || t != 4 || !config.has(13))
        return r.fail("the esds box has no decoder configuration");
    if (config.p[0] != 0x40) return r.fail("the sound is not AAC");
    Bytes specific = config.from(13);
    Bytes info;
    if (!descriptor(specific, t, info) || t != 5 || info.n < 2)
        return r.fail("the AAC configuration is missing");
    track.decoderConfig.assign(info.p, info.p + info.n);
    return true;
}

// The first sample entry of stsd: an mp4a entry with its esds (also inside a wave box).
bool readSampleEntry(Bytes stsd, Mp4AudioTrack& track, Reader& r) {
    if (!stsd.has(8) || stsd.be(4, 4) < 1) return r.fail("the track has no sample description");
    Bytes entries = stsd.from(8);
    Box entry;
    if (!r.next(entries, entry)) return r.fail("the track has no sample description");
    if (entry.type != tag("mp4a")) return r.fail("the sound is not AAC");
    if (!entry.body.has(28)) return r.fail("the sound description is cut off");
    const std::uint64_t version = entry.body.be(8, 2);
    track.channels = static_cast<std::uint32_t>(entry.body.be(16, 2));
    // The fixed fields take 28, 44 or 64 bytes depending on the version. The child boxes start
    // right after them, so a wrong length would read field bytes as box headers.
    const std::size_t fields = version == 1 ? 28 + 16 : version == 2 ? 28 + 36 : 28;
    if (!entry.body.has(fields)) return r.fail("the sound description is cut off");
    Bytes children = entry.body.from(fields);
    Bytes esds;
    Bytes wave;
    if (!r.find(children, tag("esds"), esds) &&
        !(r.find(children, tag("wave"), wave) && r.find(wave, tag("esds"), esds)))
        return r.fail("the sound description has no esds box");
    return readEsds(esds, track, r);
}

// A full box's table: its entry count and entries of `width` bytes, all inside the box.
bool table(Bytes box, std::size_t skip, std::size_t width, std::uint64_t& count, Bytes& entries, Reader& r) {
    if (!box.has(skip + 8)) return r.fail("a sample table is cut off");
    count = box.be(skip + 4, 4);
    entries = box.from(skip + 8);
    // The limit is tested first and keeps the product small: 2^24 entries of 12 bytes are about
    // 201 million bytes, which fits even a 32-bit size_t.
    if (count > kMaxPackets || !entries.has(static_cast<std::size_t>(count) * width))
        return r.fail("a sample table counts more entries than it holds");
    return true;
}

// Joins three tables: stsz has the sizes in packet order, stco or co64 the start of each chunk,
// stsc the packets per chunk. Packets of a chunk lie back to back, so a packet's offset is the
// chunk's start plus the sizes before it in that chunk.
bool readPackets(Bytes stbl, std::size_t fileSize, Mp4AudioTrack& track, Reader& r) {
    Bytes stsd, stts, stsc, stsz, stco;
    if (!r.find(stbl, tag("stsd"), stsd)) return r.fail("the track has no sample description");
    if (!readSampleEntry(stsd, track, r)) return false;
    std::uint64_t n = 0;
    Bytes e;
    if (r.find(stbl, tag("stts"), stts) && table(stts, 0, 8, n, e, r) && n > 0)
        track.framesPerPacket = static_cast<std::uint32_t>(e.be(4, 4));
    // A missing stts is accepted, a broken one is not; both skip the assignment above, and only
    // the error tells them apart.
    if (r.failed()) return false;

    if (!r.find(stbl, tag("stsz"), stsz) || !stsz.has(12)) return r.fail("the track has no sample sizes");
    const std::uint64_t fixedSize = stsz.be(4, 4);
    const std::uint64_t packetCount = stsz.be(8, 4);
    // Comes before the products below: at most 2^24 packets times a 32-bit size stays under 2^56
    // and cannot wrap.
    if (packetCount > kMaxPackets) return r.fail("the track counts too many packets");
    Bytes sizes = stsz.from(12);
    if (fixedSize == 0 && !sizes.has(static_cast<std::size_t>(packetCount) * 4))
        return r.fail("the sample sizes are cut off");
    // The packets of one size have no table to hold their count: they must fit in the file
    // (before the room for them is made).
    if (fixedSize != 0 && packetCount * fixedSize > fileSize)
        return r.fail("the sample sizes add up to more than the file");

    bool wide = false;
    if (!r.find(stbl, tag("stco"), stco)) {
        if (!r.find(stbl, tag("co64"), stco)) return r.fail("the track has no chunk offsets");
        wide = true;
    }
    std::uint64_t chunks = 0;
    Bytes offsets;
    if (!table(stco, 0, wide ? 8 : 4, chunks, offsets, r)) return false;
    std::uint64_t runs = 0;
    Bytes runTable;
    if (!r.find(stbl, tag("stsc"), stsc)) return r.fail("the track has no chunk table");
    if (!table(stsc, 0, 12, runs, runTable, r)) return false;

    track.packets.clear();
    track.packets.reserve(static_cast<std::size_t>(packetCount));
    std::uint64_t packet = 0;
    // A run holds from its first chunk, counted from 1, up to the next run's first chunk, and the
    // last run to the final chunk. With 5 chunks, the runs (1, 3) and (4, 2) put 3 packets in each
    // of chunks 1 to 3 and 2 in each of 4 and 5, 13 in all.
    for (std::uint64_t run = 0; run < runs && packet < packetCount; ++run) {
        const std::uint64_t first = runTable.be(static_cast<std::size_t>(run) * 12, 4);
        const std::uint64_t perChunk = runTable.be(static_cast<std::size_t>(run) * 12 + 4, 4);
        const std::uint64_t last =
            run + 1 < runs ? runTable.be(static_cast<std::size_t>(run + 1) * 12, 4) : chunks + 1;
        // Keeps chunk - 1 inside `offsets` and, since first chunks cannot go backwards, visits no
        // chunk twice.
        if (first < 1 || last < first || last > chunks + 1) return r.fail("the chunk table is out of order");
        for (std::uint64_t chunk = first; chunk < last && packet < packetCount; ++chunk) {
            std::uint64_t offset =
                offsets.be(static_cast<std::size_t>(chunk - 1) * (wide ? 8 : 4), wide ? 8 : 4);
            for (std::uint64_t i = 0; i < perChunk && packet < packetCount; ++i, ++packet) {
                const std::uint64_t size =
                    fixedSize != 0 ? fixedSize : sizes.be(static_cast<std::size_t>(packet) * 4, 4);
                // The offset is tested first so that fileSize - offset cannot wrap.
                if (offset > fileSize || size > fileSize - offset)
                    return r.fail("a packet lies outside the file");
                track.packets.push_back({offset, static_cast<std::uint32_t>(size)});
                track.largestPacket = std::max(track.largestPacket, static_cast<std::uint32_t>(size));
                offset += size;
            }
        }
    }
    if (packet < packetCount) return r.fail("the chunk table places fewer packets than the track has");
    return true;
}

// The first edit that shows media: its start (the priming), in media frames.
void readEdits(Bytes edts, Mp4AudioTrack& track, Reader& r) {
    Bytes elst;
    if (!r.find(edts, tag("elst"), elst) || !elst.has(8)) return;
    const bool v1 = elst.p[0] == 1;
    const std::size_t width = v1 ? 20 : 12;
    const std::uint64_t count = elst.be(4, 4);
    Bytes e = elst.from(8);
    for (std::uint64_t i = 0; i < count && e.has(width); ++i, e = e.from(width)) {
        // The 32-bit start goes through int32_t to keep its sign: FFFFFFFF must read as -1, an
        // empty edit, and not as 4294967295 frames to skip.
        const std::int64_t start = v1 ? static_cast<std::int64_t>(e.be(8, 8))
                                      : static_cast<std::int32_t>(static_cast<std::uint32_t>(e.be(4, 4)));
        if (start < 0) continue; // an empty edit
        track.skipFrames = start;
        return;
    }
}

// A track that is not sound gives false without an error, so the caller tries the next one; a
// sound track that cannot be read sets the error and ends the search.
bool readTrack(Bytes trak, std::size_t fileSize, Mp4AudioTrack& track, Reader& r) {
    Bytes mdia, hdlr, mdhd, minf, stbl;
    if (!r.find(trak, tag("mdia"), mdia) || !r.find(mdia, tag("hdlr"), hdlr) || !hdlr.has(12)) return false;
    if (hdlr.be(8, 4) != tag("soun")) return false;
    if (!r.find(mdia, tag("mdhd"), mdhd) || !mdhd.has(4))
        return r.fail("the sound track has no media header");
    const bool v1 = mdhd.p[0] == 1;
    if (!mdhd.has(v1 ? 24 : 16)) return r.fail("the media header is cut off");
    // Version 1 stores its two dates in 64 bits each, which moves the time scale from byte 12 to
    // byte 20.
    track.sampleRate = static_cast<std::uint32_t>(mdhd.be(v1 ? 20 : 12, 4));
    if (track.sampleRate == 0) return r.fail("the sound track has no time scale");
    if (!r.find(mdia, tag("minf"), minf) || !r.find(minf, tag("stbl"), stbl))
        return r.fail("the sound track has no sample table");
    if (!readPackets(stbl, fileSize, track, r)) return false;
    Bytes edts;
    if (r.find(trak, tag("edts"), edts)) readEdits(edts, track, r);
    return !r.failed();
}

} // namespace

bool readMp4AudioTrack(const std::uint8_t* bytes, std::size_t size, Mp4AudioTrack& track,
                       std::string& error) {
    track = Mp4AudioTrack{};
    error.clear();
    Reader r(error);
    const Bytes file{bytes, bytes != nullptr ? size : 0};
    Bytes moov;
    if (!r.find(file, tag("moov"), moov)) {
        if (error.empty()) error = "the file has no movie box";
        return false;
    }
    Bytes rest = moov;
    Box box;
    while (r.next(rest, box)) {
        if (box.type != tag("trak")) continue;
        // Filled apart from `track`, so that a failed read leaves the caller's track at its
        // defaults and not half filled.
        Mp4AudioTrack candidate;
        if (readTrack(box.body, file.n, candidate, r)) {
            track = std::move(candidate);
            return true;
        }
        if (r.failed()) return false;
    }
    if (error.empty()) error = "the file has no sound track";
    return false;
}
