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
    EXPECT_EQ(crc32Update(0x1234, text("abc"), 0), 0x1234);

    // It is the published CRC-32 of the bytes each XORed with 0xFF.
    std::vector<char> inverted = text("123456789");
    for (char& c : inverted) {
        c = static_cast<char>(c ^ 0xFF);
    }
    EXPECT_EQ(crc32Of(inverted), 0xCBF43926LL);
}

TEST(Checksum, UpdateCoversOnlyTheGivenLength)
{
    ByteArray array(text("abcdef"));
    const long long prefix = crc32Update(0xFFFFFFFFLL, &array, 3) ^ 0xFFFFFFFFLL;
    EXPECT_EQ(prefix, 0x359A67D0LL);
    EXPECT_EQ(crc32Update(0xFFFFFFFFLL, &array, 99), crc32Update(0xFFFFFFFFLL, &array, 6));
    ByteArray none(nullptr, 3);
    EXPECT_THROW(crc32Update(0, &none, 3), std::string);
}

TEST_F(Scrambler, RepeatingKeyXor)
{
    setScrambleKey({1, 2, 4});
    ByteArray array(std::vector<char>(7, 0x10));
    scramble(&array);
    EXPECT_EQ(std::vector<char>(array.data, array.data + 7), std::vector<char>({0x11, 0x12, 0x14, 0x11, 0x12, 0x14, 0x11}));
    descramble(&array);
    EXPECT_EQ(std::vector<char>(array.data, array.data + 7), std::vector<char>(7, 0x10));
    ByteArray empty(0);
    scramble(&empty);
    EXPECT_EQ(empty.length, 0);
}

TEST_F(Scrambler, EmptyKeyLeavesBytesUnchanged)
{
    setScrambleKey({});
    ByteArray array(text("abc"));
    descramble(&array);
    EXPECT_EQ(std::string(array.data, 3), "abc");
}
