#include "core/Checksum.h"

#include "core/ByteArray.h"

#include <cstdint>

namespace {

// The variant CRC of a byte is the published CRC-32 of the byte XORed with 0xFF (the
// header says why), so the published tables serve, fed the complemented bytes, eight bytes
// a step ("slicing by eight").
struct CrcTables {
    uint32_t t[8][256];
};

const CrcTables& crcTables()
{
    static const CrcTables tables = [] {
        CrcTables made {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            }
            made.t[0][n] = c;
        }
        for (int k = 1; k < 8; ++k) {
            for (uint32_t n = 0; n < 256; ++n) {
                const uint32_t prev = made.t[k - 1][n];
                made.t[k][n] = (prev >> 8) ^ made.t[0][prev & 0xFF];
            }
        }
        return made;
    }();
    return tables;
}

std::vector<char>& scrambleKey()
{
    static std::vector<char> key;
    return key;
}

uint32_t load32(const unsigned char* p)
{
    return uint32_t { p[0] } | uint32_t { p[1] } << 8 | uint32_t { p[2] } << 16 | uint32_t { p[3] } << 24;
}

long long update(long long crc, const char* bytes, int length)
{
    const auto& t = crcTables().t;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if ((static_cast<unsigned long long>(crc) >> 32) != 0) {
        // A register wider than 32 bits: its high bits shift down into the low ones, byte by
        // byte, as the register of int64 values has always done.
        auto c = static_cast<unsigned long long>(crc);
        for (int i = 0; i < length; ++i) {
            c = t[0][((c ^ p[i]) & 0xFF) ^ 0xFF] ^ (c >> 8);
        }
        return static_cast<long long>(c);
    }
    auto c = static_cast<uint32_t>(crc);
    int n = length;
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t one = ~load32(p) ^ c;
        const uint32_t two = ~load32(p + 4);
        c = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^ t[3][two & 0xFF]
            ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    }
    for (; n > 0; --n, ++p) {
        c = t[0][(c ^ static_cast<unsigned char>(~*p)) & 0xFF] ^ (c >> 8);
    }
    return static_cast<long long>(c);
}

long long finish(long long c)
{
    return (c ^ 0xFFFFFFFFLL) & 0xFFFFFFFFLL;
}

} // namespace

void makeCrcTable()
{
    crcTables();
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
    scrambleKey() = key;
}

void scramble(ByteArray* array)
{
    char* bytes = array->getData();
    const std::vector<char>& key = scrambleKey();
    if (key.empty()) {
        return;
    }
    // The key repeated to a block of at least 512 bytes, XORed block by block.
    const size_t k = key.size();
    const size_t block = (512 + k - 1) / k * k;
    std::vector<char> repeated(block);
    for (size_t i = 0; i < block; ++i) {
        repeated[i] = key[i % k];
    }
    const auto n = static_cast<size_t>(array->length);
    for (size_t at = 0; at < n; at += block) {
        const size_t m = n - at < block ? n - at : block;
        char* out = bytes + at;
        for (size_t i = 0; i < m; ++i) {
            out[i] = static_cast<char>(out[i] ^ repeated[i]);
        }
    }
}

void descramble(ByteArray* array)
{
    scramble(array);
}
