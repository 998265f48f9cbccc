#include "core/Checksum.h"

#include "core/ByteArray.h"

#include <cstdint>

#include <libdeflate.h>

namespace {

// The variant CRC of a byte is the published CRC-32 of the byte XORed with 0xFF (the
// header says why), so the published CRC-32 serves, fed the complemented bytes. The table
// serves only registers wider than 32 bits.
struct CrcTable {
    uint32_t t[256];
};

const CrcTable& crcTable()
{
    static const CrcTable table = [] {
        CrcTable made {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            }
            made.t[n] = c;
        }
        return made;
    }();
    return table;
}

// The key, and the key repeated to blocks of at least 512 and 4096 bytes.
struct ScrambleKey {
    std::vector<char> key;
    std::vector<char> small;
    std::vector<char> large;
};

ScrambleKey& scrambleKey()
{
    static ScrambleKey key;
    return key;
}

std::vector<char> repeatedKey(const std::vector<char>& key, size_t least)
{
    const size_t k = key.size();
    std::vector<char> repeated(k == 0 ? 0 : (least + k - 1) / k * k);
    for (size_t i = 0; i < repeated.size(); ++i) {
        repeated[i] = key[i % k];
    }
    return repeated;
}

long long update(long long crc, const char* bytes, int length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if ((static_cast<unsigned long long>(crc) >> 32) != 0) {
        // A register wider than 32 bits: its high bits shift down into the low ones, byte by
        // byte, as the register of int64 values has always done.
        const auto& t = crcTable().t;
        auto c = static_cast<unsigned long long>(crc);
        for (int i = 0; i < length; ++i) {
            c = t[((c ^ p[i]) & 0xFF) ^ 0xFF] ^ (c >> 8);
        }
        return static_cast<long long>(c);
    }
    // libdeflate's CRC-32 (folded with carry-less multiplies) over the complemented bytes, a
    // block at a time; it takes and gives the register complemented.
    uint32_t d = ~static_cast<uint32_t>(crc);
    unsigned char block[4096];
    for (int done = 0; done < length;) {
        const int m = length - done < static_cast<int>(sizeof block) ? length - done : static_cast<int>(sizeof block);
        for (int i = 0; i < m; ++i) {
            block[i] = static_cast<unsigned char>(~p[done + i]);
        }
        d = libdeflate_crc32(d, block, static_cast<size_t>(m));
        done += m;
    }
    const uint32_t c = ~d;
    return static_cast<long long>(c);
}

long long finish(long long c)
{
    return (c ^ 0xFFFFFFFFLL) & 0xFFFFFFFFLL;
}

} // namespace

void makeCrcTable()
{
    crcTable();
}

long long crc32Update(long long crc, ByteArray* array, int length)
{
    const char* bytes = array->getData();
    return update(crc, bytes, length < array->length ? length : array->length);
}

long long crc32Update(long long crc, const std::vector<char>& bytes, int length)
{
    const int size = static_cast<int>(bytes.size());
    return update(crc, bytes.data(), length < size ? length : size);
}

long long crc32Of(const std::vector<char>& bytes)
{
    return finish(crc32Update(0xFFFFFFFFLL, bytes, static_cast<int>(bytes.size())));
}

void setScrambleKey(const std::vector<char>& key)
{
    scrambleKey() = { key, repeatedKey(key, 512), repeatedKey(key, 4096) };
}

void scramble(ByteArray* array)
{
    char* bytes = array->getData();
    const std::vector<char>& repeated = scrambleKey().small;
    if (repeated.empty()) {
        return;
    }
    // XORed a repeated key's block at a time.
    const size_t block = repeated.size();
    const auto n = static_cast<size_t>(array->length);
    for (size_t at = 0; at < n; at += block) {
        const size_t m = n - at < block ? n - at : block;
        char* out = bytes + at;
        for (size_t i = 0; i < m; ++i) {
            out[i] = static_cast<char>(out[i] ^ repeated[i]);
        }
    }
}

long long crc32OfThenDescramble(ByteArray* array)
{
    const std::vector<char>& repeated = scrambleKey().large;
    if (repeated.empty()) {
        return finish(crc32Update(0xFFFFFFFFLL, array, array->length));
    }
    // One walk over the bytes: each block's complement goes to the CRC (as update does)
    // while the block itself is descrambled in place.
    char* bytes = array->getData();
    const size_t block = repeated.size();
    std::vector<unsigned char> complement(block);
    uint32_t d = 0;
    const auto n = static_cast<size_t>(array->length);
    for (size_t at = 0; at < n; at += block) {
        const size_t m = n - at < block ? n - at : block;
        unsigned char* __restrict out = reinterpret_cast<unsigned char*>(bytes + at);
        unsigned char* __restrict flipped = complement.data();
        const unsigned char* __restrict with = reinterpret_cast<const unsigned char*>(repeated.data());
        for (size_t i = 0; i < m; ++i) {
            const unsigned char b = out[i];
            flipped[i] = static_cast<unsigned char>(~b);
            out[i] = static_cast<unsigned char>(b ^ with[i]);
        }
        d = libdeflate_crc32(d, complement.data(), m);
    }
    return static_cast<long long>(d);
}

void descramble(ByteArray* array)
{
    scramble(array);
}
