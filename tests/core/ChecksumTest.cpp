/*
 * Tests the checksum variant and the repeating-key XOR that bundle files go through. The checksum
 * is held against fixed values and against a slow bytewise version built in the test, the XOR
 * against results worked out byte by byte. The combined walk must then match both steps done
 * separately. The key is process-wide, so the Scrambler fixture empties it after each test.
 */
#include "core/ByteArray.h"
#include "core/Checksum.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::vector<char> text(const std::string& s)
{
    return std::vector<char>(s.begin(), s.end());
}

class Scrambler : public ::testing::Test {
protected:
    void TearDown() override { setScrambleKey({}); }
};

} // namespace

TEST(Checksum, CheckValues)
{
    EXPECT_EQ(crc32Of(text("123456789")), 0xC6DD3518LL);
    EXPECT_EQ(crc32Of(text("abc")), 0x359A67D0LL);
    EXPECT_EQ(crc32Of(std::vector<char>()), 0);
    // Zero bytes leave the register as it was, without a final XOR.
    EXPECT_EQ(crc32Update(0x1234, text("abc"), 0), 0x1234);

    // It is the published CRC-32 of the bytes each XORed with 0xFF.
    std::vector<char> inverted = text("123456789");
    for (char& c : inverted) {
        c = static_cast<char>(c ^ 0xFF);
    }
    EXPECT_EQ(crc32Of(inverted), 0xCBF43926LL);
}

// The variant as the header defines it, a byte at a time: the fast update must agree at
// every length and start, also for a register wider than 32 bits.
TEST(Checksum, AgreesWithTheBytewiseDefinition)
{
    long long table[256];
    for (unsigned n = 0; n < 256; ++n) {
        unsigned c = n;
        for (int k = 0; k < 8; ++k) {
            // The polynomial goes in when the low bit is 0, where the usual CRC-32 does so when it
            // is 1. Entry 255 is therefore 0: its eight 1 bits are just shifted out.
            c = (c & 1u) == 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        }
        table[n] = c;
    }
    auto reference = [&](long long crc, const std::vector<char>& bytes, size_t n) {
        // Unsigned, so that the shift brings in zeros; a start of -1 would otherwise keep its sign
        // bits.
        auto c = static_cast<unsigned long long>(crc);
        for (size_t i = 0; i < n; ++i) {
            c = static_cast<unsigned long long>(table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF]) ^ (c >> 8);
        }
        return static_cast<long long>(c);
    };
    std::vector<char> bytes(9000);
    // A fixed seed and wrapping unsigned arithmetic give the same bytes in every run, so a failure
    // can be repeated.
    unsigned state = 7;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    for (long long start : { 0xFFFFFFFFLL, 0x1234LL, 0x1234567890LL, -1LL }) {
        std::vector<int> lengths;
        // Runs through 0 to 40 one by one, then 77, 114 and so on up to 299.
        for (int n = 0; n <= 300; n += (n < 40 ? 1 : 37)) {
            lengths.push_back(n);
        }
        // Longer runs are checked in blocks: around and across the block edges too.
        lengths.insert(lengths.end(), { 4095, 4096, 4097, 8192, 9000 });
        for (int n : lengths) {
            EXPECT_EQ(crc32Update(start, bytes, n), reference(start, bytes, static_cast<size_t>(n)))
                << start << " " << n;
        }
    }
}

TEST(Checksum, UpdateCoversOnlyTheGivenLength)
{
    ByteArray array(text("abcdef"));
    // The start value and the final XOR are the caller's part of the checksum; with both, the
    // first three bytes give the value of "abc".
    const long long prefix = crc32Update(0xFFFFFFFFLL, &array, 3) ^ 0xFFFFFFFFLL;
    EXPECT_EQ(prefix, 0x359A67D0LL);
    // A length beyond the array is cut to its 6 bytes.
    EXPECT_EQ(crc32Update(0xFFFFFFFFLL, &array, 99), crc32Update(0xFFFFFFFFLL, &array, 6));
    // An array that claims 3 bytes but has no data throws instead of being read.
    ByteArray none(nullptr, 3);
    EXPECT_THROW(crc32Update(0, &none, 3), std::string);
}

TEST_F(Scrambler, RepeatingKeyXor)
{
    setScrambleKey({1, 2, 4});
    ByteArray array(std::vector<char>(7, 0x10));
    scramble(&array);
    // The seventh byte is back at the first key byte: 0x10 ^ 1 = 0x11.
    EXPECT_EQ(std::vector<char>(array.data, array.data + 7), std::vector<char>({0x11, 0x12, 0x14, 0x11, 0x12, 0x14, 0x11}));
    descramble(&array);
    EXPECT_EQ(std::vector<char>(array.data, array.data + 7), std::vector<char>(7, 0x10));
    ByteArray empty(0);
    scramble(&empty);
    EXPECT_EQ(empty.length, 0);
}

TEST_F(Scrambler, ALongKeyOverManyBlocks)
{
    // 2000 is not a multiple of 44, so the last round of the key stops after 20 bytes.
    std::vector<char> key(44);
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<char>(i * 7 + 3);
    }
    setScrambleKey(key);
    std::vector<char> plain(2000);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<char>(i * 13);
    }
    ByteArray array(plain);
    scramble(&array);
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(array.data[i], static_cast<char>(plain[i] ^ key[i % key.size()])) << i;
    }
}

// The checksum of the stored bytes and their descrambling in one walk give what the two
// steps give, for keys of several lengths and lengths around the key's blocks.
TEST_F(Scrambler, ChecksumThenDescrambleInOneWalk)
{
    // Key length 0 means no change, and 600 is longer than several of the data lengths. The
    // lengths lie around 512 and around 1200, which is two rounds of the 600-byte key.
    for (size_t keyLength : { 0, 1, 3, 44, 600 }) {
        std::vector<char> key(keyLength);
        for (size_t i = 0; i < key.size(); ++i) {
            key[i] = static_cast<char>(i * 7 + 3);
        }
        setScrambleKey(key);
        for (int length : { 0, 1, 511, 512, 513, 1199, 1200, 1201, 5000 }) {
            std::vector<char> stored(static_cast<size_t>(length));
            for (size_t i = 0; i < stored.size(); ++i) {
                stored[i] = static_cast<char>(i * 13 + 5);
            }
            // Descrambling works in place, so each way gets its own copy. The sum is taken first
            // because it covers the stored bytes.
            ByteArray apart(stored);
            const long long sum = (crc32Update(0xFFFFFFFFLL, &apart, length) ^ 0xFFFFFFFFLL) & 0xFFFFFFFFLL;
            descramble(&apart);
            ByteArray together(stored);
            EXPECT_EQ(crc32OfThenDescramble(&together), sum) << keyLength << " " << length;
            EXPECT_EQ(std::vector<char>(together.data, together.data + length), std::vector<char>(apart.data, apart.data + length))
                << keyLength << " " << length;
        }
    }
}

// An empty key has no byte to repeat, so it must be treated as no scrambling at all.
TEST_F(Scrambler, EmptyKeyLeavesBytesUnchanged)
{
    setScrambleKey({});
    ByteArray array(text("abc"));
    descramble(&array);
    EXPECT_EQ(std::string(array.data, 3), "abc");
}
