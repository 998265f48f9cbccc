#pragma once

#include <vector>

class ByteArray;

// The checksum of save records and bundle files: a CRC-32 variant (reflected
// polynomial 0xEDB88320, start all ones, final complement) whose table is
// built with the bit test reversed, so it equals the published CRC-32 of the
// bytes each XORed with 0xFF. Values are int64 with the high 32 bits zero.
// "123456789" gives 0xC6DD3518, "abc" 0x359A67D0, no bytes 0.

// Fills the table; the update functions call it when it is still empty.
void makeCrcTable();
// Updates crc over the first length bytes (at most the array's length).
long long crc32Update(long long crc, ByteArray* array, int length);
long long crc32Update(long long crc, const std::vector<char>& bytes, int length);
long long crc32Of(const std::vector<char>& bytes);

// The repeating-key XOR of the bundle files. The key is a setting registered
// at start-up; with an empty key the bytes are left unchanged.
void setScrambleKey(const std::vector<char>& key);
void scramble(ByteArray* array);
// The same operation: applying it twice with one key restores the bytes.
void descramble(ByteArray* array);
// The finished checksum of the array's bytes as they are, the bytes then descrambled: what
// crc32Update over them (finished) and descramble give, in one walk over the bytes.
long long crc32OfThenDescramble(ByteArray* array);
